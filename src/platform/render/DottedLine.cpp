#include "platform/render/DottedLine.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace eng {

DottedLine::DottedLine() : DottedLine(Settings{}) {}

DottedLine::DottedLine(Settings settings) : settings_(std::move(settings)) { dots_.reserve(256); }

void DottedLine::setSettings(Settings s) { settings_ = std::move(s); }

void DottedLine::drawSegment(Vec2 from, Vec2 to) { drawSegment(from, to, settings_.spacing); }

void DottedLine::drawSegment(Vec2 from, Vec2 to, float spacing) {
  if (!(spacing > 0) || !std::isfinite(spacing)) {
    log::error("DottedLine: spacing must be a positive number, got ", spacing);
    return;
  }
  Vec2 delta = to - from;
  float length = delta.length();
  if (!std::isfinite(length) || !std::isfinite(from.x) || !std::isfinite(from.y)) {
    log::error("DottedLine: segment with non-finite ends ignored");
    return;
  }
  if (length <= 0) return;
  Vec2 dir = delta / length;
  // Strictly before the end, with a hair of tolerance so a length that is an exact multiple
  // of the spacing does not gain a dot on the end through rounding.
  float limit = length - spacing * 1e-4f;
  int count = 0;
  for (float along = 0; along < limit; along = spacing * static_cast<float>(++count)) {
    if (count == kMaxDotsPerSegment) {
      log::warn("DottedLine: segment of ", length, " at spacing ", spacing, " cut at ", kMaxDotsPerSegment, " dots");
      return;
    }
    dots_.push_back(from + dir * along);
  }
}

void DottedLine::onPhysicsStep(World&) {
  if (drawn_ == 0) return;
  dots_.erase(dots_.begin(), dots_.begin() + static_cast<std::ptrdiff_t>(drawn_));
  drawn_ = 0;
}

void DottedLine::onEndOfFrame(World&) { drawn_ = dots_.size(); }

}  // namespace eng
