// DottedLine: the data side of the dotted-line drawer (the guide line). Callers request dotted
// segments; the renderer reads dots() and draws one dot picture at each.
//
// A segment from A to B gets dots at A + k * spacing * dir(A->B), k = 0, 1, ... while strictly
// before B (none at or beyond it; a zero-length segment has none).
// Everything requested since the last physics step is shown together. At a physics step the
// dots already drawn (requested in an earlier frame) are removed. Our frame runs input before
// the physics steps, so a line requested from a finger event is drawn in its own frame and
// vanishes at the first physics step of a later frame unless requested again.
// The clear touches only this system's own list, so its place among the physics-step systems
// (before or after contacts) changes nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace eng {

class DottedLine final : public System {
 public:
  struct Settings {
    float spacing = 0.3f;   // world units between dots
    float dotSize = 0.12f;  // world units, for the renderer
    Color color = Color::white();
    std::string picture = "dot";  // picture name, resolved by the renderer
  };
  // A segment never gets more dots than this (a guard against a tiny spacing).
  static constexpr int kMaxDotsPerSegment = 4096;

  DottedLine();
  explicit DottedLine(Settings settings);

  const Settings& settings() const { return settings_; }
  void setSettings(Settings s);

  void drawSegment(Vec2 from, Vec2 to);
  void drawSegment(Vec2 from, Vec2 to, float spacing);

  // The dots to show this frame, in request order.
  const std::vector<Vec2>& dots() const { return dots_; }

  void onPhysicsStep(World&) override;
  void onEndOfFrame(World&) override;

 private:
  Settings settings_;
  std::vector<Vec2> dots_;
  size_t drawn_ = 0;  // leading dots_ that have been through a frame's render
};

}  // namespace eng
