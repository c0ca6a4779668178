// EditorGame: the stage editor headless: the board game (board, services, catalogue) with the
// editor's screens, ModeManager and StageSaver built onto it. What the editor's tests drive.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/BoardGame.h"
#include "scene/EditorScene.h"

namespace headless {

class EditorGame {
 public:
  // documents: the catalogue in play order; empty: the shipped stages.
  EditorGame(std::vector<std::string> documents, scene::EditorOptions options);

  BoardGame& game() { return game_; }
  eng::World& world() { return game_.world(); }
  scene::Board& board() { return game_.board(); }
  scene::EditorScene& editor() { return editor_; }
  StageMaker& stageMaker() { return *editor_.stageMaker; }
  StageSaver& stageSaver() { return *editor_.stageSaver; }
  ModeManager& modeManager() { return *editor_.modeManager; }
  void step(int frames = 1) { game_.step(frames); }

  // The editor's root children that are still there (destroys land at the frame's end).
  std::vector<eng::GameObject*> rootPieces() const;

 private:
  static std::vector<std::string> orShipped(std::vector<std::string> documents);
  BoardGame game_;
  scene::EditorScene editor_;
};

}  // namespace headless
