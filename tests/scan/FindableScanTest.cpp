// The daily's short cut through the first-throw scan: it throws only what can change whether a
// finger finds a one-throw clear, and must answer as the full scan does, on stages that clear
// at once (the room wide or packed in a span) and on stages that never do.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/FirstThrowScan.h"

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
}

INSTANTIATE_TEST_SUITE_P(Stages, FindableScan,
                         ::testing::Values(LUMEN_STAGE_DIR "/stage000.json", LUMEN_STAGE_DIR "/stage005.json",
                                           LUMEN_STAGE_DIR "/stage020.json", LUMEN_STAGE_DIR "/stage047.json",
                                           LUMEN_STAGE_DIR "/stage071.json",
                                           LUMEN_SCAN_FIXTURES "/dense_last_throw.json"));

}  // namespace
