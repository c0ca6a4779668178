// SettingPannel: the sound, haptic and colour-glyph switches. A tap flips the flag, stores it at once, slides
// the knob and fades its light; the start-up status display shows the stored state without
// animation. The language row moves to the next language the game speaks and stores it.
#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/tween/Tweens.h"
#include "progress/SettingStatusView.h"

namespace eng {
class PrefStore;
class RectTransform;
class Text;
namespace i18n {
class Translations;
}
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
  eng::Text* languageName = nullptr;  // the language row's button: the spoken language's own name

  // The language chosen on this row; absent: the system's.
  static constexpr const char* kLanguageKey = "LANGUAGE";

  // The last animation of each switch.
  eng::Sequence soundToggleTween;
  eng::Sequence hapticToggleTween;
  eng::Sequence glyphToggleTween;

  void SetSettingStatus() override;
  void OnClickSoundToggle();
  void OnClickHapticToggle();
  void OnClickGlyphToggle();
  void OnClickLanguage();
  void ShowLanguage();

 private:
  void Toggle(eng::RectTransform* toggle, eng::Sequence& tween, bool& flag, std::string_view key);
  static void ShowStatus(eng::RectTransform* toggle, bool isOn);
};
