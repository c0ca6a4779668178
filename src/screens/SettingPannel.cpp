/*
 * Keeps three on/off switches and the language row in step with the flags in UserData and the
 * preference store. The three switch handlers share one path through Toggle, which changes the
 * flag and store first and then animates, so the stored state never waits for a tween.
 * SetSettingStatus draws the same end positions and alphas at once. The language row keeps its own
 * stored choice, while its label shows the code the translation service reports.
 */
#include "screens/SettingPannel.h"

#include "core/VaskUtil.h"
#include "feedback/SoundManager.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/UserData.h"
#include "screens/TutorialTween.h"

namespace {

// The light is looked up on the switch's first child; a missing or childless switch gives null,
// and callers then move the knob alone.
eng::Image* lightOf(eng::RectTransform* toggle) {
  if (!toggle || toggle->gameObject().children().empty()) return nullptr;
  return toggle->gameObject().children().front()->GetComponent<eng::Image>();
}

eng::Color white(int alpha) { return VaskUtil::ModifyAlphaValue(eng::Color::white(), alpha); }

}  // namespace

void SettingPannel::SetSettingStatus() {
  ShowStatus(soundToggle, UserData::isOnSound);
  ShowStatus(hapticToggle, UserData::isOnHaptic);
  ShowStatus(glyphToggle, UserData::isOnColorGlyph);
  ShowLanguage();
}

void SettingPannel::ShowLanguage() {
  const auto* tr = world().system<eng::i18n::Translations>();
  // Without a translation service the row falls back to the name listed for "en".
  const eng::i18n::Language* lang = eng::i18n::findLanguage(tr ? tr->code() : "en");
  if (languageName && lang) languageName->setText(lang->native);
}

// Steps from what was chosen last, not from what is spoken, so a language whose catalogue is
// missing is passed over rather than chosen again and again.
void SettingPannel::OnClickLanguage() {
  auto* tr = world().system<eng::i18n::Translations>();
  if (!tr) return;
  const auto all = eng::i18n::languages();
  std::string from = prefStore && prefStore->hasKey(kLanguageKey) ? prefStore->getString(kLanguageKey) : tr->code();
  size_t at = 0;
  while (at < all.size() && from != all[at].code) ++at;
  // The remainder wraps the end of the list round: with three languages, index 2 leads to (2 + 1)
  // % 3 = 0.
  const char* next = all[(at + 1) % all.size()].code;
  tr->use(next);
  if (prefStore) prefStore->setString(kLanguageKey, next);
  // Comes after use(), because the label is read back from the service's current code.
  ShowLanguage();
  if (SoundManager::instance) SoundManager::instance->PlayHapticAndSound(eng::HapticType::Success, "button");
}

void SettingPannel::ShowStatus(eng::RectTransform* toggle, bool isOn) {
  if (!toggle) return;
  if (eng::Image* light = lightOf(toggle)) light->setColor(white(isOn ? 255 : 0));
  toggle->setAnchoredPosition({isOn ? kOnX : kOffX, 0});
}

void SettingPannel::OnClickSoundToggle() { Toggle(soundToggle, soundToggleTween, UserData::isOnSound, "SOUND"); }

void SettingPannel::OnClickHapticToggle() {
  Toggle(hapticToggle, hapticToggleTween, UserData::isOnHaptic, "HAPTIC");
}

void SettingPannel::OnClickGlyphToggle() {
  Toggle(glyphToggle, glyphToggleTween, UserData::isOnColorGlyph, "COLORGLYPH");
}

// The feedback comes after the flip, so switching a channel on is heard or felt and switching
// it off is not.
void SettingPannel::Toggle(eng::RectTransform* toggle, eng::Sequence& tween, bool& flag, std::string_view key) {
  // Finishes a slide still running from an earlier tap, so two animations never pull the same
  // knob.
  tween.kill(true);
  // The flag is a reference into UserData, so the new value is in force before the feedback below.
  flag = !flag;
  if (prefStore) prefStore->setBool(key, flag);
  if (toggle) {
    eng::Tweens& tweens = screens::tweensOf(*this);
    eng::Sequence seq = tweens.sequence();
    if (eng::Image* light = lightOf(toggle)) seq.append(eng::tweenColor(tweens, *light, white(flag ? 255 : 0), kToggleTime));
    // Joined to the fade, so knob and light move together over the same 0.2 s.
    seq.join(eng::tweenAnchoredX(tweens, *toggle, flag ? kOnX : kOffX, kToggleTime).setEase(eng::Ease::Linear));
    tween = seq.setTarget(toggle->gameObject());
  }
  if (SoundManager::instance) SoundManager::instance->PlayHapticAndSound(eng::HapticType::Success, "button");
}
