// EditorScene: the editor's screens, mode switch and writer wired onto the board.
#include "scene/EditorScene.h"

#include "play/BallSpawner.h"
#include "play/InputManager.h"
#include "scene/Board.h"
#include "scene/Services.h"
#include "stage/ModeManager.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"
#include "stage/StageSaver.h"

namespace scene {

// Adds the editor to a board that buildBoard has already filled. The loader, maker and input
// manager are used without a check, so they must be set. The board's own StageMaker is reused, not
// created again, and the objects made here belong to the world while the result only points to
// them.
EditorScene buildEditor(eng::World& world, const Board& board, const Services& services, const EditorOptions& options) {
  EditorScene e;
  e.selectCanvas = &world.CreateObject("CanvasModeSelect");
  e.editCanvas = &world.CreateObject("CanvasEdit");
  e.playCanvas = &world.CreateObject("CanvasPlay");
  e.savePanel = &world.CreateObject("Save", e.editCanvas);
  e.loadPanel = &world.CreateObject("Load", e.editCanvas);
  // The mode selection canvas stays active as the first thing shown. The save panel stays active
  // too, but its parent is off, so it appears when the edit canvas opens, while the load panel has
  // to be switched on separately.
  e.editCanvas->SetActive(false);
  e.playCanvas->SetActive(false);
  e.loadPanel->SetActive(false);

  // The saver sits with the builder and the maker, as the editor's commands expect.
  eng::GameObject& maker = board.stageLoader->gameObject();
  e.stageSaver = &maker.AddComponent<StageSaver>();
  e.stageSaver->stageLoader = board.stageLoader;
  e.stageSaver->saveStage = board.saveStage;
  e.stageSaver->lighter = board.launcher;
  e.stageSaver->lineDrawer = board.guideLine;
  e.stageSaver->stageList = services.stageList;
  e.stageSaver->dataDir = options.dataDir;
  e.stageSaver->StageNum = options.saveStageNum;
  e.stageSaver->checkStage = options.checkStage;

  e.stageMaker = board.stageMaker;
  e.stageMaker->stageSaver = e.stageSaver;
  e.stageMaker->save = e.savePanel;
  e.stageMaker->load = e.loadPanel;
  // The saver and the maker each hold a copy of the stage number, and both start from the same
  // option.
  e.stageMaker->saveStageNum = options.saveStageNum;

  eng::GameObject& scratch = world.CreateObject("EditorScratchCatalogue");
  scratch.SetActive(false);  // never starts: it only hands the builder one record
  e.scratchCatalogue = &scratch.AddComponent<StageList>();

  e.modeManager = &world.CreateObject("ModeManager").AddComponent<ModeManager>();
  ModeManager& m = *e.modeManager;
  m.selectCanvas = e.selectCanvas;
  m.editCanvas = e.editCanvas;
  m.playCanvas = e.playCanvas;
  m.loadStageObj = board.stageRoot;
  m.saveStageObj = board.saveStage;
  m.lighter = board.launcher;
  m.stageMaker = board.stageMaker;
  m.lineDrawer = board.guideLine;
  m.ballSpawner = board.ballSpawner;
  // The mode manager gets the input object, not the component; buildBoard left that object
  // inactive.
  m.inputObj = &board.inputManager->gameObject();
  return e;
}

}  // namespace scene
