// The game scene end to end, through button taps and a finger on the board: into play and
// back, clears and fails, next and retry, hint and skip, and where each leaves the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "FlowStages.h"
#include "core/VaskUtil.h"
#include "pieces/Lights.h"
#include "pieces/StageSetter.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/BallSpawner.h"
#include "play/InputManager.h"
#include "progress/UserData.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "screens/StarEffecter.h"
#include "screens/UIFlowManager.h"
#include "stage/StageMaker.h"

namespace {

using flow_test::GameFlow;
using flow_test::kStraightUp;
using flow_test::missedShot;
using flow_test::oneShot;

bool active(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
bool active(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

class Flow : public GameFlow {
 protected:
  int starsShown() {
    int n = 0;
    for (eng::RectTransform* s : g().clear.clearUI->starEffecter->starTransList) n += active(s) ? 1 : 0;
    return n;
  }
  std::string gradeCaption() { return g().clear.clearUI->gradeText->text(); }
  std::string nextCaption() { return game->textOf(g().clear.btnNext->gameObject()); }
  const eng::GameObject& coinText() { return *g().clear.clearUI->btnGroup->gameObject().children().front(); }
  std::string title() { return g().inGame.upperUI_Text->text(); }
  float retryY() { return g().inGame.failUI->btnRetry->anchoredY(); }
  bool inPlay() { return active(g().inGame.playCanvas) && !active(g().mainCanvas); }
  bool aimingOn() { return active(&g().board.inputManager->gameObject()); }
  eng::GameObject& firstBulb() {
    return g().board.stageSetter->lightList.front()->gameObject();
  }
};

TEST_F(Flow, PlayWipesIntoStageOneBehindAChapterTintedMask) {
  start({oneShot(8), oneShot(0)});
  press("BtnPlay");
  const eng::Image& mask = *g().maskImgHome;
  EXPECT_TRUE(active(&mask));
  seconds(0.15);
  EXPECT_FALSE(inPlay());  // the old screen stays behind the growing mask
  EXPECT_GT(mask.transform().localScale().x, 1.0f);
  bool tinted = false;
  for (int c = 0; c < 5; ++c) tinted = tinted || mask.color() == VaskUtil::GetChpaterColor(c);
  EXPECT_TRUE(tinted);
  seconds(0.2);
  EXPECT_TRUE(inPlay());
  EXPECT_FALSE(active(&mask));
  EXPECT_TRUE(aimingOn());
  EXPECT_EQ(g().board.stageMaker->loadStageNum, 0);
  EXPECT_EQ(title(), "STAGE 1");
  // The camera shows the chapter the mask was painted with.
  EXPECT_EQ(g().board.camera->backgroundColor(), mask.color());
}

TEST_F(Flow, FirstClearWithThreeBallsLeftThenNextBuildsStageTwoThenANearMiss) {
  start({oneShot(8), oneShot(0), oneShot(1)});
  press("BtnPlay");
  seconds(0.4);
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  ASSERT_TRUE(active(g().clear.root));
  seconds(1.6);
  EXPECT_EQ(gradeCaption(), "EXCELLENT !");
  EXPECT_EQ(starsShown(), 3);
  EXPECT_FALSE(active(g().clear.btnRetry));
  EXPECT_EQ(nextCaption(), "CONTINUE");
  EXPECT_TRUE(g().clear.btnNext->interactable());
  EXPECT_TRUE(active(&coinText()));
  EXPECT_EQ(game->textOf(coinText()), "30");
  EXPECT_FALSE(aimingOn());

  // Next: stage 2 is built behind the wipe, in a newly drawn chapter.
  press(g().clear.btnNext);
  seconds(0.15);
  EXPECT_EQ(title(), "STAGE 1");
  EXPECT_TRUE(active(g().clear.root));
  seconds(0.2);
  EXPECT_EQ(title(), "STAGE 2");
  EXPECT_EQ(g().board.stageMaker->loadStageNum, 1);
  EXPECT_FALSE(active(g().clear.root));
  EXPECT_FALSE(active(g().maskImgClear));
  EXPECT_TRUE(aimingOn());
  EXPECT_EQ(g().board.camera->backgroundColor(), g().maskImgClear->color());

  // Stage 2 gets no extra ball: the clear leaves none.
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  seconds(1.6);
  EXPECT_EQ(gradeCaption(), "NEAR MISS !");
  EXPECT_EQ(starsShown(), 1);
  EXPECT_TRUE(active(g().clear.btnRetry));
  EXPECT_EQ(game->textOf(coinText()), "10");
}

TEST_F(Flow, FailSlidesTheRetryButtonInAndRetryRebuildsAtOnce) {
  start({missedShot(0)});
  press("BtnPlay");
  seconds(0.4);
  std::weak_ptr<void> oldBulb = firstBulb().lifetime();
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  FailUI& fail = *g().inGame.failUI;
  ASSERT_TRUE(active(&fail));
  EXPECT_FALSE(aimingOn());
  // The throw helper waited 0.6 s after the landing: the button is up; the next fail below
  // shows the slide itself.
  EXPECT_FLOAT_EQ(retryY(), 0);

  press("RETRY");
  // Rebuilt at once, behind the closing fail screen.
  EXPECT_TRUE(active(&fail));
  EXPECT_TRUE(oldBulb.expired());
  ASSERT_FALSE(g().board.stageSetter->lightList.empty());
  EXPECT_FALSE(firstBulb().lifetime().expired());
  EXPECT_EQ(g().board.ballSpawner->spawnBallList.size(), 1u);
  EXPECT_FALSE(aimingOn());
  seconds(0.3);
  EXPECT_FALSE(active(&fail));
  EXPECT_TRUE(aimingOn());
  EXPECT_FLOAT_EQ(retryY(), -550);

  // The next fail slides the button in from below again.
  game->fingerDown(game->slotBall());
  game->step(1);
  game->fingerMove(kStraightUp);
  game->step(1);
  game->fingerUp(kStraightUp);
  ASSERT_TRUE(game->stepUntil([&] { return active(&fail); }, 5));
  game->step(1);
  EXPECT_LT(retryY(), -300);
  seconds(0.1);
  float mid = retryY();
  EXPECT_GT(mid, -550);
  EXPECT_LT(mid, 0);
  seconds(0.25);
  EXPECT_FLOAT_EQ(retryY(), 0);
}

TEST_F(Flow, HomeReturnsToThePanelPlayBeganFrom) {
  start({missedShot(0), oneShot(9)});
  const scene::MenuPanels& m = g().menu;

  // From the home panel: back to it.
  press("BtnPlay");
  seconds(0.4);
  press("BtnHomeInGame");
  seconds(0.2);
  EXPECT_TRUE(inPlay());  // the in-game wipe takes 0.4 s
  seconds(0.25);
  EXPECT_TRUE(active(g().mainCanvas));
  EXPECT_FALSE(active(g().inGame.playCanvas));
  EXPECT_TRUE(active(m.home.trans));
  EXPECT_FALSE(active(g().board.stageRoot));
  EXPECT_FALSE(active(g().board.launcher));
  EXPECT_FALSE(aimingOn());
  EXPECT_EQ(g().board.camera->backgroundColor(), eng::Color::bytes(55, 48, 137));

  // From the stage select panel: back to it, through the in-game home button and through the
  // clear screen's.
  press("BtnStageSelect");
  seconds(0.3);
  const char* ways[] = {"in-game home", "clear screen home", "fail screen home"};
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(ways[way]);
    press("Stage1");
    seconds(0.4);
    ASSERT_TRUE(inPlay());
    EXPECT_EQ(g().board.stageMaker->loadStageNum, 0);
    if (way == 0) {
      press("BtnHomeInGame");
      seconds(0.5);
    } else if (way == 1) {
      press("BtnSkip");
      seconds(1.5);
      press(g().clear.btnHome);
      seconds(0.4);
    } else {
      ASSERT_FALSE(game->throwAt(kStraightUp).empty());
      ASSERT_TRUE(active(g().inGame.failUI));
      press(g().inGame.btnHomeAtFail);
      seconds(0.2);
      EXPECT_TRUE(active(g().inGame.maskImgFail));  // growing over the fail screen
      seconds(0.2);
      EXPECT_FALSE(active(g().inGame.failUI));
      EXPECT_FALSE(active(g().inGame.maskImgFail));
    }
    EXPECT_TRUE(active(g().mainCanvas));
    EXPECT_TRUE(active(m.stageSelect.trans));
    EXPECT_FLOAT_EQ(m.stageSelect.trans->anchoredY(), 0);
    EXPECT_FALSE(active(m.home.trans));
    EXPECT_FALSE(active(g().clear.root));
  }
}

// A new player's first start of the first stage opens the how-to panel over the spotlit
// ball; until its button is pressed nothing on the board or the bar takes a touch. Closed once,
// it never opens again, on this run or the next.
TEST_F(Flow, TheHowToPanelOpensOnTheFirstStartOnlyAndHandsOverToTheFinger) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("lumenshot-howto-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  std::filesystem::remove_all(dir);
  headless::GameHarnessOptions o;
  o.dataDir = dir;
  tutorialSeen = false;
  start({oneShot(0), oneShot(1)}, o);
  eng::GameObject* panel = g().inGame.tutorialPannel;
  eng::GameObject* finger = g().inGame.tutorials.tutorialFinger;

  // Quit unread, it opens again on the next run.
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      game.reset();
      start({oneShot(0), oneShot(1)}, o);
    }
    press("BtnPlay");
    seconds(0.4);
    ASSERT_TRUE(active(panel = g().inGame.tutorialPannel)) << run;
    finger = g().inGame.tutorials.tutorialFinger;
    EXPECT_FALSE(active(finger));
  }
  // The bar under it and the ball in its spotlight wait for the button.
  for (const char* b : {"BtnSkip", "BtnHint", "BtnHomeInGame"}) press(b);
  seconds(0.5);
  EXPECT_TRUE(inPlay());
  EXPECT_FALSE(active(g().clear.root));
  EXPECT_FALSE(g().board.stageRoot->children().back()->activeSelf());  // the hint arrow
  EXPECT_TRUE(game->throwAt(kStraightUp).empty());
  size_t pulses = game->haptics().pulses.size();
  press("GOT IT");
  EXPECT_FALSE(active(panel));
  EXPECT_TRUE(active(finger));
  EXPECT_TRUE(aimingOn());
  EXPECT_EQ(game->haptics().pulses.size(), pulses);  // no feedback on this button
  EXPECT_TRUE(game->prefs().getBool(UIFlowManager::kTutorialSeenKey));
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  EXPECT_TRUE(active(g().clear.root));

