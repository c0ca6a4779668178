// Screenshots of every screen a player meets (home, stage select, a stage being aimed, the
// clear screen, the fail screen) on the reference 9:16 screen and on a tall phone, written as
// PNG files under screenshots/ in the test folder, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FlowStages.h"
#include "app/headless/GameHarness.h"
#include "platform/render/SoftwareRenderer.h"
#include "scene/GameScene.h"

namespace {

struct Phone {
  const char* name;
  int w, h;
};

void shoot(headless::GameHarness& game, const std::filesystem::path& dir, const char* name) {
  std::filesystem::path file = dir / (std::string(name) + ".png");
  ASSERT_TRUE(game.screenshot(file)) << file;
  EXPECT_GT(std::filesystem::file_size(file), 10000u) << file;  // not a blank frame
}

TEST(Screenshots, EveryScreenOnBothPhones) {
  for (Phone phone : {Phone{"1242x2208", 1242, 2208}, Phone{"1080x2340", 1080, 2340}}) {
    SCOPED_TRACE(phone.name);
    std::filesystem::path dir = std::filesystem::path("screenshots") / phone.name;
    headless::GameHarnessOptions o;
    o.width = phone.w;
    o.height = phone.h;
    headless::GameHarness game(o);
    game.stepSeconds(1.5);
    shoot(game, dir, "0-logo");
    game.skipSplash();
    shoot(game, dir, "1-home");

    ASSERT_TRUE(game.press("BtnStageSelect"));
    game.stepSeconds(0.4);
    shoot(game, dir, "2-stage-select");
    ASSERT_TRUE(game.press("BtnBack"));
    game.stepSeconds(0.4);

    ASSERT_TRUE(game.press("BtnPlay"));
    game.stepSeconds(0.9);
    shoot(game, dir, "3-stage-one");
    eng::Vec2 ball = game.slotBall();
    game.fingerDown(ball);
    game.step(2);
    game.fingerMove(ball + eng::Vec2{2.2f, 5.0f});
    game.step(3);
    shoot(game, dir, "4-aiming");
    game.fingerUp(ball + eng::Vec2{2.2f, 5.0f});
    game.step(1);
  }
}

// The skin panel before and after a purchase, the purchase's confirm card, a refused card, and
// the first stage played with the bought skin, on both phones and the tablet.
TEST(Screenshots, SkinShopOnEveryShape) {
  for (Phone phone : {Phone{"1242x2208", 1242, 2208}, Phone{"1080x2340", 1080, 2340}, Phone{"1536x2048", 1536, 2048}}) {
    SCOPED_TRACE(phone.name);
    std::filesystem::path dir = std::filesystem::path("screenshots") / phone.name;
    headless::GameHarnessOptions o;
    o.width = phone.w;
    o.height = phone.h;
    headless::GameHarness game(o);
    game.prefs().setInt("COIN", 1250);
    game.prefs().setInt("SKINOWNED", 1 | 1 << 1);
    game.prefs().setBool("ISFIRSTLAUNCH", false);
    game.skipSplash();
    ASSERT_TRUE(game.press("BtnSkin"));
    game.stepSeconds(0.4);
    shoot(game, dir, "7-skins");
    ASSERT_TRUE(game.press("Skin4"));
    game.stepSeconds(0.4);
    shoot(game, dir, "8-skin-confirm");
    ASSERT_TRUE(game.press("BUY"));
    game.stepSeconds(0.4);
    shoot(game, dir, "9-skins-bought");
    ASSERT_TRUE(game.press("Skin8"));
    game.step(8);  // mid-shake
    shoot(game, dir, "10-skin-refused");
    ASSERT_TRUE(game.press("BtnBack"));
    game.stepSeconds(0.4);
    shoot(game, dir, "11-home-skin");
    ASSERT_TRUE(game.press("BtnPlay"));
    game.stepSeconds(0.9);
    shoot(game, dir, "12-stage-one-skin");
    eng::Vec2 ball = game.slotBall();
    game.fingerDown(ball);
    game.step(2);
    game.fingerMove(ball + eng::Vec2{2.2f, 5.0f});
    game.step(3);
    game.fingerUp(ball + eng::Vec2{2.2f, 5.0f});
    game.step(14);
    shoot(game, dir, "13-flight-skin");
  }
}

// The clear screen of a three-star first clear, and the fail screen, on stages of their own.
TEST(Screenshots, ClearAndFailScreensOnBothPhones) {
  for (Phone phone : {Phone{"1242x2208", 1242, 2208}, Phone{"1080x2340", 1080, 2340}}) {
    SCOPED_TRACE(phone.name);
    std::filesystem::path dir = std::filesystem::path("screenshots") / phone.name;
    headless::GameHarnessOptions o;
    o.width = phone.w;
    o.height = phone.h;
    o.startup = false;
    o.stages = {flow_test::oneShot(8), flow_test::missedShot(1)};
    headless::GameHarness game(o);
    game.skipSplash();
    ASSERT_TRUE(game.press("BtnPlay"));
    game.stepSeconds(0.5);
    ASSERT_FALSE(game.throwAt(flow_test::kStraightUp).empty());
    game.stepSeconds(1.6);
    shoot(game, dir, "5-clear");

    ASSERT_TRUE(game.press(game.game().clear.btnNext));
    game.stepSeconds(0.5);
    ASSERT_FALSE(game.throwAt(flow_test::kStraightUp).empty());
    game.stepSeconds(0.5);
    shoot(game, dir, "6-fail");
  }
}

}  // namespace
