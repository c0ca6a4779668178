// The daily entry on home end to end: made a slice a frame with a progress cue, played like a
// stage, its clear stored under its own keys with coins and the streak, SHARE handing on the
// result, the stored copy used on the second start, and the 80 stages' stars left alone. The
// maker here is a stand-in that takes a few steps (the real one is tested with the stage tool).
#include <gtest/gtest.h>

#include <tuple>

#include <filesystem>

#include "FlowStages.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/DailyRecord.h"
#include "progress/UserData.h"
#include "screens/ClearUI.h"
#include "screens/DailyEntry.h"
#include "stage/StageList.h"
#include "stage/StageMaker.h"

namespace {

using flow_test::GameFlow;
using flow_test::kStraightUp;
using flow_test::oneShot;

// Plays the daily from the home entry to its clear screen in a game harness, with a counting job
// in place of the real maker. startDaily() must come first in a test that uses it, as the helpers
// read the running game. Its maker callback notes each job and date here, and its share callback
// collects the texts, so a test can tell a new make from a reused copy. Tests press buttons, let
// time pass, then read the labels and a DailyRecord opened on the game's prefs.
struct Made {
  int jobs = 0;
  std::vector<std::string> dates;
};

// A job that is done after a fixed number of steps. step() returns true from the last one on, and
// document() stays empty until then, so a caller that reads it too early gets no stage.
class StepJob final : public DailyJob {
 public:
  StepJob(std::string doc, int steps) : doc_(std::move(doc)), steps_(steps) {}
  bool step() override { return ++done_ >= steps_; }
  float progress() const override { return static_cast<float>(done_) / static_cast<float>(steps_); }
  std::string document() const override { return done_ >= steps_ ? doc_ : std::string(); }

