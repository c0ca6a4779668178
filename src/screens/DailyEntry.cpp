/*
 * Runs the daily stage from the choice of a day to the sharing of its result. OnClick either
 * enters a stored copy or starts a job that Update steps once a frame; both ways end in Enter,
 * which hands the document to the stage list and asks the flow to open it. Enter also notes the
 * day and its ball count, which OnCleared and ShareText go by later. The job pointer doubles as
 * the "making" state: while it is set, further taps are ignored and Refresh leaves the status line
 * alone.
 */
#include "screens/DailyEntry.h"

#include <exception>

#include "core/StageInfo.h"
#include "platform/device/Clock.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "progress/UserData.h"
#include "screens/UIFlowManager.h"
#include "stage/StageFile.h"
#include "stage/StageList.h"
#include "platform/i18n/Translations.h"

namespace {
constexpr int kExtraBalls = 3;  // a daily stage's id is outside those without extra balls

std::string stars(int n) {
  std::string out;
  for (int i = 0; i < 3; ++i) out += i < n ? "\xE2\x98\x85" : "\xE2\x98\x86";  // filled, hollow
  return out;
}
}  // namespace

// Asked afresh at each use, so a game left open past midnight sees the new day. Without a clock it
// is a default date.
DailyDate DailyEntry::today() const {
  return clock ? DailyDate::fromLocalMicros(clock->nowLocalMicros()) : DailyDate{};
}

void DailyEntry::OnEnable() {
  if (!makeJob) {
    gameObject().SetActive(false);
    return;
  }
  // A day that has left the playable week (the game left open overnight) falls back to today.
  if (!chosenSet_ || !DailyRecord::playable(chosen_, today())) chosen_ = today(), chosenSet_ = true;
  Refresh();
}

void DailyEntry::Refresh() {
  if (!prefs) return;
  DailyRecord record(*prefs);
  if (dateText) dateText->setText(chosen_ == today() ? std::string(N_("TODAY")) : chosen_.text());
  // The date above is still updated, but during a job the status line belongs to the progress
  // text.
  if (job_ || !statusText) return;
  const auto r = record.result(chosen_);
  // The streak is counted up to today, whichever day is chosen, so it can show beside a day that
  // is not cleared.
  const int streak = record.streak(today());
  // TRANSLATORS: the daily entry's state: stars of three, then days in a row cleared.
  if (r && streak > 0) statusText->setFormat(N_("CLEARED %d/3   STREAK %d"), {std::to_string(r->stars), std::to_string(streak)});
  else if (r) statusText->setFormat(N_("CLEARED %d/3"), {std::to_string(r->stars)});
  else if (streak > 0) statusText->setFormat(N_("STREAK %d"), {std::to_string(streak)});
  else statusText->setText("");
}

void DailyEntry::Update() {
  if (!job_) return;
  // A step a frame: a stepped job tries a candidate, one in a worker or on a thread only reports.
  const bool done = job_->step();
  if (!done) {
    if (statusText) statusText->setFormat(N_("MAKING %d%%"), {std::to_string(static_cast<int>(job_->progress() * 100))});
    return;
  }
  std::string doc = job_->document();
  // Released before the outcome is handled, so that after a failure the next tap can start a new
  // job.
  job_.reset();
  // An empty document means the job failed. Nothing is stored then.
  if (doc.empty()) {
    eng::log::error("daily: no stage could be made for ", chosen_.text());
    if (statusText) statusText->setText(N_("NOT AVAILABLE"));
    return;
  }
  if (prefs) {
    prefs->setString(kStoredPrefix + chosen_.text(), doc);
    ForgetOldCopies();
  }
  Enter(doc);
}

// Copies of days that can no longer be chosen take room for nothing.
void DailyEntry::ForgetOldCopies() {
  // Tries the 31 dates just before the playable ones; with seven playable days that is 7 to 37
  // days back. The caller has already checked prefs.
  for (int back = DailyRecord::kPlayableDays; back < DailyRecord::kPlayableDays + 31; ++back)
    prefs->deleteKey(kStoredPrefix + today().plusDays(-back).text());
}

