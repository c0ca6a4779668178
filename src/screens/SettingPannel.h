// SettingPannel: the sound, haptic and colour-glyph switches. A tap flips the flag, stores it at once, slides
// the knob and fades its light; the start-up status display shows the stored state without
// animation.
#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/tween/Tweens.h"
#include "progress/SettingStatusView.h"

namespace eng {
class PrefStore;
class RectTransform;
}  // namespace eng

class SettingPannel : public eng::Component, public SettingStatusView {
 public:
  static constexpr float kOnX = -131, kOffX = 131;  // in the switch's parent's units
  static constexpr float kToggleTime = 0.2f;

  // Set in the scene. Each switch's first child carries the image that is lit when on.
  eng::RectTransform* soundToggle = nullptr;
  eng::RectTransform* hapticToggle = nullptr;
  eng::RectTransform* glyphToggle = nullptr;
  eng::PrefStore* prefStore = nullptr;

  // The last animation of each switch.
  eng::Sequence soundToggleTween;
  eng::Sequence hapticToggleTween;
  eng::Sequence glyphToggleTween;

  void SetSettingStatus() override;
  void OnClickSoundToggle();
  void OnClickHapticToggle();
  void OnClickGlyphToggle();

 private:
  void Toggle(eng::RectTransform* toggle, eng::Sequence& tween, bool& flag, std::string_view key);
  static void ShowStatus(eng::RectTransform* toggle, bool isOn);
};
