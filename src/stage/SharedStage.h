// SharedStage: a stage that came as a code (a link, a launch flag, a paste on home), played
// outside the catalogue. While one plays, the builder lays it out instead of a catalogue stage,
// the judge keeps its best grade per code digest instead of the star records (no coins: a code
// is free to make, so it must not be a source of coins), and every way out of it leads home.
// A refused code changes nothing; its message shows on home.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StageInfo.h"
#include "platform/engine/Component.h"
#include "platform/i18n/Translations.h"

namespace eng {
class PrefStore;
class Text;
}  // namespace eng
class UIFlowManager;

class SharedStage : public eng::Component {
 public:
  static constexpr std::string_view kBestKeyPrefix = "SHAREDBEST_";
  static constexpr const char* kCaption = N_("SHARED STAGE");
  static constexpr float kNoteSeconds = 4.0f;

  // Set in the scene.
  eng::PrefStore* prefs = nullptr;
  UIFlowManager* flow = nullptr;
  eng::GameObject* noteBand = nullptr;  // the home screen's band for a refused code, hidden at start
  eng::Text* note = nullptr;            // its line
  eng::GameObject* home = nullptr;      // a paste plays only while home is what shows
  eng::GameObject* mainCanvas = nullptr;
  std::vector<eng::GameObject*> covers;  // panels over home (settings) that take a paste's place

  // Opened once the home screen is up (a launch link or flag); empty: none.
  std::string pendingCode;
  // A launch's daily date waits for the home screen the same way, then goes to openDaily.
  std::string pendingDaily;
  std::function<bool(std::string_view)> openDaily;

  void Update() override;

  // A pasted text or a code: starts it from home when it holds a stage, else shows why on home.
  // False (nothing changes) when refused or when home is not showing.
  bool Open(std::string_view text);
  bool homeShowing() const;

  bool playing() const { return playing_; }
  const StageInfo& stage() const { return stage_; }
  const std::string& digest() const { return digest_; }
  // Keeps the better of the stored grade and this one.
  void Record(int stars);
  // The best grade kept for this code's stage, -1 before its first clear.
  int Best() const;
  void Leave() { playing_ = false; }
  const std::string& lastMessage() const { return message_; }

 private:
  void ShowNote(std::string_view text);

  bool playing_ = false;
  StageInfo stage_;
  std::string digest_;
  std::string message_;
  float noteLeft_ = 0;
};
