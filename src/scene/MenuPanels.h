// MenuPanels: the menu canvas's four panels, built under the canvas object the caller gives:
// home (play, stage select, settings and skin buttons, star total, coins, blinking title),
// settings (sound and haptic switches), stage select (five chapter blocks of 16 stage buttons
// in a scroll view, header, cursor marker) and skin (the coin count, a card per skin that wears
// or buys it, the confirm card of a purchase). Home is in place; the
// other three are away and inactive, as the menu starts. The caller wires the navigation
// buttons to the screen flow; the switches, stage buttons and skin cards wire themselves.
//
// Order the caller must keep: the object "UIFlowManager" exists when the stage buttons awake
// (build both in one World::Batch), and UserData / StageList get the references below before
// their starts run.
#pragma once
#include <vector>

#include "platform/engine/World.h"
#include "scene/Skins.h"

namespace eng {
class Button;
class GameObject;
class Image;
class PrefStore;
class RectTransform;
class ScrollView;
class Text;
}  // namespace eng
class DailyEntry;
class MainMenu;
class SettingPannel;
class StageSellectPanelSetter;
class StageScrollView;
class BtnStageSellect;
class SkinShop;

namespace scene {

struct MenuPanelOptions {
  eng::PrefStore* prefs = nullptr;  // where the switches are stored; required
  int chapterCount = 5;             // blocks of 16 stage buttons
  std::vector<Skin> skins;          // the skin cards, in order; empty: the panel has none
};

struct HomePanel {
  eng::RectTransform* trans = nullptr;  // UIFlowManager::homeTrans; the object "CanvasHome"
  MainMenu* mainMenu = nullptr;
  eng::Button* btnPlay = nullptr;         // NaviHomeToInGame
  eng::Button* btnStageSelect = nullptr;  // NaviHomeToStageSelect
  eng::Button* btnSetting = nullptr;      // NaviHomeToSetting
  eng::Button* btnSkin = nullptr;         // NaviHomeToSkin
  eng::Text* coinText = nullptr;          // UserData::coinText
  eng::Text* totalStarText = nullptr;
  eng::Image* ballFace = nullptr;         // the throw motif's ball wears the skin in use
  // The daily stage: its button (DailyEntry::OnClick), the earlier-day arrow and its texts.
  DailyEntry* daily = nullptr;
  eng::Button* btnDaily = nullptr;
  eng::Button* btnDailyEarlier = nullptr;
};

struct SettingPanel {
  eng::RectTransform* trans = nullptr;  // UIFlowManager::settingTrans
  SettingPannel* settingPannel = nullptr;  // UserData::settingPannel
  eng::Button* btnClose = nullptr;         // NaviSettingToHome
  eng::Button* btnSound = nullptr;         // wired to OnClickSoundToggle here
  eng::Button* btnHaptic = nullptr;        // wired to OnClickHapticToggle here
  eng::Button* btnGlyph = nullptr;         // wired to OnClickGlyphToggle here
  eng::Button* btnLanguage = nullptr;      // wired to OnClickLanguage here
};

struct StageSelectPanel {
  eng::RectTransform* trans = nullptr;        // UIFlowManager::stageSelectTrans
  StageSellectPanelSetter* setter = nullptr;  // StageList::stageSellect
  StageScrollView* scrollView = nullptr;
  eng::ScrollView* scroll = nullptr;
  eng::Button* btnBack = nullptr;             // NaviStageSelectToHome
  std::vector<BtnStageSellect*> buttons;      // in stage order
  eng::Text* headerStageText = nullptr;
  eng::Text* headerStarText = nullptr;
};

struct SkinPanel {
  eng::RectTransform* trans = nullptr;  // UIFlowManager::skinTrans
  eng::Button* btnBack = nullptr;       // NaviSkinToHome
  eng::Text* coinTextAtSkin = nullptr;  // UserData::coinTextAtSkin
  SkinShop* shop = nullptr;             // UserData::skinView; its userData is the caller's
  std::vector<eng::Button*> cards;      // by skin, wired to the shop here
  eng::GameObject* confirmCard = nullptr;
  eng::Button* btnBuy = nullptr;
  eng::Button* btnCancel = nullptr;
};

struct MenuPanels {
  HomePanel home;
  SettingPanel setting;
  StageSelectPanel stageSelect;
  SkinPanel skin;
};

// Builds the panels as children of menuCanvas (an object with an eng::Canvas), in drawing
// order home, stage select, skin, settings (settings comes down over home).
MenuPanels buildMenuPanels(eng::World& world, eng::GameObject& menuCanvas, const MenuPanelOptions& options);

}  // namespace scene
