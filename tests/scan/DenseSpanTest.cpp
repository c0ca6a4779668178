// The finger's rule at every throw: a throw counts as findable in a window as wide as the room
// or in a room-wide span where half the aims or more hold, the last throw of a plan as much as
// the first. The fixture's second throw clears only through lucky aims packed close (a miss
// every so often between them): no window of two degrees holds, most aims of one span do.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lib/FirstThrowScan.h"
#include "lib/Solver.h"

namespace {

std::string fixture(const char* name) {
  std::ifstream in(std::string(LUMEN_SCAN_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FindableAtEveryThrow, ALastThrowInADenseSpanShortensThePlan) {
  const std::string doc = fixture("dense_last_throw.json");
  ASSERT_FALSE(doc.empty());
  stagetool::SolveOptions options;
  options.planShare = false;
  const stagetool::StageSolution s = stagetool::solveStage(doc, options);
  ASSERT_TRUE(s.solved) << s.problem;
  ASSERT_EQ(s.throws.size(), 2u) << "the two-throw clear is found, not a longer one";
  const float room = stagetool::fingerRoom(3);
  EXPECT_FALSE(s.throws[0].inDenseSpan());
  EXPECT_GE(s.throws[0].window, room);
  ASSERT_TRUE(s.throws[1].inDenseSpan());
  EXPECT_GE(2 * s.throws[1].denseAims, s.throws[1].spanAims);

  // The real scene, every 0.05 degrees after the first throw: no run of clears has the room,
  // and the densest span is as dense as the solver says.
  const stagetool::FirstThrowScan after = stagetool::scanThrowsAfter(doc, {s.throws[0].aim});
  EXPECT_LT(after.widest, room);
  EXPECT_EQ(after.span, s.throws[1].spanAims);
  EXPECT_GE(after.densest, s.throws[1].denseAims);
  EXPECT_TRUE(after.findable());
}

}  // namespace
