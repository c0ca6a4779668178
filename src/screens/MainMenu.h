// MainMenu: the home screen's star total and the two title dots that blink in a fixed rhythm
// while the home screen shows.
#pragma once
#include "platform/engine/Component.h"
#include "platform/tween/Tweens.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class StageSellectPanelSetter;

class MainMenu : public eng::Component {
 public:
  static constexpr float kBlinkStepTime = 0.1f;
  static constexpr int kBright = 255, kDim = 100;  // alphas on the 0..255 scale

  // Set in the scene.
  StageSellectPanelSetter* stageSetter = nullptr;
  eng::Text* totalStarText = nullptr;
  eng::Image* dot0 = nullptr;
  eng::Image* dot1 = nullptr;

  // The running blink loops.
  eng::Sequence dot0Tween;
  eng::Sequence dot1Tween;

  // Shows the game-wide tally, "57/240".
  void PrintStarCount();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void TitleAnim();
  // Six steps (delay before each, alpha); the loop repeats forever.
  eng::Sequence Blink(eng::Image& dot, const float (&delays)[6]);
};