  // The clear screen's retry, the menu, and a restart all start the stage without it.
  seconds(1.5);
  press(g().clear.btnRetry);
  seconds(0.4);
  EXPECT_FALSE(active(panel));
  press("BtnHomeInGame");
  seconds(0.5);
  game.reset();
  start({oneShot(0), oneShot(1)}, o);
  press("BtnStageSelect");
  seconds(0.3);
  press("Stage1");
  seconds(0.4);
  EXPECT_FALSE(active(g().inGame.tutorialPannel));
  EXPECT_TRUE(active(g().inGame.tutorials.tutorialFinger));
  game.reset();
  std::filesystem::remove_all(dir);
}

// Skip while the last ball flies: the flight ends with the skip and is not judged again, so
// the clear screen stands alone, one star is stored once, and whatever comes next (the next
// stage or the clear screen's retry) starts with no fail screen and aiming on.
TEST_F(Flow, SkipDuringTheLastFlightClearsOnceAndTheNextStartIsClean) {
  for (bool next : {true, false}) {
    SCOPED_TRACE(next ? "next" : "retry");
    start({missedShot(0), oneShot(1)});
    press("BtnPlay");
    seconds(0.4);
    game->fingerDown(game->slotBall());
    game->step(1);
    game->fingerMove(kStraightUp);
    game->step(1);
    game->fingerUp(kStraightUp);
    seconds(0.3);
    ASSERT_TRUE(g().board.ballSpawner->fireBall);  // up the board and back takes about 2 s
    press("BtnSkip");
    EXPECT_FALSE(g().board.ballSpawner->fireBall);
    seconds(3);
    EXPECT_TRUE(active(g().clear.root));
    EXPECT_FALSE(active(g().inGame.failUI));
    EXPECT_EQ(gradeCaption(), "NEAR MISS !");
    EXPECT_EQ(game->prefs().getInt("USERSTARDATACOUNT"), 1);
    EXPECT_EQ(game->prefs().getInt("COIN"), 10);

    press(next ? g().clear.btnNext : g().clear.btnRetry);
    seconds(0.4);
    EXPECT_EQ(title(), next ? "STAGE 2" : "STAGE 1");
    EXPECT_FALSE(active(g().clear.root));
    EXPECT_FALSE(active(g().inGame.failUI));
    EXPECT_TRUE(aimingOn());
    ASSERT_FALSE(game->throwAt(kStraightUp).empty());
    // The judge still judges: the next stage's bulb clears, the retried miss fails.
    EXPECT_EQ(active(g().clear.root), next);
    EXPECT_EQ(active(g().inGame.failUI), !next);
  }
}

