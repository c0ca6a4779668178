// Screenshots of every screen a player meets (home, stage select, the how-to panel, a stage
// being aimed, the clear screen, the fail screen) on the reference 9:16 screen, a tall phone
// and a 3:4 tablet, written as PNG files under screenshots/ in the test folder, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FlowStages.h"
#include "app/headless/GameHarness.h"
#include "platform/render/SoftwareRenderer.h"
#include "scene/GameScene.h"
#include "screens/UIFlowManager.h"

namespace {

struct Phone {
  const char* name;
  int w, h;
};
const Phone kPhones[] = {{"1242x2208", 1242, 2208}, {"1080x2340", 1080, 2340}, {"1536x2048", 1536, 2048}};

headless::GameHarnessOptions shapeOf(const Phone& phone) {
  headless::GameHarnessOptions o;
  o.width = phone.w;
  o.height = phone.h;
  return o;
}

void shoot(headless::GameHarness& game, const std::filesystem::path& dir, const char* name) {
  std::filesystem::path file = dir / (std::string(name) + ".png");
  ASSERT_TRUE(game.screenshot(file)) << file;
  EXPECT_GT(std::filesystem::file_size(file), 10000u) << file;  // not a blank frame
}

// A finger on the slot ball, dragged up and to the right and held there; returns where it is.
eng::Vec2 aimUpRight(headless::GameHarness& game) {
  const eng::Vec2 at = game.slotBall() + eng::Vec2{2.2f, 5.0f};
  game.fingerDown(game.slotBall());
  game.step(2);
  game.fingerMove(at);
  game.step(3);
  return at;
}

TEST(Screenshots, EveryScreenOnEveryShape) {
  for (Phone phone : kPhones) {
    SCOPED_TRACE(phone.name);
    std::filesystem::path dir = std::filesystem::path("screenshots") / phone.name;
    headless::GameHarness game(shapeOf(phone));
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
    shoot(game, dir, "3-how-to-play");
    ASSERT_TRUE(game.press("GOT IT"));
    game.stepSeconds(0.9);
    shoot(game, dir, "3-stage-one");
    eng::Vec2 at = aimUpRight(game);
    shoot(game, dir, "4-aiming");
    game.fingerUp(at);
    game.step(1);
  }
}

// The skin panel before and after a purchase, the purchase's confirm card, a refused card, and
// the first stage played with the bought skin, on both phones and the tablet.
TEST(Screenshots, SkinShopOnEveryShape) {
  for (Phone phone : kPhones) {
    SCOPED_TRACE(phone.name);
    std::filesystem::path dir = std::filesystem::path("screenshots") / phone.name;
    headless::GameHarness game(shapeOf(phone));
    game.prefs().setInt("COIN", 1250);
    game.prefs().setInt("SKINOWNED", 1 | 1 << 1);
    game.prefs().setBool("ISFIRSTLAUNCH", false);
    game.prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
    game.skipSplash();
    // Each step: a tap, then a settle of that many seconds, then the picture.
    const struct {
      const char* tap;
      double settle;
      const char* shot;
    } steps[] = {
        {"BtnSkin", 0.4, "7-skins"},          {"Skin4", 0.4, "8-skin-confirm"}, {"BUY", 0.4, "9-skins-bought"},
        {"Skin8", 0.13, "10-skin-refused"},  // mid-shake
        {"BtnBack", 0.4, "11-home-skin"},     {"BtnPlay", 0.9, "12-stage-one-skin"},
    };
    for (const auto& step : steps) {
      ASSERT_TRUE(game.press(step.tap)) << step.tap;
      game.stepSeconds(step.settle);
      shoot(game, dir, step.shot);
    }
    game.fingerUp(aimUpRight(game));
    game.step(14);
    shoot(game, dir, "13-flight-skin");
  }
}

// A trail skin in flight: the glints trail in the ball's own colour; the colour glyphs on, to
// see them over the skin.
TEST(Screenshots, TrailSkinInFlightOnBothPhones) {
  for (Phone phone : {Phone{"1242x2208", 1242, 2208}, Phone{"1080x2340", 1080, 2340}}) {
    SCOPED_TRACE(phone.name);
    headless::GameHarness game(shapeOf(phone));
    game.prefs().setInt("SKINOWNED", 1 | 1 << 8);
    game.prefs().setInt("SKININUSE", 8);
    game.prefs().setBool("COLORGLYPH", true);
    game.prefs().setBool("ISFIRSTLAUNCH", false);
    game.skipSplash();
    ASSERT_TRUE(game.press("BtnPlay"));
    game.stepSeconds(0.9);
    game.fingerUp(aimUpRight(game));
    game.step(20);
    shoot(game, std::filesystem::path("screenshots") / phone.name, "14-flight-trail-skin");
  }
}

// The clear screen of a three-star first clear, and the fail screen, on stages of their own.
TEST(Screenshots, ClearAndFailScreensOnEveryShape) {
  for (Phone phone : kPhones) {
    SCOPED_TRACE(phone.name);
    std::filesystem::path dir = std::filesystem::path("screenshots") / phone.name;
    headless::GameHarnessOptions o = shapeOf(phone);
    o.startup = false;
    o.stages = {flow_test::oneShot(8), flow_test::missedShot(1)};
    headless::GameHarness game(o);
    game.prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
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
