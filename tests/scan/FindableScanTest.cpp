// The daily's short cut through the first-throw scan: it throws only what can change whether a
// finger finds a one-throw clear, and must answer as the full scan does, on stages that clear
// at once (the room wide or packed in a span) and on stages that never do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/FirstThrowScan.h"
#include "lib/Solver.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FindableScan : public ::testing::TestWithParam<const char*> {};

TEST_P(FindableScan, AnswersAsTheFullScan) {
  const std::string doc = readFile(GetParam());
  ASSERT_FALSE(doc.empty()) << GetParam();
  const stagetool::FirstThrowScan full = stagetool::scanFirstThrows(doc);
  std::printf("%s: findable %d (widest %.2f, densest %d of %d)\n", GetParam(), full.findable(), full.widest,
              full.densest, full.span);
  EXPECT_EQ(stagetool::firstThrowFindable(doc), full.findable())
      << "widest " << full.widest << ", densest " << full.densest << " of " << full.span;
  // A coarser fan has spans of few aims, where one clear more or less tips the count.
  EXPECT_EQ(stagetool::firstThrowFindable(doc, 0.25f), stagetool::scanFirstThrows(doc, 0.25f).findable());
  // Told where to throw: the densest span alone answers as the whole fan, no aim at all finds nothing.
  const size_t samples = static_cast<size_t>((stagetool::kFanTo - stagetool::kFanFrom) / 0.05f) + 1;
  std::vector<bool> none(samples, false), densest(samples, false);
  const long from = std::lround((full.densestAt - stagetool::kFanFrom) / 0.05f);
  for (long k = from; k < from + full.span && k < static_cast<long>(samples); ++k) densest[static_cast<size_t>(k)] = true;
  EXPECT_FALSE(stagetool::firstThrowFindable(doc, 0.05f, &none));
  EXPECT_EQ(stagetool::firstThrowFindable(doc, 0.05f, &densest), full.findable());
}

INSTANTIATE_TEST_SUITE_P(Stages, FindableScan,
                         ::testing::Values(LUMEN_STAGE_DIR "/stage000.json", LUMEN_STAGE_DIR "/stage005.json",
                                           LUMEN_STAGE_DIR "/stage020.json", LUMEN_STAGE_DIR "/stage047.json",
                                           LUMEN_STAGE_DIR "/stage071.json",
                                           LUMEN_SCAN_FIXTURES "/dense_last_throw.json"));

}  // namespace
