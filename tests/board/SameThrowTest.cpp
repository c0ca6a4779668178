// The same throw gives the same result: whatever order the pieces were built in, how often the
// board was rebuilt, the frame the ball was released in and the frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "app/headless/BoardGame.h"
#include "board/StageDoc.h"
#include "pieces/Lights.h"
#include "pieces/StageSetter.h"
#include "platform/physics/Collider2D.h"
#include "play/GuideLineDrawer.h"

using boardtest::kSlotX;
using boardtest::kSlotY;
using boardtest::StageDoc;
using headless::BoardGame;

namespace {

constexpr float kRates[] = {1.0f / 30, 1.0f / 60, 1.0f / 144};

// A blue ball straight up meets a red bar and, still within the same physics step, the red
// bulb beside the bounce: it reaches the bulb repainted red, in whichever order the two were
// listed and however often the board was built before.
TEST(SameThrow, BarThenBulbWithinOneStepClearsInEveryBuildOrder) {
  for (bool barFirst : {true, false}) {
    StageDoc doc(0);
    doc.balls({ColorType::blue});
    if (barFirst) doc.bar(0.26f, 0, ColorType::red, 2);
    doc.bulb(-0.41f, 0.22f, ColorType::red);
    if (!barFirst) doc.bar(0.26f, 0, ColorType::red, 2);
    BoardGame game({doc.text()});
    for (int build = 0; build < 4; ++build) {
      game.startStage(0);
      game.throwAt({kSlotX, 5.0f});
      EXPECT_TRUE(game.outcome().cleared) << (barFirst ? "bar listed first" : "bulb listed first") << ", build " << build;
    }
  }
}

// A game lent from a thread's spares, after another catalogue played at another frame length,
// throws exactly as a game built for the stage: the same path to the last bit, the same clear
// and the same balls left.
TEST(SameThrow, LentGameAfterAnotherStageThrowsAsANewOne) {
  StageDoc before(0);
  before.balls({ColorType::blue, ColorType::red}).bar(0.26f, 0, ColorType::red, 2).bulb(-0.41f, 0.22f, ColorType::red);
  StageDoc after(7);
  after.balls({ColorType::yellow, ColorType::yellow}).bulb(2.5f, 3.0f, ColorType::yellow).bulb(-3.0f, 5.5f, ColorType::yellow);
  const eng::Vec2 aims[] = {{kSlotX + 2.0f, kSlotY + 4.0f}, {kSlotX - 2.5f, kSlotY + 5.0f}};
  struct Seen {
    std::vector<std::vector<eng::Vec3>> paths;
    bool cleared = false;
    int ballsLeft = 0;
  };
  auto play = [&](BoardGame& game) {
    Seen seen;
    game.startStage(0);
    for (eng::Vec2 aim : aims) seen.paths.push_back(game.throwAt(aim));
    seen.cleared = game.outcome().cleared;
    seen.ballsLeft = game.ballsLeft();
    return seen;
  };
  BoardGame fresh({after.text()});
  const Seen want = play(fresh);
  ASSERT_EQ(want.paths.size(), 2u);
  ASSERT_GE(want.paths[0].size(), 2u);

  const BoardGame* lent = nullptr;
  {
    headless::BoardGameLease first({before.text()});
    first->setFrameSeconds(0.02f);
    first->startStage(0);
    first->throwAt({kSlotX, 5.0f});
    ASSERT_TRUE(first->outcome().cleared);
    lent = &*first;
  }
  headless::BoardGameLease again({after.text()});
  ASSERT_EQ(&*again, lent) << "the game was not lent again";
  EXPECT_EQ(again->frameSeconds(), 1.0f / 60.0f);
  const Seen got = play(*again);
  for (size_t i = 0; i < want.paths.size(); ++i) {
    ASSERT_EQ(got.paths[i].size(), want.paths[i].size()) << "throw " << i;
    for (size_t k = 0; k < want.paths[i].size(); ++k) {
      EXPECT_EQ(got.paths[i][k].x, want.paths[i][k].x) << "throw " << i << " point " << k;
      EXPECT_EQ(got.paths[i][k].y, want.paths[i][k].y) << "throw " << i << " point " << k;
    }
  }
  EXPECT_EQ(got.cleared, want.cleared);
  EXPECT_EQ(got.ballsLeft, want.ballsLeft);
}

// A bulb that the ball's circle reaches only in the last few hundredths of its path: the
// flight's last stretch is checked before it ends, at every frame phase and rate.
TEST(SameThrow, BulbBesideTheEndOfThePathIsLitAtEveryFramePhase) {
  const eng::Vec2 aim{kSlotX + 3.0f, kSlotY + 3.0f};
  std::vector<eng::Vec3> path;
  {
    StageDoc bare(0);
    bare.balls({ColorType::red});
    BoardGame game({bare.text()});
    game.startStage(0);
    path = game.throwAt(aim);
  }
  ASSERT_GE(path.size(), 2u);
  // Beside the end, off the path's line: the ball's circle (0.3) reaches the bulb's edge only
  // within its last 0.05 units.
  eng::Vec2 end = path.back().xy(), from = path[path.size() - 2].xy();
  eng::Vec2 along = (end - from).normalized();
  eng::Vec2 side{-along.y, along.x};
  // The bulb's half-size, read off a built board.
  StageDoc one(0);
  one.balls({ColorType::red}).bulb(0, 0, ColorType::red);
  BoardGame sizer({one.text()});
  sizer.startStage(0);
  const eng::Aabb box = sizer.board().stageSetter->lightList.front()->thisCollider->bounds();
  const float half = (box.max.x - box.min.x) * 0.5f;
  // An axis-aligned box beside a diagonal end: put its near corner 0.27 off the end point,
  // towards the side and back along the path.
  eng::Vec2 corner = end + side * 0.27f - along * 0.02f;
  eng::Vec2 centre = corner + eng::Vec2{side.x > 0 ? half : -half, side.y > 0 ? half : -half};
  StageDoc staged(0);
  staged.balls({ColorType::red}).bulb(centre.x, centre.y, ColorType::red);
  for (float frame : kRates) {
    for (int idle = 0; idle < 4; ++idle) {
      BoardGame game({staged.text()});
      game.setFrameSeconds(frame);
      game.startStage(0);
      game.step(idle);
      std::vector<eng::Vec3> thrown = game.throwAt(aim);
      ASSERT_EQ(thrown.size(), path.size()) << "the bulb must stay off the traced path";
      EXPECT_TRUE(game.outcome().cleared) << "frame " << frame << " s, " << idle << " idle frames";
    }
  }
}

// A battery turned over about x fires down, about y (a mirror across the vertical) still up.
struct TurnCase {
  const char* name;
  eng::Vec3 turn;
  bool lightsAbove, lightsBelow;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
class BatteryTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(BatteryTurn, BeamFollowsTheWholeTurn) {
  StageDoc doc(0);
  doc.balls({ColorType::blue}).battery(3, 1, 0).bulb(3, 5, ColorType::red).bulb(3, -3, ColorType::red);
  StageInfo info = doc.info();
  info.objStructList[0].objRotate = GetParam().turn;
  BoardGame game({StageFile::Write(info)});
  game.startStage(0);
  game.throwAt({3, 1});
  game.stepSeconds(0.5);  // the beam's growth
  const auto& bulbs = game.board().stageSetter->lightList;
  EXPECT_EQ(bulbs[0]->isClear, GetParam().lightsAbove);
  EXPECT_EQ(bulbs[1]->isClear, GetParam().lightsBelow);
}

INSTANTIATE_TEST_SUITE_P(Board, BatteryTurn,
                         ::testing::Values(TurnCase{"Unturned", {0, 0, 0}, true, false},
                                           TurnCase{"HalfTurnAboutX", {180, 0, 0}, false, true},
                                           TurnCase{"HalfTurnAboutY", {0, 180, 0}, true, false},
                                           TurnCase{"HalfTurnAboutXAndZ", {180, 0, 180}, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
