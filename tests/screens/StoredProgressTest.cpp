// The game scene over stored progress: the catalogue starts after the progress store, so the
// first fill of the stage select already sees the stored cursor and grades; and the tutorial
// caption of the third stage across a fail's retry and a clear's retry.
#include <gtest/gtest.h>

#include "FlowStages.h"
#include "core/VaskUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/BtnStageSellect.h"
#include "screens/FailUI.h"
#include "screens/StageSellectPanelSetter.h"
#include "screens/UIFlowManager.h"

namespace {

using flow_test::kStraightUp;
using flow_test::missedShot;
using flow_test::oneShot;

// Two stages cleared (ids 8 and 9 with 3 and 1 stars), the cursor on the third.
void storeProgress(eng::PrefStore& prefs) {
  prefs.setInt("CURSOR", 2);
  prefs.setInt("COIN", 40);
  prefs.setInt("USERSTARDATACOUNT", 2);
  prefs.setString("USERSTARDATA0", VaskUtil::SerializeObjToString(starMatchStageStruct{8, 3}));
  prefs.setString("USERSTARDATA1", VaskUtil::SerializeObjToString(starMatchStageStruct{9, 1}));
  prefs.setBool("ISFIRSTLAUNCH", false);
  prefs.setBool(UIFlowManager::kTutorialSeenKey, true);
}

TEST(StoredProgress, TheFirstFillOfTheStageSelectSeesTheStoredCursorAndGrades) {
  headless::GameHarnessOptions o;
  o.stages = {oneShot(8), oneShot(9), oneShot(10)};
  headless::GameHarness game(o);  // the logo first: the game scene is built later
  storeProgress(game.prefs());
  game.skipSplash();
  const scene::MenuPanels& m = game.game().menu;
  EXPECT_EQ(m.home.coinText->text(), "40");
  EXPECT_EQ(m.home.totalStarText->text(), "4/240");
  ASSERT_NE(m.stageSelect.setter->cursorTrans, nullptr);
  EXPECT_EQ(m.stageSelect.setter->cursorTrans->gameObject().parent(), &m.stageSelect.buttons[2]->gameObject());
  EXPECT_EQ(m.stageSelect.setter->stageStarCountList[0], 3);
  EXPECT_EQ(m.stageSelect.setter->stageStarCountList[1], 1);
  EXPECT_EQ(m.stageSelect.setter->stageStarCountList[2], -1);

  // Play starts the stored cursor's stage.
  ASSERT_TRUE(game.press("BtnPlay"));
  game.stepSeconds(0.4);
  EXPECT_EQ(game.game().inGame.upperUI_Text->text(), "STAGE 3");
}

TEST(StoredProgress, TheThirdStagesCaptionBobsOnThroughAFailsRetryAndRestartsAfterAClear) {
  headless::GameHarnessOptions o;
  o.stages = {oneShot(8), oneShot(9), missedShot(2)};
  headless::GameHarness game(o);
  storeProgress(game.prefs());
  game.skipSplash();
  ASSERT_TRUE(game.press("BtnPlay"));
  game.stepSeconds(0.4);
  eng::GameObject& caption = *game.game().inGame.tutorials.tutorialText_Bounce;
  ASSERT_TRUE(caption.activeInHierarchy());
  auto y = [&] { return caption.transform().localPosition().y; };
  EXPECT_NEAR(caption.transform().localPosition().x, 4.12f, 1e-4f);

  // Fail and retry: the caption is never hidden, so its loop runs on without a restart.
  ASSERT_FALSE(game.throwAt(kStraightUp).empty());
  ASSERT_TRUE(game.game().inGame.failUI->gameObject().activeInHierarchy());
  game.stepSeconds(0.2);
  float before = y();
  ASSERT_TRUE(game.press("RETRY"));
  EXPECT_TRUE(caption.activeInHierarchy());
  EXPECT_NE(y(), 4.5f);
  EXPECT_NEAR(y(), before, 0.02f);  // two frames on from where it was

  // A clear hides it; the clear screen's retry shows it again from the top.
  game.stepSeconds(0.4);
  ASSERT_TRUE(game.press("BtnSkip"));
  EXPECT_FALSE(caption.activeSelf());
  game.stepSeconds(1.5);
  ASSERT_TRUE(game.press(game.game().clear.btnRetry));
  ASSERT_TRUE(game.stepUntil([&] { return caption.activeInHierarchy(); }, 1));
  EXPECT_NEAR(y(), 4.5f, 0.01f);

  // Left for the menu from the fail screen, the caption goes too: it must not turn up on the
  // next stage played.
  game.stepSeconds(0.2);
  ASSERT_FALSE(game.throwAt(kStraightUp).empty());
  ASSERT_TRUE(game.press(game.game().inGame.btnHomeAtFail));
  game.stepSeconds(0.4);
  EXPECT_FALSE(caption.activeSelf());
}

}  // namespace
