// A stage that went through its code is the same stage: every shipped stage, decoded from its
// code, clears with three stars under its stored solution thrown through the finger path.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless/BoardGame.h"
#include "lib/SolutionFile.h"
#include "stage/ShippedStages.h"
#include "stage/StageCode.h"
#include "stage/StageFile.h"

namespace {

TEST(StageCodeReplay, EveryDecodedShippedStageClearsWithItsStoredSolution) {
  std::ifstream in(LUMEN_SOLUTIONS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const auto solutions = stagetool::readSolutions(text.str());
  ASSERT_EQ(solutions.size(), ShippedStages().size());

  std::vector<std::string> decoded;
  for (const ShippedStage& s : ShippedStages()) {
    StageInfo info;
    StageFile::Read(s.text, info);
    StageCode::Decoded back = StageCode::Decode(StageCode::Encode(info));
    ASSERT_TRUE(back) << s.name << ": " << back.detail;
    decoded.push_back(StageFile::Write(back.stage));
  }
  headless::BoardGame game(decoded);
  for (size_t i = 0; i < solutions.size(); ++i) {
    game.startStage(static_cast<int>(i));
    for (const auto& t : solutions[i].throws) {
      if (game.outcome().cleared || game.outcome().failed) break;
      game.throwAt(t.aim);
    }
    EXPECT_TRUE(game.outcome().cleared) << solutions[i].file;
    EXPECT_GE(game.outcome().grade, 3) << solutions[i].file;
  }
}

}  // namespace
