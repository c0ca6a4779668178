// EditorGame: the board game with the editor built onto it.
#include "app/headless/EditorGame.h"

#include "stage/ShippedStages.h"
#include "stage/StageSaver.h"

namespace headless {

// Static because it runs in the initialiser list, before game_ exists.
std::vector<std::string> EditorGame::orShipped(std::vector<std::string> documents) {
  if (!documents.empty()) return documents;
  for (const ShippedStage& s : ShippedStages()) documents.emplace_back(s.text);
  return documents;
}

EditorGame::EditorGame(std::vector<std::string> documents, scene::EditorOptions options)
    : game_(orShipped(std::move(documents))) {
  // Needs game_ complete: the editor is built onto its world, board and services.
  world().Batch([&] { editor_ = scene::buildEditor(world(), board(), game_.services(), options); });
}

// Direct children of saveStage only; the pointers do not own the pieces, so fetch them again after
// stepping.
std::vector<eng::GameObject*> EditorGame::rootPieces() const {
  std::vector<eng::GameObject*> out;
  for (const auto& ch : editor_.stageSaver->saveStage->children())
    if (!ch->isDestroyed()) out.push_back(ch.get());
  return out;
}

}  // namespace headless