// A stage shows its own tutorial marker and no other: the first stage's finger, skipped past,
// does not follow the player onto the next stage; a caption hidden by a clear comes back on
// the clear screen's retry; the finger never touched away stays for a retry of its stage.
TEST_F(Flow, EachStageShowsOnlyItsOwnTutorialMarker) {
  start({oneShot(0), oneShot(1), oneShot(2)});
  const scene::TutorialObjects& t = g().inGame.tutorials;
  auto shownMarkers = [&] {
    std::vector<std::string> out;
    for (eng::GameObject* m : g().flow->tutorialObjList)
      if (m->activeSelf()) out.push_back(m->name());
    return out;
  };
  using Names = std::vector<std::string>;
  press("BtnPlay");
  seconds(0.4);
  EXPECT_EQ(shownMarkers(), Names{t.tutorialFinger->name()});
  press("BtnSkip");
  seconds(1.5);
  press(g().clear.btnRetry);
  seconds(0.4);
  EXPECT_EQ(shownMarkers(), Names{t.tutorialFinger->name()});
  press("BtnSkip");
  seconds(1.5);
  press(g().clear.btnNext);
  seconds(0.4);
  EXPECT_EQ(title(), "STAGE 2");
  EXPECT_EQ(shownMarkers(), Names{});
  press("BtnSkip");
  seconds(1.5);
  press(g().clear.btnNext);
  seconds(0.4);
  EXPECT_EQ(shownMarkers(), Names{t.tutorialText_Bounce->name()});
  press("BtnSkip");
  EXPECT_EQ(shownMarkers(), Names{});
  seconds(1.5);
  press(g().clear.btnRetry);
  seconds(0.4);
  EXPECT_EQ(shownMarkers(), Names{t.tutorialText_Bounce->name()});
}

