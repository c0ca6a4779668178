// The stage tool's board model against the real scene: on every shipped stage, every clean
// first throw the model works out lights what the real throw lights, and the judge sees the
// same at the flight's end; so do sampled second and third throws from the boards the first
// throws leave, and the throws of the stored plans.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/BoardGame.h"
#include "lib/BoardModel.h"
#include "lib/SolutionFile.h"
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

// What the real scene has lit once the beams have grown.
uint32_t realLit(headless::BoardGame& game) {
  uint32_t lit = 0;
  const auto& bulbs = game.board().stageSetter->lightList;
  for (size_t i = 0; i < bulbs.size() && i < 32; ++i)
    if (bulbs[i]->isClear) lit |= 1u << i;
  return lit;
}

struct Prefix {
  std::vector<eng::Vec2> aims;
  stagetool::BoardState state;
};

// Plays `prefix` then `aim` on the real scene and compares with the model's last flight;
// false with `why` set when they differ.
bool agrees(headless::BoardGame& game, const stagetool::BoardModel& model, const Prefix& prefix, eng::Vec2 aim,
            const stagetool::Flight& f, std::string* why) {
  game.startStage(0);
  for (eng::Vec2 a : prefix.aims) game.throwAt(a);
  game.throwAt(aim, false);
  const bool cleared = game.outcome().cleared;
  game.stepSeconds(0.3);
  const uint32_t lit = realLit(game);
  const bool modelClears = (f.litAtEnd & model.allBulbs()) == model.allBulbs();
  if (lit == f.after.lit && cleared == modelClears) return true;
  *why = "model lit " + std::to_string(f.after.lit) + (modelClears ? " clearing" : "") + ", real lit " +
         std::to_string(lit) + (cleared ? " clearing" : "");
  return false;
}

