// Headless screenshots of the menu panels on the reference screen and on a tall phone, written
// under the screenshot folder for a look (LUMEN_SHOTS, default ./screenshots).
#include <gtest/gtest.h>

#include "MenuPanelsFixture.h"
#include "core/VaskUtil.h"
#include "scene/MenuKit.h"
#include "scene/Skins.h"

namespace {

class MenuShots : public menus_test::PanelsWorld, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  MenuShots() : PanelsWorld(GetParam().first, GetParam().second) {
    s.fill({3, 3, 2, 3, 1, 3, 0, 2, 3, 3, 3, 2, 3, 3, 3, 1, 3, 2, 3}, 19);
    s.menu.home.coinText->setText("450");
    s.menu.skin.coinTextAtSkin->setText("450");
    UserData::isOnSound = true;
    UserData::isOnHaptic = false;
    s.settings().SetSettingStatus();
  }
  std::string size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
};

TEST_P(MenuShots, Panels) {
  s.run(0.3);
  s.shoot("home_" + size());
  s.showOnly(s.menu.setting.trans);
  s.shoot("settings_" + size());
  s.showOnly(s.menu.stageSelect.trans);
  s.shoot("stageselect_" + size());
  auto* content = s.menu.stageSelect.scroll->content();
  content->setAnchoredY(1180 * content->transform().localScale().y);
  s.driver.step();
  EXPECT_EQ(s.menu.stageSelect.headerStageText->text(), "17 - 32");
  s.shoot("stageselect_chapter2_" + size());
  content->setAnchoredY(99999);
  s.driver.step();
  s.shoot("stageselect_end_" + size());
  s.showOnly(s.menu.skin.trans);
  s.shoot("skin_" + size());
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuShots, testing::Values(std::pair{1242, 2208}, std::pair{1080, 2340}));

}  // namespace

namespace {

// Every skin's face over every colour a ball plays as (and the neutral card ball), for a look:
// each face must leave its ball's colour plain to read.
TEST(SkinShots, EveryFaceOverEveryBallColour) {
  menus_test::MenusScene s;
  const std::vector<scene::Skin> skins = scene::buildSkins();
  const eng::Color colours[] = {VaskUtil::ReturnColor(ColorType::red), VaskUtil::ReturnColor(ColorType::yellow),
                                VaskUtil::ReturnColor(ColorType::blue), VaskUtil::ReturnColor(ColorType::nonColor),
                                VaskUtil::ReturnColor(ColorType::rainBow), eng::Color::bytes(190, 188, 208)};
  auto circle = eng::pictures::circle(192);
  s.world.Batch([&] {
    auto& back = scene::kit::fillImage(s.world, "Back", *s.canvas, nullptr, eng::Color::bytes(24, 30, 44));
    (void)back;
    for (size_t i = 0; i < skins.size(); ++i)
      for (size_t c = 0; c < std::size(colours); ++c) {
        const eng::Vec2 at{-500.0f + 200.0f * c, 880.0f - 220.0f * i};
        auto& ball = scene::kit::image(s.world, "Ball", *s.canvas, {at, {170, 170}}, circle, colours[c]);
        if (skins[i].look.face)
          scene::kit::image(s.world, "Face", ball.gameObject(), {{0, 0}, {170, 170}}, skins[i].look.face, eng::Color::white());
      }
  });
  s.run(0.1);
  s.shoot("skin_faces");
}

}  // namespace
