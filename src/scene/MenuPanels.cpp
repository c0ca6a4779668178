#include "scene/MenuPanels.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "screens/BtnStageSellect.h"
#include "screens/MainMenu.h"
#include "screens/SettingPannel.h"
#include "screens/StageScrollView.h"
#include "screens/StageSellectPanelSetter.h"

namespace scene {

MenuPanels buildMenuPanels(eng::World& world, eng::GameObject& menuCanvas, const MenuPanelOptions& options) {
  (void)options;
  MenuPanels out;
  eng::GameObject& home = world.CreateObject("CanvasHome", &menuCanvas);
  out.home.trans = &home.AddComponent<eng::RectTransform>();
  out.home.mainMenu = &home.AddComponent<MainMenu>();
  return out;
}

}  // namespace scene
