// Each stored plan is the fewest throws a finger can find: on the real scene, every first
// throw across the whole aim range, every 0.05 degrees, and on a stage whose plan takes more
// throws no run of one-throw clears as wide as the chapter's finger room (2 degrees in the
// first chapter, 1 after), nor a span that wide where half the aims or more clear in one throw.
// At every later throw the rule is the solver's own, so its fewest findable throws are checked
// against the stored plan too. One test per stage, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/FirstThrowScan.h"
#include "lib/SolutionFile.h"
#include "lib/Solver.h"
#include "stage/ShippedStages.h"

namespace {

// A coarser step would bridge the narrow misses between lucky clears and report one wide run,
// so the sanitizer build leaves this folder out rather than sampling it thinner.
constexpr float kScanStep = 0.05f;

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

  const stagetool::FirstThrowScan s = stagetool::scanFirstThrows(std::string(stage.text), kScanStep);
  std::printf("%s: %d first throws scanned; widest one-throw clear %.2f degrees, at most %d of %d aims in a "
              "%.0f-degree span (plan: %zu throws)\n",
              std::string(stage.name).c_str(), s.thrown, s.widest, s.densest, s.span, s.room, planned);
  EXPECT_LT(s.widest, s.room) << stage.name << ": a " << s.widest << " degree window from " << s.widestAt
                              << " clears in one throw, but the stored plan takes " << planned;
  EXPECT_LT(2 * s.densest, s.span) << stage.name << ": " << s.densest << " of the " << s.span << " aims from "
                                   << s.densestAt << " degrees clear in one throw, but the stored plan takes "
                                   << planned;
}

// The solver searches every throw under the finger's rule (a window as wide as the room, or a
// room-wide span where half the aims or more hold), the fewest throws first: the fewest it
// finds are the stored plan's, so no stage clears in fewer findable throws than its stars ask.
TEST_P(FewestThrows, TheSolverFindsNoShorterPlanUnderTheRuleAtEveryThrow) {
  const size_t index = static_cast<size_t>(GetParam());
  const ShippedStage& stage = ShippedStages()[index];
  const auto solutions = stored();
  ASSERT_LT(index, solutions.size());
  stagetool::SolveOptions options;
  options.planShare = false;
  const stagetool::StageSolution s = stagetool::solveStage(std::string(stage.text), options);
  ASSERT_TRUE(s.solved) << stage.name << ": " << s.problem;
  EXPECT_EQ(s.throws.size(), solutions[index].throws.size()) << stage.name;
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, FewestThrows, ::testing::Range(0, 80),
                         [](const auto& p) { return "stage" + std::to_string(p.param); });

}  // namespace
