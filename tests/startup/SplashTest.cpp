// The start-up scene: the logo fades in, stays, fades out, and only then does the game scene,
// loaded held back in the meantime, replace the start-up scene; marked objects survive it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "startup/AsyncSceneTransfer.h"
#include "startup/DonDestroyObj.h"
#include "startup/VornelSplash.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class Startup : public ::testing::Test {
 protected:
  // The Tweens system and both scene builders are in place before LoadSceneNow, whose Startup
  // builder also fills image for alpha().
  Startup() {
    world.AddSystem(std::make_unique<eng::Tweens>(world));
    world.RegisterScene("Startup", [this](eng::World& w) {
      auto& transfer = w.CreateObject("SceneTransfer");
      transfer.AddComponent<AsyncSceneTransfer>().sceneName = "Game";
      auto& canvas = w.CreateObject("CanvasLogo");
      canvas.AddComponent<eng::Canvas>();
      auto& logo = w.CreateObject("Logo", &canvas);
      logo.AddComponent<eng::RectTransform>();
      image = &logo.AddComponent<eng::Image>();
      image->setColor(eng::Color::bytes(255, 200, 80));
      logo.AddComponent<VornelSplash>();
      w.CreateObject("Keeper").AddComponent<DonDestroyObj>();
    });
    world.RegisterScene("Game", [this](eng::World& w) {
      // Lets the tests tell a held-back load from one that built the scene early or twice.
      ++gameBuilds;
      w.CreateObject("GameRoot");
    });
    world.LoadSceneNow("Startup");
  }

  bool gameShown() const { return world.activeScene() == "Game"; }
  // Valid only while the start-up scene is up: the logo and its Image go with that scene.
  float alpha() const { return image->color().a; }
  void seconds(double s) { driver.stepSeconds(s); }

  eng::World world;
  // Must stay below world, since members are initialised in order and the driver takes a reference
  // to it.
  eng::FrameDriver driver{world, kFrame};
  eng::Image* image = nullptr;
  int gameBuilds = 0;
};

TEST_F(Startup, LogoFadesInStaysAndFadesOutBeforeTheGameSceneShows) {
  driver.step(1);
  EXPECT_NEAR(alpha(), 0, 0.05f);
  EXPECT_FLOAT_EQ(image->color().r, 1.0f);  // only the alpha moves
  seconds(0.5);
  EXPECT_GT(alpha(), 0.5f);  // ease-out
  EXPECT_LT(alpha(), 1.0f);
  seconds(1.0);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  // About 2.5 s in, the fade-out is past halfway while the game scene is still unbuilt.
  seconds(1.0);
  EXPECT_LT(alpha(), 0.5f);
  EXPECT_FALSE(gameShown());
  EXPECT_EQ(gameBuilds, 0);
}

TEST_F(Startup, TheGameSceneReplacesTheStartUpSceneWhenTheFadeOutEnds) {
  // Not a frame before 3 s of game time.
  ASSERT_TRUE(driver.stepUntil([&] { return world.time().time >= 2.98; }));
  // The wait ends on frame 179, at about 2.983 s, the last frame before the 3 s mark.
  EXPECT_FALSE(gameShown());
  EXPECT_NE(world.Find("SceneTransfer"), nullptr);

  ASSERT_TRUE(driver.stepUntil([&] { return gameShown(); }, 10));
  // The margin of two and a half frames is about 0.042 s, enough for the swap to land up to two
  // frames after 3 s.
  EXPECT_LE(world.time().time, 3.0 + 2.5 * kFrame);
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_NE(world.Find("GameRoot"), nullptr);
  EXPECT_EQ(world.Find("SceneTransfer"), nullptr);
  EXPECT_EQ(world.Find("Logo"), nullptr);
  EXPECT_NE(world.Find("Keeper"), nullptr);  // marked to survive
  // Ten further frames would expose a second build of the game scene.
  driver.step(10);
  EXPECT_EQ(gameBuilds, 1);
}

TEST_F(Startup, TransferBeforeTheLoadBeganIsLoggedNotFatal) {
  // Built outside a world, so no scene load was ever started for it.
  AsyncSceneTransfer lone;
  EXPECT_NO_THROW(lone.Transfer());
}

}  // namespace
