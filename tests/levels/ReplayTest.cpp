// The shipped stages against their stored solutions: every solution, thrown through the finger
// path on the real scene, clears its stage with three stars; every throw has room for a finger;
// every stage has a hint arrow that starts a winning throw; the teaching stages bring in their
// mechanic and nothing comes before its stage.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "lib/SolutionFile.h"
#include "lib/Solver.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "stage/ShippedStages.h"
#include "stage/StageFile.h"

using stagetool::StoredSolution;

namespace {

constexpr int kStagesPerChapter = 16;
// The sanitizer build throws the spans of every fourth stage again, the others' counts are read.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSpanRethrowEvery = 4;
#else
constexpr size_t kSpanRethrowEvery = 1;
#endif
const std::set<int> kNoExtraBalls{0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 23};

class ShippedSolutions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(LUMEN_SOLUTIONS, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    solutions_ = new std::vector<StoredSolution>(stagetool::readSolutions(text.str()));
    std::vector<std::string> docs;
    for (const ShippedStage& s : ShippedStages()) docs.emplace_back(s.text);
    game_ = new headless::BoardGame(docs);
  }
  static void TearDownTestSuite() {
    delete game_;
    delete solutions_;
  }

  static StageInfo info(size_t index) {
    StageInfo s;
    StageFile::Read(ShippedStages()[index].text, s);
    return s;
  }
  // Plays `aims` on catalogue index `index`; true on a clear with three or more balls left.
  static bool clearsWithThreeStars(int index, const std::vector<eng::Vec2>& aims, std::string* why) {
    game_->startStage(index);
    for (eng::Vec2 aim : aims) {
      if (game_->outcome().cleared || game_->outcome().failed) break;
      game_->throwAt(aim);
    }
    headless::BoardOutcome o = game_->outcome();
    *why = "lit " + std::to_string(game_->bulbsLit()) + " of " + std::to_string(game_->bulbsTotal()) +
           (o.cleared ? ", cleared with grade " + std::to_string(o.grade) : ", not cleared");
    return o.cleared && o.grade >= 3;
  }
  static std::vector<eng::Vec2> aimsOf(const StoredSolution& s) {
    std::vector<eng::Vec2> aims;
    for (const auto& t : s.throws) aims.push_back(t.aim);
    return aims;
  }

  static std::vector<StoredSolution>* solutions_;
  static headless::BoardGame* game_;
};
std::vector<StoredSolution>* ShippedSolutions::solutions_ = nullptr;
headless::BoardGame* ShippedSolutions::game_ = nullptr;

TEST_F(ShippedSolutions, OnePerShippedStageInCatalogueOrder) {
  auto stages = ShippedStages();
  ASSERT_EQ(stages.size(), 80u);
  ASSERT_EQ(solutions_->size(), stages.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ((*solutions_)[i].file, std::string(stages[i].name)) << i;
    EXPECT_EQ(info(i).stageID, static_cast<int>(i)) << "stageID is the catalogue index";
    EXPECT_FALSE((*solutions_)[i].throws.empty()) << i;
  }
}

TEST_F(ShippedSolutions, EveryStoredSolutionClearsWithThreeStarsThroughTheFingers) {
  for (size_t i = 0; i < solutions_->size(); ++i) {
    std::string why;
    EXPECT_TRUE(clearsWithThreeStars(static_cast<int>(i), aimsOf((*solutions_)[i]), &why))
        << (*solutions_)[i].file << ": " << why;
  }
}

// The fewest-throw clear is the three-star clear: stages with extra balls bring exactly the
// balls it needs, the others three spares of their own on top.
TEST_F(ShippedSolutions, OwnBallsMatchTheFewestThrows) {
  for (size_t i = 0; i < solutions_->size(); ++i) {
    const StoredSolution& s = (*solutions_)[i];
    size_t spares = kNoExtraBalls.count(info(i).stageID) ? 3 : 0;
    EXPECT_EQ(info(i).ballTypeList.size(), s.throws.size() + spares) << s.file;
    EXPECT_EQ(s.grade, 3) << s.file;
  }
}

