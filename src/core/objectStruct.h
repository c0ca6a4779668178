// objectStruct: where one piece sits on the board; its kind-specific data lives in the typed
// lists of StageInfo.
#pragma once
#include "core/objType.h"
#include "platform/engine/Math.h"

struct objectStruct {
  objType thisType = objType::star;
  eng::Vec3 objPos{};     // world position
  eng::Vec3 objRotate{};  // Euler angles in degrees
  eng::Vec3 objScale{};   // relative to the stage root

  bool operator==(const objectStruct&) const = default;
};
