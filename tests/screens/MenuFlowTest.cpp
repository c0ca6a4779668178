// The menu end to end: panel slides, the clear screen's shortcuts into the menu, the stage
// select after a few clears, and the settings switches across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FlowStages.h"
#include "feedback/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/input/FingerInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/UserData.h"
#include "screens/BtnStageSellect.h"
#include "screens/ClearUI.h"
#include "screens/SettingPannel.h"
#include "screens/StageSellectPanelSetter.h"

namespace {

using flow_test::GameFlow;
using flow_test::kStraightUp;
using flow_test::oneShot;

// Null counts as not active. Looking at the whole hierarchy means that a panel under a hidden
// parent is hidden too, even if its own flag is on.
bool active(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool active(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

class Menu : public GameFlow {
 protected:
  const scene::MenuPanels& m() { return g().menu; }
  float y(const eng::RectTransform* r) { return r->anchoredY(); }
  // The total since the current game was started, so tests that press several buttons take a
  // reading first and compare.
  size_t pulses() { return game->haptics().pulses.size(); }
  // Finds the button clip only while the mixer is still playing it, so ask right after the press.
  bool buttonSoundPlaying() {
    auto playing = game->world().system<eng::Audio>()->mixer().playing();
    return std::find(playing.begin(), playing.end(), g().services.sound->soundBtn) != playing.end();
  }
};

TEST_F(Menu, PanelsSlideAndHideAsTheyLeave) {
  start({oneShot(8)});
  const auto& home = m().home.trans;
  const auto& select = m().stageSelect.trans;
  size_t before = pulses();
  press("BtnStageSelect");
  EXPECT_EQ(pulses(), before + 1);  // button feedback
  seconds(0.1);
  // The slide covers 2208 units in 0.2 s, so 0.1 s gives about 1104. The wide bounds leave room
  // for a few steps either way.
  EXPECT_GT(y(home), 500);  // linear: half way
  EXPECT_LT(y(home), 1700);
  EXPECT_TRUE(active(home));
  // 0.25 s in all is just past the end of the slide; only then is the leaving panel switched off.
  seconds(0.15);
  EXPECT_FLOAT_EQ(y(home), 2208);
  EXPECT_FALSE(active(home));
  EXPECT_FLOAT_EQ(y(select), 0);
  EXPECT_TRUE(active(select));

  press(m().stageSelect.btnBack);
  seconds(0.25);
  EXPECT_FLOAT_EQ(y(home), 0);
  EXPECT_TRUE(active(home));
  // Home waits above the screen at 2208 and the stage select below it at -2208, so the two move
  // the same way when they change places.
  EXPECT_FLOAT_EQ(y(select), -2208);
  EXPECT_FALSE(active(select));

  // Settings come down over home and go back up; home never moves.
  press("BtnSetting");
  seconds(0.25);
  EXPECT_FLOAT_EQ(y(m().setting.trans), 0);
  EXPECT_TRUE(active(home));
  EXPECT_FLOAT_EQ(y(home), 0);
  press(m().setting.btnClose);
  seconds(0.25);
  EXPECT_FLOAT_EQ(y(m().setting.trans), 2208);
  EXPECT_FALSE(active(m().setting.trans));
  EXPECT_TRUE(active(home));
  EXPECT_FLOAT_EQ(y(home), 0);
}

TEST_F(Menu, ClearScreenShortcutsEndOnTheStageSelectAndSkinPanels) {
  start({oneShot(8), oneShot(9)});
  // Play from the home panel; the clear screen's stage select button ends on the stage select.
  press("BtnPlay");
  seconds(0.4);
  // Skipping clears the stage without a throw; the 1.5 s that follow give the clear screen time to
  // come up.
  press("BtnSkip");
  seconds(1.5);
  size_t before = pulses();
  press(g().clear.btnStageSelect);
  // Both pulses are counted before any time runs, so the shortcut makes its moves within the one
  // press instead of waiting for the first slide to end.
  EXPECT_EQ(pulses(), before + 2);  // two moves, two feedbacks
  seconds(0.4);
  EXPECT_TRUE(active(m().stageSelect.trans));
  EXPECT_FLOAT_EQ(y(m().stageSelect.trans), 0);
  EXPECT_FALSE(active(m().home.trans));
  EXPECT_FALSE(active(g().clear.root));

  // Play from the stage select; the skin button still ends on the skin panel, with both the
  // home and the stage select panels away and hidden.
  press("Stage1");
  seconds(0.4);
  press("BtnSkip");
  seconds(1.5);
  before = pulses();
  press(g().clear.btnSkin);
  // One pulse more than the stage select shortcut gave after playing from home.
  EXPECT_EQ(pulses(), before + 3);
  seconds(0.4);
  EXPECT_TRUE(active(m().skin.trans));
  EXPECT_FLOAT_EQ(y(m().skin.trans), 0);
  EXPECT_FALSE(active(m().home.trans));
  EXPECT_FLOAT_EQ(y(m().home.trans), 2208);
  EXPECT_FALSE(active(m().stageSelect.trans));
  EXPECT_FLOAT_EQ(y(m().stageSelect.trans), -2208);
}

TEST_F(Menu, StageSelectAfterTwoClears) {
  start({oneShot(8), oneShot(9), oneShot(10), oneShot(11)});
  press("BtnPlay");
  seconds(0.4);
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());  // three stars
  seconds(1.5);
  press(g().clear.btnNext);
  seconds(0.4);
  press("BtnSkip");  // one star
  seconds(1.5);
  press(g().clear.btnStageSelect);
  seconds(0.4);
  ASSERT_TRUE(active(m().stageSelect.trans));

  const auto& buttons = m().stageSelect.buttons;
  // There is a button for each of the 80 stages of the menu, although this game was started with
  // only four.
  ASSERT_EQ(buttons.size(), 80u);
  // A star counts when its slot is on and the slot's first child, the filled star, is on as well.
  // An empty slot alone adds nothing.
  auto filled = [](const BtnStageSellect& b) {
    int n = 0;
    for (eng::GameObject* slot : {b.star0, b.star1, b.star2})
      n += slot->activeSelf() && slot->children().front()->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(filled(*buttons[0]), 3);
  EXPECT_EQ(filled(*buttons[1]), 1);
  // The first stage not yet cleared is open but has no stars, and the cursor is parented to its
  // button.
  EXPECT_TRUE(buttons[2]->thisBtn->interactable());
  EXPECT_EQ(filled(*buttons[2]), 0);
  const eng::RectTransform* cursor = m().stageSelect.setter->cursorTrans;
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->gameObject().parent(), &buttons[2]->gameObject());
  // Index 3 is stage 4. It is among the stages given to start, yet stays locked because stage 3
  // has not been cleared.
  for (size_t i = 3; i < buttons.size(); ++i) EXPECT_FALSE(buttons[i]->thisBtn->interactable()) << "stage " << i + 1;
  // Three stars plus one make 4, out of 80 stages times 3 stars.
  EXPECT_EQ(m().home.totalStarText->text(), "4/240");

  // A locked stage does not react.
  press("Stage5");
  seconds(0.5);
  EXPECT_TRUE(active(m().stageSelect.trans));
  EXPECT_FALSE(active(g().inGame.playCanvas));

  // Scrolling to the second chapter retitles the header.
  EXPECT_EQ(m().stageSelect.headerStageText->text(), "1 - 16");
  eng::Vec2 at = game->screenCentreOf(m().stageSelect.scroll->gameObject());
  auto* input = game->world().system<eng::FingerInput>();
  bool second = false;
  // How far one drag scrolls is not fixed here, so up to six are made, stopping as soon as the
  // header changes.
  for (int drag = 0; drag < 6 && !second; ++drag) {
    input->pointerDown(9, at);
    game->step(1);
    for (int i = 1; i <= 20; ++i) {
      // Each position is measured from the start of the drag, not from the last move: step 1 is 20
      // up and step 20 is 400 up, where the finger is then lifted.
      input->pointerMove(9, at + eng::Vec2{0, 20.0f * i});
      game->step(1);
    }
    input->pointerUp(9, at + eng::Vec2{0, 400});
    // The list may glide on after the release, so the header is read at every step; looking only
    // at the end could miss the second chapter if the list ran past it.
    for (int i = 0; i < 60 && !second; ++i) {
      game->step(1);
      second = m().stageSelect.headerStageText->text() == "17 - 32";
    }
  }
  ASSERT_TRUE(second);
  // The chapter has 16 stages with 3 stars each, 48 in all, and neither cleared stage is in it.
  EXPECT_EQ(m().stageSelect.headerStarText->text(), "0/48");
}

TEST_F(Menu, SettingsSwitchesPersistAcrossARestartAndGateSoundAndHaptics) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("lumenshot-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  // Starts from an empty folder, because the first run expects both switches at their default of
  // on.
  std::filesystem::remove_all(dir);
  headless::GameHarnessOptions o;
  // Every start below is given these same options, and the shared folder is what carries the
  // switches from one run to the next.
  o.dataDir = dir;

  start({oneShot(8)}, o);
  EXPECT_TRUE(UserData::isOnSound);
  EXPECT_TRUE(UserData::isOnHaptic);
  press("BtnSetting");
  seconds(0.3);
  press(m().setting.btnSound);
  EXPECT_FALSE(UserData::isOnSound);
  press(m().setting.btnHaptic);
  EXPECT_FALSE(UserData::isOnHaptic);
  seconds(0.3);
  // Nothing is flushed by hand, so the game itself must have saved both switches by the time it is
  // gone.
  game.reset();  // quit

  start({oneShot(8)}, o);
  EXPECT_FALSE(UserData::isOnSound);
  EXPECT_FALSE(UserData::isOnHaptic);
  // Checked without running any time or opening the panel: the knobs must already stand at the off
  // end.
  EXPECT_FLOAT_EQ(m().setting.settingPannel->soundToggle->anchoredPosition().x, SettingPannel::kOffX);
  EXPECT_FLOAT_EQ(m().setting.settingPannel->hapticToggle->anchoredPosition().x, SettingPannel::kOffX);
  press("BtnPlay");
  // The new game counts from zero, so this shows that the press on play gave no pulse.
  EXPECT_EQ(pulses(), 0u);
  EXPECT_FALSE(buttonSoundPlaying());
  seconds(0.4);
  press("BtnHomeInGame");
  seconds(0.5);

  // Sound back on: the switch's own request is heard, and felt not at all.
  press("BtnSetting");
  seconds(0.3);
  press(m().setting.btnSound);
  EXPECT_TRUE(UserData::isOnSound);
  EXPECT_TRUE(buttonSoundPlaying());
  // Haptics are still off, so the whole second run, with its many presses, leaves the count at
  // zero.
  EXPECT_EQ(pulses(), 0u);
  game.reset();

  start({oneShot(8)}, o);
  // The two switches now differ, which shows that each is stored on its own.
  EXPECT_TRUE(UserData::isOnSound);
  EXPECT_FALSE(UserData::isOnHaptic);
  // The game is ended first so that it is no longer using the folder when it is deleted.
  game.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
