// The real start-up: the logo scene for three seconds, then the game scene on its home screen.
#include <gtest/gtest.h>

#include "app/headless/GameHarness.h"
#include "platform/ui/RectTransform.h"

namespace {

TEST(GameStartup, AFreshStartShowsTheHomeScreenAfterTheLogo) {
  headless::GameHarness game;  // opens on the logo
  eng::World& world = game.world();
  game.step(1);
  EXPECT_EQ(world.activeScene(), "Startup");
  EXPECT_TRUE(game.shown("Logo"));
  eng::GameObject* promotion = world.Find("CrossPromotion");
  ASSERT_NE(promotion, nullptr);

  ASSERT_TRUE(game.stepUntil([&] { return world.time().time >= 2.97; }));
  EXPECT_FALSE(game.gameShown());
  EXPECT_EQ(world.activeScene(), "Startup");
  EXPECT_FALSE(game.shown("CanvasHome"));

  ASSERT_TRUE(game.stepUntil([&] { return game.gameShown(); }, 0.2));
  EXPECT_LE(world.time().time, 3.05);
  game.step(2);
  EXPECT_EQ(world.activeScene(), "Game");
  EXPECT_FALSE(game.shown("Logo"));
  EXPECT_TRUE(game.shown("CanvasHome"));
  EXPECT_FLOAT_EQ(game.game().menu.home.trans->anchoredY(), 0);
  EXPECT_FALSE(game.shown("CanvasInGame"));
  EXPECT_NE(game.button("PLAY"), nullptr);
  EXPECT_EQ(game.textOf("TotalStar"), "0/240");
  // The promotion started under the logo carries on: kept, not built twice.
  EXPECT_EQ(world.Find("CrossPromotion"), promotion);
  int promotions = 0;
  for (const auto& root : world.roots()) promotions += root->name() == "CrossPromotion" ? 1 : 0;
  EXPECT_EQ(promotions, 1);
}

}  // namespace