void DailyEntry::OnClick() {
  if (job_ || !makeJob) return;
  if (prefs) {
    const std::string stored = prefs->getString(kStoredPrefix + chosen_.text());
    if (!stored.empty()) {
      StageInfo info;
      try {
        // A trial read: info is thrown away, and a damaged copy shows itself by the exception.
        // Control then falls through to a new job, whose document replaces the copy under the same
        // key.
        StageFile::Read(stored, info);
        Enter(stored);
        return;
      } catch (const std::exception& e) {
        eng::log::error("daily: the stored stage of ", chosen_.text(), " is damaged (", e.what(), "); making it again");
      }
    }
  }
  job_ = makeJob(chosen_);
  if (statusText) statusText->setFormat(N_("MAKING %d%%"), {"0"});
}

void DailyEntry::OnClickEarlier() {
  // Refused during a job, because Update stores and enters the finished document under chosen_.
  if (job_) return;
  const DailyDate t = today();
  // Wraps round at the oldest day: with today the 10th, taps give the 9th down to the 4th, then
  // the 10th again. The check after it catches a choice that midnight has pushed out of the week.
  chosen_ = chosen_ == t.plusDays(-(DailyRecord::kPlayableDays - 1)) ? t : chosen_.plusDays(-1);
  if (!DailyRecord::playable(chosen_, t)) chosen_ = t;
  chosenSet_ = true;
  Refresh();
}

bool DailyEntry::OpenLinked(std::string_view text) {
  if (!makeJob) return false;
  const DailyDate t = today();
  std::optional<DailyDate> d = DailyDate::parse(text);
  // A future date is turned away, but a day older than the playable week is opened as the link
  // asks.
  if (!d || d->dayNumber() > t.dayNumber()) {
    chosen_ = t;
    OnClick();
    // Set after OnClick, which writes its own progress text; when a stored copy was entered there
    // is no job and no message.
    if (statusText && job_) statusText->setText(N_("NO SUCH DAY: TODAY'S STAGE"));
    eng::log::info("daily: link to '", std::string(text.substr(0, 40)), "' opens today's stage");
    return true;
  }
  chosen_ = *d;
  OnClick();
  return true;
}

void DailyEntry::Enter(const std::string& document) {
  if (!stageList || !flow) return;
  StageInfo info;
  StageFile::Read(document, info);
  ownBalls_ = static_cast<int>(info.ballTypeList.size());
  // Kept apart from chosen_, so that clear and share text name the day entered even if another is
  // chosen later.
  playing_ = chosen_;
  stageList->dailyDocument = document;
  flow->NaviHomeToDaily();
}

int DailyEntry::OnCleared(int ballsLeft) {
  if (!prefs) return 0;
  DailyRecord record(*prefs);
  // With 4 balls of its own, 3 extra and 5 left, the clear took 2 throws. It never counts as fewer
  // than one.
  const int throws = std::max(1, ownBalls_ + kExtraBalls - ballsLeft);
  const int coins = record.recordClear(playing_, today(), ballsLeft, throws);
  if (userData) userData->AddCoins(coins);
  // Stars are held to 1 to 3: 5 balls left give 3, none left still gives 1.
  lastClear_ = DailyRecord::Result{ballsLeft >= 3 ? 3 : std::max(1, ballsLeft), throws};
  return coins / DailyRecord::kCoinsPerStar;
}

std::string DailyEntry::ShareText() const {
  const int streak = prefs ? DailyRecord(*prefs).streak(today()) : 0;
  // Before a clear this is a default result, so the text can be built at any time.
  const DailyRecord::Result r = lastClear_.value_or(DailyRecord::Result{});
  std::string text = "Lumenshot daily " + playing_.text() + "\n" + stars(r.stars) + "  " + std::to_string(r.throws) +
                     (r.throws == 1 ? " throw" : " throws");
  if (streak > 0) text += "  streak " + std::to_string(streak);
  return text + "\n" + pageAddress + "#daily=" + playing_.text();
}

void DailyEntry::OnClickShare() {
  lastShared_ = ShareText();
  if (share) share(lastShared_);
}
