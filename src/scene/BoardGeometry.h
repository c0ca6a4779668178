// BoardGeometry: the numbers every stage document is laid out against. 1 world unit is
// 100 reference pixels of the 1242 x 2208 portrait screen; the camera looks at the origin.
#pragma once

namespace board {

constexpr float kReferenceWidthPx = 1242.0f;
constexpr float kReferenceHeightPx = 2208.0f;
constexpr float kPixelsPerUnit = 100.0f;

constexpr float kViewWidth = kReferenceWidthPx / kPixelsPerUnit;    // 12.42
constexpr float kViewHeight = kReferenceHeightPx / kPixelsPerUnit;  // 22.08
constexpr float kOrthographicSize = kViewHeight / 2.0f;             // 11.04

// Walls tagged "box" reflect paths; the floor carries its own tag and ends a path where hit,
// so a ball that comes back down ends its flight there.
constexpr float kWallLeftX = -6.0f;
constexpr float kWallRightX = 6.0f;
constexpr float kWallTopY = 9.0f;
constexpr float kFloorY = -9.0f;
constexpr float kWallThickness = 0.4f;  // drawn and collided outside the play area
constexpr const char* kFloorTag = "floor";

// Tags compared exactly by the pieces and the tracer.
constexpr const char* kTagBall = "BALL";
constexpr const char* kTagBulb = "STAR";
constexpr const char* kTagReflect = "box";

}  // namespace board