TEST_F(Flow, SkipStoresOneStarAndHintShowsThePulsingArrow) {
  start({oneShot(8), oneShot(9)});
  press("BtnPlay");
  seconds(0.4);

  eng::GameObject& arrow = *g().board.stageRoot->children().back();
  EXPECT_FALSE(arrow.activeSelf());
  press("BtnHint");
  EXPECT_TRUE(arrow.activeSelf());
  float s0 = arrow.transform().localScale().x;
  seconds(0.75);
  EXPECT_GT(arrow.transform().localScale().x, s0);

  press("BtnSkip");
  ASSERT_TRUE(active(g().clear.root));
  seconds(1.6);
  EXPECT_EQ(gradeCaption(), "NEAR MISS !");
  EXPECT_EQ(starsShown(), 1);
  eng::PrefStore& prefs = game->prefs();
  EXPECT_EQ(prefs.getInt("USERSTARDATACOUNT"), 1);
  auto record = VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(prefs.getString("USERSTARDATA0"));
  EXPECT_EQ(record.stageId, 8);
  EXPECT_EQ(record.starCount, 1);
  EXPECT_EQ(prefs.getInt("CURSOR"), 1);
  EXPECT_EQ(prefs.getInt("COIN"), 10);
}

TEST_F(Flow, RetryAtClearKeepsTheChapterAndNextDrawsOneThatLaterWipesShow) {
  start({oneShot(0), oneShot(1), oneShot(2)});
  press("BtnPlay");
  seconds(0.4);
  eng::Color chapter = g().board.camera->backgroundColor();
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  seconds(1.5);
  press(g().clear.btnRetry);
  seconds(0.35);
  EXPECT_EQ(title(), "STAGE 1");
  EXPECT_EQ(g().board.camera->backgroundColor(), chapter);
  EXPECT_FALSE(active(g().clear.root));
  EXPECT_TRUE(aimingOn());

  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  seconds(1.5);
  press(g().clear.btnNext);
  seconds(0.35);
  eng::Color drawn = g().maskImgClear->color();
  EXPECT_EQ(g().board.camera->backgroundColor(), drawn);
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  seconds(1.5);
  press(g().clear.btnHome);
  EXPECT_EQ(g().maskImgClear->color(), drawn);  // the home wipe shows the tint the last next gave
}

