// StarEffecter: the clear screen's grade stars. Each one waits its turn invisible, spins in
// while growing past its size, settles, and gives a success pulse when it lands.
#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace eng {
class Haptics;
class RectTransform;
}  // namespace eng

class StarEffecter : public eng::Component {
 public:
  static constexpr float kStagger = 0.2f;   // between two stars
  static constexpr float kGrowTime = 0.4f;
  static constexpr float kSettleTime = 0.2f;
  static constexpr float kOverScale = 1.5f;
  static constexpr float kSpinAngle = 200;  // the shorter way: a 160 degree turn back and forth

  // Set in the scene: the star images left to right (three for the grades 1 to 3), and the
  // device's pulses (none: no pulse).
  std::vector<eng::RectTransform*> starTransList;
  eng::Haptics* haptics = nullptr;

  void ResetStar();
  // Grade 0 still shows one star; stars beyond the list are not shown.
  void PlayStarEffect(int grade);

 private:
  void StarEffect(eng::RectTransform& playStar, float delay);
  void PlayHaptic();
};
