// BallPulse: what a colour bar or box does to a ball it repaints: the ball takes the colour,
// then swells to 1.5 over 0.2 s and shrinks back to 1 over 0.1 s.
#pragma once
#include "core/ColorType.h"

namespace eng {
class Component;
class Collider2D;
}  // namespace eng

namespace pieces {

// ball: the ball's shape that touched the piece. A shape without a BallThrower is left alone.
void RepaintBall(const eng::Component& piece, eng::Collider2D& ball, ColorType color);

}  // namespace pieces
