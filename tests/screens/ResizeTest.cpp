// A window resized after the game started: it fits itself again as if it had started at the
// new size (the camera's view, the narrow-screen board zoom, the in-game buttons, the stage
// list), so the walls and the ball queue stay in view.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/headless/GameHarness.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "scene/BoardGeometry.h"
#include "scene/GameScene.h"
#include "screens/InGameScaler.h"
#include "screens/UIFlowManager.h"

namespace {

struct Fit {
  float view;     // the camera's orthographic size
  float zoom;     // InGameScaler::scale
  float button;   // the in-game home button's scale
  float content;  // the stage list's scale
};

std::unique_ptr<headless::GameHarness> startAt(int w, int h) {
  headless::GameHarnessOptions o;
  o.width = w;
  o.height = h;
  o.startup = false;
  auto game = std::make_unique<headless::GameHarness>(o);
  game->prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
  game->skipSplash();
  // The stage list fits when first shown; then into play.
  EXPECT_TRUE(game->press("BtnStageSelect"));
  game->stepSeconds(0.4);
  EXPECT_TRUE(game->press("BtnBack"));
  game->stepSeconds(0.4);
  EXPECT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.5);
  return game;
}

Fit fitOf(headless::GameHarness& game) {
  scene::GameScene& g = game.game();
  return {g.board.camera->orthographicSize(), InGameScaler::scale, g.inGame.btnHome->transform().localScale().x,
          g.menu.stageSelect.scroll ? g.menu.stageSelect.scroll->content()->transform().localScale().x : 0};
}

void expectSame(const Fit& a, const Fit& b) {
  EXPECT_NEAR(a.view, b.view, 1e-3f);
  EXPECT_FLOAT_EQ(a.zoom, b.zoom);
  EXPECT_NEAR(a.button, b.button, 1e-4f);
  EXPECT_NEAR(a.content, b.content, 1e-4f);
}

TEST(Resize, AWindowResizedInPlayFitsItselfAsIfStartedAtTheNewSize) {
  const Fit wide = fitOf(*startAt(621, 1104));
  const Fit narrow = fitOf(*startAt(540, 1170));
  ASSERT_NE(wide.zoom, narrow.zoom);  // 540 x 1170 is narrower than 1:2: the board zooms out

  auto game = startAt(621, 1104);
  game->resize(540, 1170);
  game->step(2);
  expectSame(fitOf(*game), narrow);
  // Both side walls and the column of waiting balls are in view.
  const float halfWidth = fitOf(*game).view * 540.0f / 1170.0f;
  EXPECT_GT(halfWidth, board::kWallRightX + board::kWallThickness);
  ASSERT_TRUE(game->screenshot(std::filesystem::path("screenshots") / "resized" / "540x1170.png"));

  game->resize(621, 1104);
  game->step(2);
  expectSame(fitOf(*game), wide);
}

}  // namespace
