// Each stored plan is the fewest throws a finger can find: on the real scene, every first
// throw across the whole aim range, every 0.05 degrees, and no run of one-throw clears as wide
// as the chapter's finger room (2 degrees in the first chapter, 1 after) on a stage whose plan
// takes more throws. One test per stage, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "lib/SolutionFile.h"
#include "lib/Solver.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "stage/ShippedStages.h"
#include "stage/StageFile.h"

namespace {

// A coarser step would bridge the narrow misses between lucky clears and report one wide run,
// so the sanitizer build leaves this folder out rather than sampling it thinner.
constexpr float kScanStep = 0.05f;
constexpr float kFanFrom = -12.0f, kFanTo = 192.0f;

std::vector<stagetool::StoredSolution> stored() {
  std::ifstream in(LUMEN_SOLUTIONS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return stagetool::readSolutions(text.str());
}

class FewestThrows : public ::testing::TestWithParam<int> {};

TEST_P(FewestThrows, NoFindableFirstThrowClearsAStageWhosePlanTakesMore) {
  const size_t index = static_cast<size_t>(GetParam());
  const ShippedStage& stage = ShippedStages()[index];
  const auto solutions = stored();
  ASSERT_LT(index, solutions.size());
  const size_t planned = solutions[index].throws.size();
  if (planned <= 1) GTEST_SKIP() << stage.name << " clears in one throw";
  StageInfo info;
  StageFile::Read(stage.text, info);
  const float room = info.stageID >= 0 && info.stageID < 16 ? 2.0f : 1.0f;

  headless::BoardGame game({std::string(stage.text)});
  game.setFrameSeconds(0.02f);  // one physics step a frame: what the throw meets is the same at any rate
  game.startStage(0);
  const eng::Vec2 slot = game.board().ballSpawner->spawnBallList.front()->transform().position().xy();
  float runFrom = 0, widest = 0, widestAt = 0;
  bool inRun = false;
  int thrown = 0;
  const int samples = static_cast<int>((kFanTo - kFanFrom) / kScanStep) + 1;
  for (int k = 0; k < samples; ++k) {
    const float angle = kFanFrom + kScanStep * static_cast<float>(k);
    auto aim = stagetool::aimFor(slot, angle);
    bool clears = false;
    if (aim) {
      game.startStage(0);
      game.throwAt(*aim, /*settle=*/false);
      clears = game.outcome().cleared;
      ++thrown;
    }
    if (clears && !inRun) runFrom = angle;
    inRun = clears;
    // A run's width as its first and last clearing angles have it: the least it can be.
    if (clears && angle - runFrom > widest) widest = angle - runFrom, widestAt = runFrom;
  }
  std::printf("%s: %d first throws scanned; widest one-throw clear %.2f degrees (plan: %zu throws)\n",
              std::string(stage.name).c_str(), thrown, widest, planned);
  EXPECT_LT(widest, room) << stage.name << ": a " << widest << " degree window from " << widestAt
                          << " clears in one throw, but the stored plan takes " << planned;
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, FewestThrows, ::testing::Range(0, 80),
                         [](const auto& p) { return "stage" + std::to_string(p.param); });

}  // namespace
