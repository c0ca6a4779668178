// Headless screenshots of the menu panels on the reference screen and on a tall phone, written
// under the screenshot folder for a look (LUMEN_SHOTS, default ./screenshots).
#include <gtest/gtest.h>

#include "MenuPanelsFixture.h"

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