// A window as wide as the finger room, or a room-wide span where half the aims or more still
// earn three stars with the rest of the plan: the span is thrown again here, every 0.05 degrees.
TEST_F(ShippedSolutions, EveryThrowHasAnAimWindowOrADenseSpanAFingerCanFind) {
  for (size_t i = 0; i < solutions_->size(); ++i) {
    const StoredSolution& s = (*solutions_)[i];
    const float room = i < kStagesPerChapter ? 2.0f : 1.0f;
    game_->startStage(static_cast<int>(i));
    const eng::Vec2 slot = game_->board().ballSpawner->spawnBallList.front()->transform().position().xy();
    for (size_t k = 0; k < s.throws.size(); ++k) {
      const auto& t = s.throws[k];
      if (!t.inDenseSpan()) {
        EXPECT_GE(t.window, room) << s.file << " throw " << k + 1;
        continue;
      }
      const int n = static_cast<int>(std::lround(room / 0.05f)) + 1;
      EXPECT_EQ(t.spanAims, n) << s.file;
      EXPECT_GE(2 * t.denseAims, n) << s.file;
      if (i % kSpanRethrowEvery != 0) continue;
      int holds = 0;
      std::string why;
      for (int j = 0; j < n; ++j) {
        auto aim = stagetool::aimFor(slot, t.spanFrom + 0.05f * static_cast<float>(j));
        if (!aim) continue;
        std::vector<eng::Vec2> aims = aimsOf(s);
        aims[k] = *aim;
        holds += clearsWithThreeStars(static_cast<int>(i), aims, &why);
      }
      EXPECT_GE(2 * holds, n) << s.file << " throw " << k + 1 << ": " << holds << " of " << n << " aims from "
                              << t.spanFrom << " degrees hold";
      EXPECT_EQ(holds, t.denseAims) << s.file << " throw " << k + 1;
    }
  }
}

// The hint arrow starts at the ball: aiming along any stored direction, then finishing with the
// stored throws, must still earn three stars.
TEST_F(ShippedSolutions, SomeHintDirectionStartsAWinningThrow) {
  for (size_t i = 0; i < solutions_->size(); ++i) {
    StageInfo s = info(i);
    ASSERT_FALSE(s.hintDirList.empty()) << (*solutions_)[i].file;
    game_->startStage(static_cast<int>(i));
    eng::Vec2 slot = game_->board().ballSpawner->spawnBallList.front()->transform().position().xy();
    bool wins = false;
    std::string why;
    for (const eng::Vec3& d : s.hintDirList) {
      float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
      auto aim = stagetool::aimFor(slot, angle);
      if (!aim) continue;
      std::vector<eng::Vec2> aims = aimsOf((*solutions_)[i]);
      aims.front() = *aim;
      if ((wins = clearsWithThreeStars(static_cast<int>(i), aims, &why))) break;
    }
    EXPECT_TRUE(wins) << (*solutions_)[i].file << ": " << why;
  }
}

TEST_F(ShippedSolutions, MechanicsAppearFromTheirTeachingStageOn) {
  struct Mechanic {
    const char* name;
    int from;
    std::vector<objType> kinds;
  };
  const Mechanic mechanics[] = {{"colour change", 8, {objType::box, objType::triangle}},
                                {"unlocking", 16, {objType::prison, objType::key}},
                                {"laser", 24, {objType::batery}}};
  for (const Mechanic& m : mechanics) {
    for (size_t i = 0; i < solutions_->size(); ++i) {
      StageInfo s = info(i);
      bool uses = false;
      for (const objectStruct& o : s.objStructList)
        uses = uses || std::find(m.kinds.begin(), m.kinds.end(), o.thisType) != m.kinds.end();
      if (static_cast<int>(i) < m.from) {
        EXPECT_FALSE(uses) << m.name << " before its stage in " << (*solutions_)[i].file;
      }
      if (static_cast<int>(i) == m.from) {
        EXPECT_TRUE(uses) << m.name << " missing on its teaching stage";
      }
    }
  }
  // Stage 3 teaches the bounce: its stored throw reflects before it lights anything.
  EXPECT_GE((*solutions_)[2].throws.front().reflections, 2);  // a wall, then the bulb
}

}  // namespace
