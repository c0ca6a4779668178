// EditorScene: the stage editor's scene objects on top of a board: the mode selection, edit and
// play screens (plain objects whose shown state the front-end's panels follow), the editor's
// save and load panels, the ModeManager, and the StageSaver next to the builder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

class ModeManager;
class StageSaver;
class StageMaker;
class StageList;

namespace scene {

struct Board;
struct Services;

struct EditorOptions {
  std::filesystem::path dataDir;  // stages are saved under dataDir/Saves
  int32_t saveStageNum = 0;       // the number of the first save
  // The stage tool's checks (StageSaver::checkStage); none: saves are not checked.
  std::function<std::vector<std::string>(const std::string&)> checkStage;
};

struct EditorScene {
  eng::GameObject* selectCanvas = nullptr;  // shown first
  eng::GameObject* editCanvas = nullptr;
  eng::GameObject* playCanvas = nullptr;
  eng::GameObject* savePanel = nullptr;  // on the edit screen, shown first
  eng::GameObject* loadPanel = nullptr;
  ModeManager* modeManager = nullptr;
  StageMaker* stageMaker = nullptr;
  StageSaver* stageSaver = nullptr;
  StageList* scratchCatalogue = nullptr;  // inactive: lays the root out again (StageArranger)
};

// Builds the editor onto an existing board; call inside World::Batch.
EditorScene buildEditor(eng::World& world, const Board& board, const Services& services, const EditorOptions& options);

}  // namespace scene