 private:
  std::string doc_;
  int steps_, done_ = 0;
};

// Takes a null component as not shown, and a component under a hidden parent as hidden too.
bool active(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class DailyFlow : public GameFlow {
 protected:
  void startDaily() {
    headless::GameHarnessOptions o;
    o.dailyMaker = [this](const DailyDate& d) {
      ++made.jobs;
      made.dates.push_back(d.text());
      // Four steps make the job last over several frames, so the progress cue can be seen to
      // change.
      return std::make_unique<StepJob>(oneShot(dailyID(d)), 4);
    };
    o.share = [this](const std::string& text) { shared.push_back(text); };
    start({oneShot(8), oneShot(9)}, o);
  }
  // Packs the date into one number that differs from day to day: 5 March 2027 gives 20270305.
  static int dailyID(const DailyDate& d) { return d.year * 10000 + d.month * 100 + d.day; }
  // Follows the pointer unchecked, so it is only for games started with a daily maker.
  DailyEntry& entry() { return *g().menu.home.daily; }
  std::string status() { return entry().statusText->text(); }
  std::string dateLine() { return entry().dateText->text(); }
  std::string title() { return g().inGame.upperUI_Text->text(); }
  std::string nextCaption() { return game->textOf(g().clear.btnNext->gameObject()); }

  Made made;
  std::vector<std::string> shared;
};

TEST_F(DailyFlow, MadeInSlicesPlayedClearedStoredAndShared) {
  startDaily();
  const DailyDate today = entry().today();
  EXPECT_EQ(dateLine(), "TODAY");
  const int coinsBefore = g().services.userData->userCoin;

  press(g().menu.home.btnDaily);
  const std::string first = status();
  // rfind with position 0 can match only at the very start, so this is a "begins with" test.
  EXPECT_EQ(first.rfind("MAKING ", 0), 0u) << first;
  game->step();
  EXPECT_EQ(status().rfind("MAKING ", 0), 0u) << status();
  EXPECT_NE(status(), first) << "one slice a frame, the home screen still drawn";
  seconds(0.5);
  EXPECT_EQ(made.jobs, 1);
  EXPECT_EQ(g().board.stageMaker->loadStageNum, StageList::kDailyStage);
  EXPECT_EQ(title(), "DAILY");

  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  ASSERT_TRUE(active(g().clear.clearUI));
  seconds(1.6);
  EXPECT_EQ(nextCaption(), "SHARE");
  // Three stars at ten coins each.
  EXPECT_EQ(g().services.userData->userCoin, coinsBefore + 30);
  EXPECT_TRUE(g().services.userData->userStarDataList.empty()) << "the stages' star records are not the daily's";

  // A separate record opened on the same prefs, so it shows what was stored and not what the
  // running game holds in memory.
  DailyRecord record(game->prefs());
  ASSERT_TRUE(record.result(today));
  EXPECT_EQ(record.result(today)->stars, 3);
  EXPECT_EQ(record.result(today)->throws, 1);
  EXPECT_EQ(record.streak(today), 1);

  press(g().clear.btnNext);
  ASSERT_EQ(shared.size(), 1u);
  const std::string& text = shared.front();
  EXPECT_NE(text.find(today.text()), std::string::npos) << text;
  EXPECT_NE(text.find("\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85"), std::string::npos) << text;
  EXPECT_NE(text.find("1 throw"), std::string::npos) << text;
  EXPECT_NE(text.find("streak 1"), std::string::npos) << text;
  EXPECT_NE(text.find("#daily=" + today.text()), std::string::npos) << text;
  EXPECT_EQ(g().board.stageMaker->loadStageNum, StageList::kDailyStage) << "sharing goes nowhere";

  // Home again: cleared, and a second start the same day takes the stored copy.
  press(g().clear.btnHome);
  seconds(1.0);
  EXPECT_EQ(status(), "CLEARED 3/3   STREAK 1");
  press(g().menu.home.btnDaily);
  seconds(0.5);
  // Still one job after the second press: the stage came from the stored copy and the maker was
  // not asked again.
  EXPECT_EQ(made.jobs, 1);
  EXPECT_EQ(title(), "DAILY");
}

TEST_F(DailyFlow, TheArrowStepsBackThroughTheWeekAndAPastDayKeepsNoStreak) {
  startDaily();
  const DailyDate today = entry().today();
  // Six presses reach six days back; the seventh, after the loop, comes round to today. The eighth
  // then selects yesterday for the part that is played.
  for (int back = 1; back < 7; ++back) {
    press(g().menu.home.btnDailyEarlier);
    EXPECT_EQ(dateLine(), today.plusDays(-back).text());
  }
  press(g().menu.home.btnDailyEarlier);
  EXPECT_EQ(dateLine(), "TODAY") << "round again after six days back";
  press(g().menu.home.btnDailyEarlier);
  press(g().menu.home.btnDaily);
  seconds(0.5);
  ASSERT_EQ(made.dates.size(), 1u);
  EXPECT_EQ(made.dates.front(), today.plusDays(-1).text());
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  DailyRecord record(game->prefs());
  // The past day's result is kept under its own date, but today's streak stays at 0.
  EXPECT_TRUE(record.result(today.plusDays(-1)));
  EXPECT_EQ(record.streak(today), 0);
}

TEST_F(DailyFlow, ALinkToABadOrFutureDayOpensTodaysWithAMessage) {
  // One link of each kind: a day in the future, a day the calendar lacks (2027 is no leap year),
  // and text that is no date at all.
  for (const char* link : {"2999-01-01", "2027-02-30", "yesterday"}) {
    startDaily();
    // The fixture's notes outlive each restart, so they are emptied here to leave only the job
    // that the link starts.
    made = {};
    // OpenLinked returns true for a bad link as well, since it still opens a stage; only the
    // status line tells the two apart.
    ASSERT_TRUE(entry().OpenLinked(link));
    EXPECT_EQ(status(), "NO SUCH DAY: TODAY'S STAGE") << link;
    seconds(0.5);
    ASSERT_EQ(made.dates.size(), 1u);
    EXPECT_EQ(made.dates.front(), entry().today().text()) << link;
  }
  startDaily();
  made = {};
  const std::string yesterday = entry().today().plusDays(-1).text();
  ASSERT_TRUE(entry().OpenLinked(yesterday));
  seconds(0.5);
  ASSERT_EQ(made.dates.size(), 1u);
  EXPECT_EQ(made.dates.front(), yesterday);
}

TEST_F(DailyFlow, SkipDoesNotClearTheDaily) {
  startDaily();
  press(g().menu.home.btnDaily);
  seconds(0.5);
  ASSERT_EQ(title(), "DAILY");
  // Calls the flow's skip handler directly, without going through a button.
  g().flow->OnClickSkip();
  seconds(0.5);
  EXPECT_FALSE(active(g().clear.clearUI));
  EXPECT_FALSE(DailyRecord(game->prefs()).result(entry().today()));
}

TEST_F(DailyFlow, NoMakerNoEntry) {
  start({oneShot(8)});
  // Passes whether the entry is missing or merely hidden, as active() is false for both.
  EXPECT_FALSE(active(g().menu.home.daily));
}

}  // namespace

namespace {

// A button's box on the screen, in pixels.
struct Box {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x =
  // 10 and one starting at 10 are apart.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
// Maps two opposite corners to the screen and sorts them, so x0 <= x1 and y0 <= y1 hold even if
// the transform flips an axis. Two corners are enough only while the element is not rotated.
Box screenBox(const eng::GameObject& o) {
  const eng::Affine2 m = eng::uiToScreen(o);
  const eng::Rect r = eng::uiRect(o);
  const eng::Vec2 a = m.apply(r.min), b = m.apply(r.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class DailyShapes : public DailyFlow, public testing::WithParamInterface<std::pair<int, int>> {};

// Home with the daily entry and the daily's clear with SHARE, on a 9:16 phone, a tall phone
// and a 3:4 tablet, written under the screenshot folder (LUMEN_SHOTS) for a look; the entry and
// its arrow stay on the screen, clear of the other home buttons, and big enough for a thumb.
TEST_P(DailyShapes, HomeEntryAndClearFitTheScreen) {
  const auto [w, h] = GetParam();
  headless::GameHarnessOptions o;
  o.width = w, o.height = h;
  o.dailyMaker = [](const DailyDate& d) { return std::make_unique<StepJob>(oneShot(d.year * 10000 + 101), 2); };
  start({oneShot(8)}, o);
  game->stepSeconds(0.5);
  const std::filesystem::path dir = std::getenv("LUMEN_SHOTS") ? std::getenv("LUMEN_SHOTS") : "screenshots";
  std::filesystem::create_directories(dir);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  EXPECT_TRUE(game->screenshot(dir / ("daily_home_" + size + ".png")));

  const scene::HomePanel& home = g().menu.home;
  // Scales screen pixels to that phone. At 1080x1920 the factor is 360/1080, so 44 units are 132
  // pixels. At 1536x2048 the height limits it: 2048 * 9 / 16 = 1152, and 44 units are about 141
  // pixels.
  const float cssPx = 360.0f / static_cast<float>(std::min(w, h * 9 / 16));  // a 360-px-wide phone
  for (const eng::Button* b : {home.btnDaily, home.btnDailyEarlier}) {
    const Box box = screenBox(b->gameObject());
    EXPECT_GE(box.x0, 0);
    EXPECT_GE(box.y0, 0);
    EXPECT_LE(box.x1, w);
    EXPECT_LE(box.y1, h);
    EXPECT_GE((box.x1 - box.x0) * cssPx, 44.0f) << b->gameObject().name();
    EXPECT_GE((box.y1 - box.y0) * cssPx, 44.0f) << b->gameObject().name();
    for (const eng::Button* other : {home.btnPlay, home.btnSetting, home.btnStageSelect, home.btnSkin})
      EXPECT_FALSE(box.overlaps(screenBox(other->gameObject()))) << b->gameObject().name() << " on " << other->gameObject().name();
    const eng::GameObject* tile = eng::findShown(home.trans->gameObject(), "PromotionTile");
    // The tile may be absent or hidden, and then there is nothing to keep clear of.
    if (tile && tile->activeInHierarchy()) {
      EXPECT_FALSE(box.overlaps(screenBox(*tile))) << b->gameObject().name() << " on the promotion tile";
    }
  }
  EXPECT_FALSE(screenBox(home.btnDaily->gameObject()).overlaps(screenBox(home.btnDailyEarlier->gameObject())));

  press(home.btnDaily);
  seconds(0.5);
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  seconds(2.0);
  EXPECT_EQ(nextCaption(), "SHARE");
  EXPECT_TRUE(game->screenshot(dir / ("daily_clear_" + size + ".png")));
}

// In the longest-worded languages the entry and the clear speak their words, shrunk to fit.
TEST_F(DailyFlow, SpeaksThePlayersLanguage) {
  // Starts a new game for each language, because the language is handed over in the start options.
  // The expected words are the full translations, so a caption cut short to fit would fail.
  for (auto [lang, daily, share] : {std::tuple{"de", "TAGESLEVEL", "TEILEN"}, {"ru", "ЗАДАНИЕ ДНЯ", "ПОДЕЛИТЬСЯ"}, {"ja", "デイリー", "シェア"}}) {
    SCOPED_TRACE(lang);
    headless::GameHarnessOptions o;
    o.width = 1080, o.height = 2340;
    o.language = lang;
    o.dailyMaker = [](const DailyDate& d) { return std::make_unique<StepJob>(oneShot(d.year * 10000 + 101), 2); };
    start({oneShot(8)}, o);
    game->stepSeconds(0.5);
    const std::filesystem::path dir = std::getenv("LUMEN_SHOTS") ? std::getenv("LUMEN_SHOTS") : "screenshots";
    std::filesystem::create_directories(dir);
    // The caption is looked up by its object name under the button, so renaming that object breaks
    // this line.
    const eng::Text* caption = eng::findShown(g().menu.home.btnDaily->gameObject(), "Caption")->GetComponent<eng::Text>();
    EXPECT_EQ(caption->text(), daily);
    EXPECT_TRUE(game->screenshot(dir / ("daily_home_" + std::string(lang) + ".png")));
    press(g().menu.home.btnDaily);
    seconds(0.5);
    ASSERT_FALSE(game->throwAt(kStraightUp).empty());
    seconds(2.0);
    EXPECT_EQ(nextCaption(), share);
    EXPECT_TRUE(game->screenshot(dir / ("daily_clear_" + std::string(lang) + ".png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DailyShapes,
                         testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}));

}  // namespace
