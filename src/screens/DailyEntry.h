// DailyEntry: the home screen's daily stage. Shows the chosen day (today, or one of the six
// before it) and whether it is cleared; a tap makes that day's stage a slice a frame (or takes
// the copy made earlier that day from the progress store) and enters it. Its clear pays coins,
// keeps the day's best and the streak (DailyRecord) and offers SHARE.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "progress/DailyRecord.h"
#include "stage/DailyJob.h"

namespace eng {
class Clock;
class PrefStore;
class Text;
}  // namespace eng
class StageList;
class UIFlowManager;
class UserData;

class DailyEntry : public eng::Component {
 public:
  // Set in the scene.
  eng::PrefStore* prefs = nullptr;
  eng::Clock* clock = nullptr;
  DailyJobFactory makeJob;  // none: the entry hides itself
  UIFlowManager* flow = nullptr;
  StageList* stageList = nullptr;
  UserData* userData = nullptr;
  eng::Text* dateText = nullptr;    // the day and its state
  eng::Text* statusText = nullptr;  // progress while making, messages
  std::function<void(const std::string&)> share;  // hands the share text on (clipboard, share sheet)
  std::string pageAddress;                         // the link's start; "#daily=DATE" follows

  static constexpr const char* kStoredPrefix = "dailyStage.";  // + date: the made document

  void OnEnable() override;
  void Update() override;

  // The tap: make (or take) the chosen day's stage, then enter it.
  void OnClick();
  // Steps back one day, from today to six days ago and round again.
  void OnClickEarlier();
  // Opens a date's stage as a link asks; a malformed or future date opens today's with a short
  // message. False when none is offered (no generator).
  bool OpenLinked(std::string_view dateText);

  // The judge's call on a clear of the daily: balls left in, star gain out.
  int OnCleared(int ballsLeft);
  // "Lumenshot daily 2027-01-02 ***  2 throws  streak 3" and the link, stars as symbols.
  std::string ShareText() const;
  void OnClickShare();

  DailyDate today() const;
  const DailyDate& chosen() const { return chosen_; }
  bool making() const { return job_ != nullptr; }
  const std::string& lastShared() const { return lastShared_; }

 private:
  void Refresh();
  void Enter(const std::string& document);
  void ForgetOldCopies();

  DailyDate chosen_;
  bool chosenSet_ = false;
  std::unique_ptr<DailyJob> job_;
  DailyDate playing_;
  int ownBalls_ = 0;
  std::optional<DailyRecord::Result> lastClear_;
  std::string lastShared_;
};
