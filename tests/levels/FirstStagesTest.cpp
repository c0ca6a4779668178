// A new player on a tall phone plays the first 17 shipped stages in order through the fingers,
// as the stored solutions throw them: the how-to panel of the first start, every tutorial
// marker on its own stage, a skip taken back by the clear screen's retry, a fail and its retry,
// and the clear screen's way to the stage select, which then shows the right tally.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/GameHarness.h"
#include "lib/SolutionFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/BallSpawner.h"
#include "scene/GameScene.h"
#include "screens/BtnStageSellect.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "screens/StarEffecter.h"
#include "screens/UIFlowManager.h"

namespace {

bool active(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
bool active(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

std::vector<stagetool::StoredSolution> shippedSolutions() {
  std::ifstream in(LUMEN_SOLUTIONS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return stagetool::readSolutions(text.str());
}

TEST(FirstStages, SeventeenInOrderOnATallPhoneThroughTheFingers) {
  const std::vector<stagetool::StoredSolution> solutions = shippedSolutions();
  ASSERT_GE(solutions.size(), 17u);
  headless::GameHarnessOptions o;
  o.width = 1080;
  o.height = 2340;
  o.startup = false;
  headless::GameHarness game(o);
  game.skipSplash();
  scene::GameScene& g = game.game();
  const scene::TutorialObjects& t = g.inGame.tutorials;
  auto markersShown = [&] {
    std::string out;
    for (eng::GameObject* m : g.flow->tutorialObjList)
      if (m->activeSelf()) out += (out.empty() ? "" : ",") + m->name();
    return out;
  };
  auto clearShown = [&] { return active(g.clear.root); };
  auto starsShown = [&] {
    int n = 0;
    for (eng::RectTransform* s : g.clear.clearUI->starEffecter->starTransList) n += active(s) ? 1 : 0;
    return n;
  };

  ASSERT_TRUE(game.press("BtnPlay"));
  game.stepSeconds(0.4);
  ASSERT_TRUE(active(g.inGame.tutorialPannel));
  ASSERT_TRUE(game.press("GOT IT"));
  EXPECT_EQ(markersShown(), t.tutorialFinger->name());

  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE("STAGE " + std::to_string(i + 1));
    ASSERT_EQ(g.inGame.upperUI_Text->text(), "STAGE " + std::to_string(i + 1));
    const char* marker = i == 0    ? t.tutorialFinger->name().c_str()
                         : i == 2  ? t.tutorialText_Bounce->name().c_str()
                         : i == 8  ? t.tutorialText_ChangeColor->name().c_str()
                         : i == 16 ? t.tutorialText_Unlock->name().c_str()
                                   : "";
    EXPECT_EQ(markersShown(), marker);

    if (i == 4) {  // skipped, then retried from the clear screen for all three stars
      ASSERT_TRUE(game.press("BtnSkip"));
      game.stepSeconds(1.6);
      EXPECT_EQ(g.clear.clearUI->gradeText->text(), "NEAR MISS !");
      EXPECT_EQ(starsShown(), 1);
      ASSERT_TRUE(game.press(g.clear.btnRetry));
      game.stepSeconds(0.4);
      ASSERT_FALSE(clearShown());
    }
    if (i == 6) {  // every ball thrown straight up the empty middle: the fail screen, then RETRY
      for (int k = 0; k < 20 && !active(g.inGame.failUI); ++k) {
        game.stepSeconds(0.6);
        eng::Vec2 ball = game.slotBall();
        ASSERT_FALSE(game.throwAt({ball.x, ball.y + 3.0f}).empty());
      }
      ASSERT_TRUE(active(g.inGame.failUI));
      EXPECT_FALSE(clearShown());
      game.stepSeconds(0.4);
      ASSERT_TRUE(game.press("RETRY"));
      game.stepSeconds(0.4);
      ASSERT_FALSE(active(g.inGame.failUI));
    }

    for (const auto& th : solutions[static_cast<size_t>(i)].throws) {
      game.stepSeconds(0.6);  // the next ball glides into the slot
      ASSERT_FALSE(game.throwAt(th.aim).empty());
    }
    ASSERT_TRUE(clearShown());
    EXPECT_FALSE(active(g.inGame.failUI));
    game.stepSeconds(1.6);
    EXPECT_EQ(g.clear.clearUI->gradeText->text(), "EXCELLENT !");
    EXPECT_EQ(starsShown(), 3);
    if (i < 16) {
      ASSERT_TRUE(game.press(g.clear.btnNext));
      game.stepSeconds(0.4);
    }
  }

  // From the last clear screen to the stage select: 17 stages of three stars, the 18th open.
  ASSERT_TRUE(game.press(g.clear.btnStageSelect));
  game.stepSeconds(0.5);
  EXPECT_TRUE(active(g.menu.stageSelect.trans));
  EXPECT_FALSE(active(g.inGame.playCanvas));
  EXPECT_EQ(markersShown(), "");
  EXPECT_EQ(g.menu.home.totalStarText->text(), "51/240");
  const auto& buttons = g.menu.stageSelect.buttons;
  for (int i = 0; i < 17; ++i) {
    BtnStageSellect& b = *buttons[static_cast<size_t>(i)];
    for (eng::GameObject* slot : {b.star0, b.star1, b.star2}) EXPECT_TRUE(slot->children().front()->activeSelf()) << i;
  }
  EXPECT_TRUE(buttons[17]->thisBtn->interactable());
  EXPECT_FALSE(buttons[18]->thisBtn->interactable());
  EXPECT_EQ(game.prefs().getInt("CURSOR"), 17);
  EXPECT_EQ(game.prefs().getInt("USERSTARDATACOUNT"), 17);
  EXPECT_EQ(game.prefs().getInt("COIN"), 17 * 30);  // the skip's 10, and 20 more when it was bettered
}

}  // namespace
