// ClearScreen: the clear screen's layout, built under the canvas object the caller gives (over
// the board and the in-game canvas): backdrop, swinging spotlights, grade stars over their empty
// slots, grade caption, particles, and the group that rises with the coins and the buttons.
// The screen's object starts inactive; the judge shows it. The caller wires the buttons to the
// screen flow.
#pragma once

#include "platform/engine/World.h"

namespace eng {
class Button;
class GameObject;
class Haptics;
}  // namespace eng
class ClearUI;
class StageLoader;

namespace scene {

struct ClearScreenOptions {
  eng::GameObject* inputManager = nullptr;  // ClearUI::inputManager
  StageLoader* loader = nullptr;            // ClearUI::loader
  eng::Haptics* haptics = nullptr;          // the stars' pulses; none: no pulse
};

struct ClearScreen {
  eng::GameObject* root = nullptr;  // the clear screen's object, inactive; carries ClearUI
  ClearUI* clearUI = nullptr;       // StageSetter::clearUI, UIFlowManager::clearUI
  eng::Button* btnNext = nullptr;         // OnClickNextAtClear
  eng::Button* btnRetry = nullptr;        // OnClickRetryAtClear
  eng::Button* btnHome = nullptr;         // NaviClearToHome
  eng::Button* btnStageSelect = nullptr;  // NaviClearToStageSelect
  eng::Button* btnSkin = nullptr;         // NaviClearToSkin
};

ClearScreen buildClearScreen(eng::World& world, eng::GameObject& parent, const ClearScreenOptions& options);

}  // namespace scene
