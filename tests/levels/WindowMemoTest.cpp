// The windows memo a candidate's proof shares between its coarse screen and its fine search:
// what the fine search finds through a memo the screen has filled (flights taken from the coarse
// sweeps, the first throw's runs kept beside its windows) is what it finds on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lib/DailyStage.h"
#include "lib/Solver.h"
#include "stage/ShippedStages.h"

namespace {

using stagetool::AimWindow;
using stagetool::SolveOptions;
using stagetool::WindowMemo;

// Every bit of an angle.
std::string bits(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}

std::string describe(const AimWindow& w) {
  std::string s = bits(w.lo) + ".." + bits(w.hi) + " aim " + bits(w.aim) + " lit " +
                  std::to_string(w.after.lit) + " open " + std::to_string(w.after.open) + " fired " +
                  std::to_string(w.after.fired) + " refl " + std::to_string(w.reflections) +
                  (w.clears ? " clears" : "") + " dense " + std::to_string(w.dense) + "/" + std::to_string(w.span) +
                  " at " + bits(w.denseAt) + " close calls";
  for (float c : w.closeCalls) s += " " + bits(c);
  return s;
}

TEST(WindowMemo, AFineSearchThroughTheScreensMemoFindsWhatItFindsAlone) {
  for (int stage : {4, 45, 67}) {
    const std::string doc(ShippedStages()[static_cast<size_t>(stage)].text);
    WindowMemo shared;
    const SolveOptions screen = stagetool::dailyScreenOptions(&shared);
    stagetool::solveStage(doc, screen);
    EXPECT_EQ(stagetool::modelPlanShare(doc, screen), stagetool::modelPlanShare(doc, stagetool::dailyScreenOptions(nullptr)))
        << "stage " << stage << ", coarse";

    SolveOptions fine;
    fine.memo = &shared;
    WindowMemo alone;
    SolveOptions fineAlone;
    fineAlone.memo = &alone;
    EXPECT_EQ(stagetool::modelPlanShare(doc, fine), stagetool::modelPlanShare(doc, fineAlone)) << "stage " << stage;

    const auto& through = shared.byOptions[{fine.stepDeg, fine.bridgeCloseCalls}].byState;
    const auto& own = alone.byOptions[{fine.stepDeg, fine.bridgeCloseCalls}].byState;
    ASSERT_EQ(through.size(), own.size()) << "stage " << stage;
    ASSERT_FALSE(own.empty());
    for (const auto& [key, windows] : own) {
      auto found = through.find(key);
      ASSERT_NE(found, through.end()) << "stage " << stage;
      ASSERT_EQ(found->second.size(), windows.size()) << "stage " << stage;
      for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(describe(found->second[i]), describe(windows[i])) << "stage " << stage << " window " << i;
    }
  }
}

}  // namespace
