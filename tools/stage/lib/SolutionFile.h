// SolutionFile: the verified solutions kept beside the shipped stages, one entry per stage in
// catalogue order: the stage's file and id, the aim points of its throws with the width of each
// one's aim window (and, for a throw found in a dense span, how many of the span's aims hold),
// the grade the real scene gave, and the stage's size (own balls, bulbs, pieces) for the
// difficulty tables.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lib/Solver.h"

namespace stagetool {

struct StoredSolution {
  std::string file;
  int stageID = 0;
  int grade = -1;
  int ownBalls = 0, bulbs = 0, pieces = 0;
  std::vector<PlannedThrow> throws;
};

std::string writeSolutions(const std::vector<StoredSolution>& list);
// Throws eng::JsonError on a document that is not a solutions file.
std::vector<StoredSolution> readSolutions(std::string_view text);

}  // namespace stagetool
