// The stage tool's board model against the real scene: on every shipped stage, every clean
// first throw the model works out lights what the real throw lights, and the judge sees the
// same at the flight's end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/BoardGame.h"
#include "lib/BoardModel.h"
#include "lib/Solver.h"
#include "pieces/Lights.h"
#include "pieces/StageSetter.h"
#include "stage/ShippedStages.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A coarser sweep for the slower AddressSanitizer build: 52 angles per stage instead of 205.
constexpr float kAimStep = 4.0f;
#else
constexpr float kAimStep = 1.0f;
#endif

class BoardModelAgrees : public ::testing::TestWithParam<int> {};

TEST_P(BoardModelAgrees, CleanFirstThrowsLightWhatTheRealThrowsLight) {
  const ShippedStage& stage = ShippedStages()[static_cast<size_t>(GetParam())];
  headless::BoardGame game({std::string(stage.text)});
  game.setFrameSeconds(0.02f);
  game.startStage(0);
  // Taken once from the freshly started stage; every model flight below starts from this state.
  const stagetool::BoardModel model = stagetool::BoardModel::fromGame(game);
  int clean = 0, wrong = 0;
  for (float angle = -12.0f; angle <= 192.0f; angle += kAimStep) {
    auto aim = stagetool::aimFor(model.slot, angle);
    if (!aim) continue;
    stagetool::Flight f = model.fly({}, stagetool::directionOf(angle), model.balls.front());
    if (!f.clean) continue;
    ++clean;
    // The previous throw changed the board, so each angle needs a fresh start to remain a first
    // throw.
    game.startStage(0);
    game.throwAt(*aim, false);
    // Read before the extra 0.3 s, to compare with litAtEnd; the bulbs are read after it, to
    // compare with after.lit.
    const bool cleared = game.outcome().cleared;
    game.stepSeconds(0.3);
    uint32_t lit = 0;
    const auto& bulbs = game.board().stageSetter->lightList;
    // Bit i stands for lightList[i], so bulbs 0 and 2 give 5. The limit of 32 keeps the shift
    // within the mask's width.
    for (size_t i = 0; i < bulbs.size() && i < 32; ++i)
      if (bulbs[i]->isClear) lit |= 1u << i;
    const bool modelClears = (f.litAtEnd & model.allBulbs()) == model.allBulbs();
    if (lit == f.after.lit && cleared == modelClears) continue;
    // Every mismatch counts, but only the first five are described.
    if (++wrong <= 5)
      ADD_FAILURE() << stage.name << " at " << angle << " degrees: model lit " << f.after.lit << (modelClears ? " clearing" : "")
                    << ", real lit " << lit << (cleared ? " clearing" : "");
  }
  std::printf("%s: %d clean first throws, %d differ from the real scene\n", std::string(stage.name).c_str(), clean, wrong);
  EXPECT_EQ(wrong, 0);
}

// Range excludes its end, giving indices 0 to 79. The test indexes the catalogue unchecked, so it
// must hold at least 80 stages.
INSTANTIATE_TEST_SUITE_P(ShippedStages, BoardModelAgrees, ::testing::Range(0, 80),
                         [](const auto& p) { return "stage" + std::to_string(p.param); });

}  // namespace
