// Ease: the easing curves tweens use, as plain functions of normalised time.
// Every curve maps 0 to 0 and 1 to 1 and is monotonic, so a sequence may ease its timeline too.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of a tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
};

// Eased progress for t in [0, 1]; t outside is clamped.
float ease(Ease curve, float t);

}  // namespace eng