std::vector<stagetool::StoredSolution> storedSolutions() {
  std::ifstream in(LUMEN_SOLUTIONS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return stagetool::readSolutions(text.str());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr float kLaterStep = 24.0f;
constexpr size_t kBoardsPerThrow = 1;
#else
constexpr float kLaterStep = 7.0f;
constexpr size_t kBoardsPerThrow = 3;
#endif

// Later throws start from boards with bulbs lit, cages open and beams standing, which first
// throws never meet: a few distinct boards the first throws leave (and the boards the stored
// plan passes through), each thrown at over the fan, two levels deep.
TEST_P(BoardModelAgrees, CleanLaterThrowsLightWhatTheRealThrowsLight) {
  const int index = GetParam();
  const ShippedStage& stage = ShippedStages()[static_cast<size_t>(index)];
  headless::BoardGame game({std::string(stage.text)});
  game.setFrameSeconds(0.02f);
  game.startStage(0);
  const stagetool::BoardModel model = stagetool::BoardModel::fromGame(game);
  const size_t own = model.balls.size() > 3 ? model.balls.size() - 3 : model.balls.size();

  std::vector<Prefix> boards;  // boards to throw from, each a prefix of real throws
  auto addBoard = [&](const Prefix& p) {
    for (const Prefix& b : boards)
      if (b.state == p.state && b.aims.size() == p.aims.size()) return;
    boards.push_back(p);
  };
  int clean = 0, wrong = 0;
  // The stored plan throw by throw, and the boards it passes through.
  const auto solutions = storedSolutions();
  if (static_cast<size_t>(index) < solutions.size()) {
    Prefix p;
    for (const auto& t : solutions[static_cast<size_t>(index)].throws) {
      stagetool::Flight f = model.fly(p.state, (t.aim - model.slot).normalized(), model.balls[p.aims.size()]);
      if (!f.clean) break;
      std::string why;
      if (!p.aims.empty() && (++clean, !agrees(game, model, p, t.aim, f, &why)) && ++wrong <= 5)
        ADD_FAILURE() << stage.name << ": the plan's throw " << p.aims.size() + 1 << ": " << why;
      if ((f.litAtEnd & model.allBulbs()) == model.allBulbs()) break;
      p.aims.push_back(t.aim);
      p.state = f.after;
      addBoard(p);
    }
  }
  // Level by level: from each board, throws over the fan; a few new boards from the ones that
  // changed something and did not clear go on to the next level.
  for (size_t depth = 1; depth <= 2 && depth < own; ++depth) {
    std::vector<Prefix> from;
    if (depth == 1) {
      for (float angle = -9.0f; angle <= 192.0f && from.size() < kBoardsPerThrow; angle += 11.0f) {
        auto aim = stagetool::aimFor(model.slot, angle);
        if (!aim) continue;
        stagetool::Flight f = model.fly({}, stagetool::directionOf(angle), model.balls.front());
        if (!f.clean || f.after == stagetool::BoardState{} || (f.litAtEnd & model.allBulbs()) == model.allBulbs()) continue;
        bool seen = false;
        for (const Prefix& p : from) seen = seen || p.state == f.after;
        if (!seen) from.push_back({{*aim}, f.after});
      }
    }
    for (const Prefix& b : boards)
      if (b.aims.size() == depth) from.push_back(b);
    std::vector<Prefix> deeper;
    for (const Prefix& p : from) {
      for (float angle = -12.0f + 3.0f * static_cast<float>(depth); angle <= 192.0f; angle += kLaterStep) {
        auto aim = stagetool::aimFor(model.slot, angle);
        if (!aim) continue;
        stagetool::Flight f = model.fly(p.state, stagetool::directionOf(angle), model.balls[depth]);
        if (!f.clean) continue;
        ++clean;
        std::string why;
        if (!agrees(game, model, p, *aim, f, &why) && ++wrong <= 5)
          ADD_FAILURE() << stage.name << ": throw " << depth + 1 << " at " << angle << " degrees after "
                        << p.aims.size() << " throws (board lit " << p.state.lit << "): " << why;
        if (deeper.size() < kBoardsPerThrow && !(f.after == p.state) &&
            (f.litAtEnd & model.allBulbs()) != model.allBulbs()) {
          Prefix next = p;
          next.aims.push_back(*aim);
          next.state = f.after;
          deeper.push_back(next);
        }
      }
    }
    for (const Prefix& d : deeper) addBoard(d);
  }
  std::printf("%s: %d clean later throws, %d differ from the real scene\n", std::string(stage.name).c_str(), clean, wrong);
  EXPECT_EQ(wrong, 0);
}

// Throws where the model once went wrong, each played on both: a cage freed inside a beam that
// stands from an earlier throw lights its bulb.
TEST(BoardModelLaterThrows, AgreeWhereTheModelOnceWentWrong) {
  struct Case {
    int stage;
    std::vector<eng::Vec2> aims;
    uint32_t lit;  // after the last throw
  };
  const Case cases[] = {
      {63, {{-2.597164f, -5.298753f}, {2.729263f, -4.760767f}}, 0x1f},
  };
  for (const Case& c : cases) {
    const ShippedStage& stage = ShippedStages()[static_cast<size_t>(c.stage)];
    headless::BoardGame game({std::string(stage.text)});
    game.setFrameSeconds(0.02f);
    game.startStage(0);
    const stagetool::BoardModel model = stagetool::BoardModel::fromGame(game);
    Prefix p;
    stagetool::Flight f;
    for (size_t i = 0; i < c.aims.size(); ++i) {
      if (i > 0) p.aims.push_back(c.aims[i - 1]), p.state = f.after;
      f = model.fly(p.state, (c.aims[i] - model.slot).normalized(), model.balls[i]);
      ASSERT_TRUE(f.clean) << stage.name << " throw " << i + 1 << ": " << f.why;
    }
    EXPECT_EQ(f.after.lit, c.lit) << stage.name;
    std::string why;
    EXPECT_TRUE(agrees(game, model, p, c.aims.back(), f, &why)) << stage.name << ": " << why;
  }
}

// Range excludes its end, giving indices 0 to 79. The test indexes the catalogue unchecked, so it
// must hold at least 80 stages.
INSTANTIATE_TEST_SUITE_P(ShippedStages, BoardModelAgrees, ::testing::Range(0, 80),
                         [](const auto& p) { return "stage" + std::to_string(p.param); });

}  // namespace

// The flight rules pieces out of a step by an edge's side only for outlines that lie wholly on
// the inner side of every edge: a notch or a crossed outline must not pass for one.
TEST(BoardModelOutline, TellsOutlinesEveryEdgeBoundsFromOthers) {
  using eng::Vec2;
  struct Case {
    const char* what;
    std::vector<Vec2> pts;
    bool convex;
  } cases[] = {
      {"a square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
      {"a square wound the other way", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
      {"a turned thin bar", {{0, 0}, {3, 3}, {2.9f, 3.1f}, {-0.1f, 0.1f}}, true},
      {"a corner repeated", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
      {"an L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
      {"a notched square", {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.2f}, {0, 1}}, false},
      {"a crossed outline", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
      {"a five-pointed star drawn in one line", {{0, 1}, {0.59f, -0.81f}, {-0.95f, 0.31f}, {0.95f, 0.31f}, {-0.59f, -0.81f}}, false},
      {"a lone point", {{1, 1}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stagetool::makeOutline(c.pts.data(), static_cast<int>(c.pts.size())).convex, c.convex) << c.what;
}