TEST_F(Flow, EveryStageClearedPlayStartsTheLastAndClampsTheCursorInMemory) {
  std::vector<std::string> stages;
  for (int i = 0; i < 80; ++i) stages.push_back(oneShot(100 + i));
  headless::GameHarnessOptions o;
  start(stages, o);
  UserData::cursorStage = 80;
  press("BtnPlay");
  seconds(0.4);
  EXPECT_EQ(g().board.stageMaker->loadStageNum, 79);
  EXPECT_EQ(UserData::cursorStage, 79);
  EXPECT_EQ(title(), "STAGE 80");
  EXPECT_EQ(game->prefs().getInt("CURSOR", -1), -1);  // nothing saved
  press("BtnSkip");
  seconds(1.5);
  EXPECT_EQ(nextCaption(), "COMMING SOON !");
  EXPECT_FALSE(g().clear.btnNext->interactable());
}

}  // namespace

namespace {

// The shipped first stage: the finger shows how to aim until the first touch.
TEST_F(Flow, StageOneShowsTheTutorialFingerUntilTheFirstTouch) {
  start({});
  press("BtnPlay");
  seconds(0.4);
  EXPECT_EQ(title(), "STAGE 1");
  eng::GameObject* finger = g().inGame.tutorials.tutorialFinger;
  ASSERT_TRUE(active(finger));
  float x0 = finger->transform().localPosition().x;
  seconds(0.5);
  EXPECT_GT(finger->transform().localPosition().x, x0);  // swiping

  // A touch right at the ball aims nowhere and throws nothing, but the finger goes.
  game->fingerDown(game->slotBall() + eng::Vec2{0, 0.5f});
  game->step(1);
  EXPECT_FALSE(active(finger));
  game->fingerUp(game->slotBall() + eng::Vec2{0, 0.5f});
  game->step(1);
  EXPECT_FALSE(g().board.ballSpawner->fireBall);
  // Touched away, it stays hidden for the rest of the attempt.
  seconds(1.5);
  EXPECT_FALSE(active(finger));

  // Leaving for the menu and playing stage 2 from the stage select shows no tutorial marker.
  press("BtnHomeInGame");
  seconds(0.5);
  for (eng::GameObject* marker : g().flow->tutorialObjList) EXPECT_FALSE(marker->activeSelf()) << marker->name();
}

}  // namespace

namespace {

// Fitted once at start from the screen: the wider view, the narrow-screen board zoom and the
// smaller in-game buttons; aiming still lands where the finger is.
TEST_F(Flow, OnATallPhoneTheViewWidensTheButtonsShrinkAndAimingStillHits) {
  headless::GameHarnessOptions o;
  o.width = 1080;
  o.height = 2340;
  start({oneShot(8)}, o);
  const float x = (2340.0f / 2208) / (1080.0f / 1242);
  EXPECT_NEAR(g().board.camera->orthographicSize(), 11.04f * x / 0.9f, 1e-3f);
  const eng::Vec3 s = g().inGame.btnHome->transform().localScale();
  EXPECT_NEAR(s.x, 1 / x, 1e-4f);  // before play was ever shown
  press("BtnPlay");
  seconds(0.4);
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  EXPECT_TRUE(active(g().clear.root));
}

}  // namespace
