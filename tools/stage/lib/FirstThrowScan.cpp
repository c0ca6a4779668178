#include "lib/FirstThrowScan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "lib/Solver.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "stage/StageFile.h"

namespace stagetool {

float fingerRoom(int stageID) { return stageID >= 0 && stageID < 16 ? 2.0f : 1.0f; }

FirstThrowScan scanFirstThrows(const std::string& document, float stepDeg) { return scanThrowsAfter(document, {}, stepDeg); }

FirstThrowScan scanThrowsAfter(const std::string& document, const std::vector<eng::Vec2>& before, float stepDeg) {
  StageInfo info;
  StageFile::Read(document, info);
  FirstThrowScan scan;
  scan.room = fingerRoom(info.stageID);
  scan.span = static_cast<int>(std::lround(scan.room / stepDeg)) + 1;

  headless::BoardGameLease lease({document});
  headless::BoardGame& game = *lease;
  game.setFrameSeconds(0.02f);
  game.startStage(0);
  const eng::Vec2 slot = game.board().ballSpawner->spawnBallList.front()->transform().position().xy();
  const int samples = static_cast<int>((kFanTo - kFanFrom) / stepDeg) + 1;
  std::vector<bool> cleared(static_cast<size_t>(samples));
  float runFrom = 0;
  bool inRun = false;
  int inSpan = 0, densestFrom = 0;
  for (int k = 0; k < samples; ++k) {
    const float angle = kFanFrom + stepDeg * static_cast<float>(k);
    bool clears = false;
    if (auto aim = aimFor(slot, angle)) {
      game.startStage(0);
      for (eng::Vec2 first : before) game.throwAt(first);
      game.throwAt(*aim, /*settle=*/false);
      clears = game.outcome().cleared;
      ++scan.thrown;
    }
    if (clears && !inRun) runFrom = angle;
    inRun = clears;
    if (clears && angle - runFrom > scan.widest) scan.widest = angle - runFrom, scan.widestAt = runFrom;
    cleared[static_cast<size_t>(k)] = clears;
    inSpan += clears - (k >= scan.span && cleared[static_cast<size_t>(k - scan.span)]);
    if (inSpan > scan.densest) scan.densest = inSpan, densestFrom = std::max(k - scan.span + 1, 0);
  }
  scan.densestAt = kFanFrom + stepDeg * static_cast<float>(densestFrom);
  return scan;
}

}  // namespace stagetool
