// Board: the world-space half of the game scene: camera, walls and floor, the stage root with
// the judge, the editor's stage root, the launcher with its magazine, the guide line tracer,
// touch aiming, and the builder with its in-game entry. Screens and services are wired onto
// the returned references by whoever assembles the scene.
#pragma once
#include "platform/engine/World.h"

namespace eng {
class Camera;
}
class StageSetter;
class BallSpawner;
class GuideLineDrawer;
class InputManager;
class StageLoader;
class StageMaker;

namespace scene {

// The platform services the board's components look up. Adds each one that is missing.
void addBoardSystems(eng::World& world);

struct Board {
  eng::Camera* camera = nullptr;
  eng::GameObject* stageRoot = nullptr;  // carries the judge; every placed piece goes under it
  StageSetter* stageSetter = nullptr;
  eng::GameObject* saveStage = nullptr;  // the editor's root, hidden in play
  StageSetter* saveStageSetter = nullptr;
  eng::GameObject* launcher = nullptr;
  BallSpawner* ballSpawner = nullptr;
  GuideLineDrawer* guideLine = nullptr;
  InputManager* inputManager = nullptr;  // its object is activated when a stage starts
  StageLoader* stageLoader = nullptr;
  StageMaker* stageMaker = nullptr;
};

// Builds the board into the current scene. Call inside World::Batch (a scene builder is) so
// the wiring lands before any Awake.
Board buildBoard(eng::World& world);

}  // namespace scene
