// GameScene: builds the whole game scene from code (the board, the services, the menu, the
// in-game canvas, the clear and fail screens, the tutorials, the masks and the background) and
// wires every reference between them. StartupScene.h builds the logo scene that hands over to
// it. Both are registered on a World by registerScenes; the front-end then loads "Startup".
//
// Start order, fixed by creation order (the engine starts components in the order they were
// created): the menu panels and the in-game canvas first, then the services, whose progress
// store starts before the catalogue, which then fills the stage select and the home total.
#pragma once
#include "stage/LaunchRequest.h"
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "scene/Board.h"
#include "scene/ClearScreen.h"
#include "scene/InGameLayout.h"
#include "scene/MenuPanels.h"
#include "scene/PromotionTiles.h"
#include "scene/Services.h"
#include "stage/DailyJob.h"
#include "stage/StageCode.h"
#include "stage/stageUserDataStruct.h"

namespace eng {
class PrefStore;
class Clock;
class Haptics;
class Random;
class LinkOpener;
class Image;
class Camera;
}  // namespace eng
namespace Vornel {
struct Host;
}
class UIFlowManager;
class BackGroundSetter;
class CrossPromotion;

class SharedStage;

namespace scene {

constexpr const char* kStartupSceneName = "Startup";
constexpr const char* kGameSceneName = "Game";
constexpr int kStageCount = 80;  // five chapters of 16 in the stage select

// What the front-end owns and the scenes use; every pointer outlives the World.
struct GameSceneOptions {
  eng::PrefStore* prefs = nullptr;   // required
  eng::Clock* clock = nullptr;       // required
  eng::Random* random = nullptr;     // required: the chapter draws
  eng::Haptics* haptics = nullptr;   // none: no pulses
  std::filesystem::path eventsLog;   // the local app-events log; empty: kept nowhere
  eng::LinkOpener* linkOpener = nullptr;  // the promotion tiles' store links; none: taps log only
  std::vector<PromotionSetting> promotions;  // the promoted games; none: no tile anywhere
  Vornel::Host* host = nullptr;      // the daily access report; none: no report
  std::string accessHost;            // its endpoint host; empty: no report
  std::vector<stageUserDataStruct> catalogue;  // empty: the shipped stages
  int soundSampleRate = 44100;
  bool colourGlyphs = false;  // glyphs on for the run, whatever the stored switch says
  bool keysAndMouse = false;  // no touch screen: the how-to also names the mouse and the keys
  DailyJobFactory dailyMaker;  // makes the daily stage; none: no daily entry on home
  std::function<void(const std::string&)> share;  // the daily's share text; none: only logged
  std::string pageAddress = std::string(StageCode::kPageAddress);  // daily links: this + "#daily=DATE"
  LaunchRequest launch;       // what opens once home is up (a link or a flag)
  std::string language;              // for this run only (--lang); empty: the stored choice, else the system's
  std::vector<std::string> locales;  // the system's locale names, the most wanted first
};

struct GameScene {
  Board board;
  Services services;
  MenuPanels menu;
  ClearScreen clear;
  InGameLayout inGame;
  UIFlowManager* flow = nullptr;
  eng::GameObject* mainCanvas = nullptr;
  eng::Image* maskImgHome = nullptr;
  eng::Image* maskImgStageSellect = nullptr;
  eng::Image* maskImgClear = nullptr;
  BackGroundSetter* backGroundSetter = nullptr;
  CrossPromotion* crossPromotion = nullptr;
  SharedStage* shared = nullptr;
};

// The platform services both scenes look up, each added once: tweens, UI, the board's
// systems, audio, app events and the preference commit at frame ends.
void installSceneSystems(eng::World& world, const GameSceneOptions& options);

// Builds the game scene into the current scene; call inside World::Batch (a scene builder is).
GameScene buildGameScene(eng::World& world, const GameSceneOptions& options);

// Registers "Startup" and "Game". onGameBuilt (optional) receives the references each time the
// game scene is built.
void registerScenes(eng::World& world, const GameSceneOptions& options,
                    std::function<void(GameScene&)> onGameBuilt = {});

}  // namespace scene
