// The menu canvas's panels built in a MenusScene, with an in-memory preference store, and the
// moves the screen flow makes to show one panel.
#pragma once
#include <memory>

#include "MenusFixture.h"
#include "platform/device/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scene/MenuPanels.h"
#include "screens/BtnStageSellect.h"
#include "screens/MainMenu.h"
#include "screens/SettingPannel.h"
#include "screens/StageScrollView.h"
#include "screens/StageSellectPanelSetter.h"

namespace menus_test {

struct PanelsScene : MenusScene {
  explicit PanelsScene(eng::PrefStore& store, int width = 1242, int height = 2208)
      : MenusScene(width, height), prefs(store) {
    world.Batch([&] {
      scene::MenuPanelOptions o;
      o.prefs = &prefs;
      o.skins = scene::buildSkins();
      menu = scene::buildMenuPanels(world, *canvas, o);
    });
    driver.step();
  }

  // Where the flow's slides leave the panels.
  void showOnly(eng::RectTransform* shown) {
    for (eng::RectTransform* p : {menu.home.trans, menu.setting.trans, menu.stageSelect.trans, menu.skin.trans}) {
      const bool on = p == shown || (shown == menu.setting.trans && p == menu.home.trans);
      p->setAnchoredY(on ? 0 : (p == menu.home.trans || p == menu.setting.trans ? 2208.0f : -2208.0f));
      p->gameObject().SetActive(on);
    }
    driver.step();
  }

  // What the catalogue hands over: grades per stage in order, the rest not cleared.
  void fill(std::initializer_list<int> grades, int cursor, bool first = true) {
    auto& list = menu.stageSelect.setter->stageStarCountList;
    std::fill(list.begin(), list.end(), -1);
    int i = 0;
    for (int g : grades) list[i++] = g;
    UserData::cursorStage = cursor;
    if (first) {
      menu.stageSelect.setter->SetData();
    } else {
      menu.stageSelect.setter->SetStageStarInfo();
    }
  }

  BtnStageSellect& stage(int oneBased) { return *menu.stageSelect.buttons.at(oneBased - 1); }
  SettingPannel& settings() { return *menu.setting.settingPannel; }

  eng::PrefStore& prefs;
  scene::MenuPanels menu;
};

// A test with its own in-memory store.
class PanelsWorld : public ::testing::Test {
 protected:
  PanelsWorld() : PanelsWorld(1242, 2208) {}
  PanelsWorld(int w, int h) : s(store, w, h) {}
  eng::PrefStore store{""};
  PanelsScene s;
};

}  // namespace menus_test
