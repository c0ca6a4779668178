// What the judge hears at the end of each flight, and what a flying ball does to bulbs: the
// colour it carries at the moment of contact counts. The judge's answers are read where the
// player would see them: the fail screen shown, and the clear recorded in the progress store
// (each landing under its own stage id, so best-only recording keeps every one).
#include "PlayBoard.h"
#include "pieces/ColorBar.h"
#include "pieces/Lights.h"
#include "platform/device/PrefStore.h"
#include "progress/UserData.h"
#include "scene/PieceArt.h"
#include "scene/PieceTemplates.h"
#include "stage/StageLoader.h"

namespace play_test {
namespace {

using eng::Vec3;

class Judge : public PlayBoard {
 protected:
  void SetUp() override {
    addWalls();
    userData = &world.CreateObject("UserData").AddComponent<UserData>();
    userData->prefStore = &prefs;
    userData->stageLoader = &world.CreateObject("StageLoader").AddComponent<StageLoader>();
    judge->userData = userData;
  }

  Lights& bulb(ColorType colour, eng::Vec2 at) {
    eng::GameObject& o = world.Instantiate(scene::BulbTemplate(art));
    o.transform().setPosition({at, 0});
    Lights& light = *o.GetComponent<Lights>();
    light.thisColor = colour;
    return light;
  }
  ColorBar& bar(ColorType colour, eng::Vec2 at, float width) {
    eng::GameObject& o = world.Instantiate(scene::BarTemplate(art));
    o.transform().setPosition({at, 0});
    ColorBar& b = *o.GetComponent<ColorBar>();
    b.thisColor = colour;
    b.sizeX = width;
    b.SetSize();
    return b;
  }
  // Touch at aimAt, lift, and wait for the ball to land.
  void throwAt(eng::Vec2 aimAt) {
    down(aimAt);
    step();
    up(aimAt);
    step();
    ASSERT_FALSE(aim->enabled());
    ASSERT_TRUE(driver.stepUntil([&] { return aim->enabled(); }, 600));
  }
  // Stars recorded per stage id, in the order the clears came.
  std::vector<std::pair<int, int>> recorded() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : userData->userStarDataList) out.emplace_back(r.stageId, r.starCount);
    return out;
  }
  bool failShown() const { return failUI->gameObject().activeSelf(); }

  eng::PrefStore prefs{""};  // in memory
  UserData* userData = nullptr;
  scene::PieceArt art = scene::buildPieceArt();
};

TEST_F(Judge, AskedWithTwoThenOneThenZero) {
  // 1. No bulbs: every landing clears with the balls still waiting.
  lineUp({ColorType::red, ColorType::red, ColorType::red});
  const Vec3 s = slot();
  for (int k = 0; k < 3; ++k) {
    judge->stageID = 100 + k;
    throwAt({s.x + 1, 2});
  }
  // A clear with no ball left is stored as one star.
  EXPECT_EQ(recorded(), (std::vector<std::pair<int, int>>{{100, 2}, {101, 1}, {102, 1}}));
  EXPECT_FALSE(failShown());

  // 2. An unlit bulb: nothing while balls wait, the fail screen when none is left.
  judge->lightList = {&bulb(ColorType::blue, {-4.0f, 6.0f})};
  lineUp({ColorType::red, ColorType::red, ColorType::red});
  throwAt({s.x + 1, 2});
  throwAt({s.x + 1, 2});
  EXPECT_FALSE(failShown());
  throwAt({s.x + 1, 2});
  EXPECT_TRUE(failShown());
  EXPECT_EQ(recorded().size(), 3u);
}

TEST_F(Judge, DestroyFireBallAsksOnceWithTheBallsWaiting) {
  lineUp({ColorType::red, ColorType::red, ColorType::red});
  const Vec3 s = slot();
  judge->stageID = 200;
  down({s.x + 1, 2});
  step();
  up({s.x + 1, 2});
  step(5);
  spawner->DestroyFireBall();
  EXPECT_EQ(recorded(), (std::vector<std::pair<int, int>>{{200, 2}}));
  judge->stageID = 201;  // a second ask would show under this id
  spawner->DestroyFireBall();
  step(120);
  EXPECT_EQ(recorded().size(), 1u);
}

TEST_F(Judge, ResetDuringFlightLeavesNothingWaitingWhenItLands) {
  judge->lightList = {&bulb(ColorType::blue, {-4.0f, 6.0f})};
  lineUp({ColorType::red, ColorType::red, ColorType::red});
  const Vec3 s = slot();
  down({s.x + 1, 2});
  step();
  up({s.x + 1, 2});
  step(5);
  spawner->ResetSpawner();
  ASSERT_TRUE(driver.stepUntil([&] { return aim->enabled(); }, 600));
  EXPECT_TRUE(failShown());  // asked with 0
}

// Up and right off a bar (which repaints the ball), then down and right into a red bulb.
TEST_F(Judge, BulbJudgesTheColourTheBarGaveTheBall) {
  struct Case {
    ColorType barColour;
    bool lit;
  };
  int id = 300;
  for (const Case c : {Case{ColorType::red, true}, Case{ColorType::yellow, false}}) {
    SCOPED_TRACE(static_cast<int>(c.barColour));
    lineUp({ColorType::blue, ColorType::blue});
    const Vec3 s = slot();
    ColorBar& strip = bar(c.barColour, {s.x + 3.5f, s.y + 3.5f}, 2.0f);
    Lights& light = bulb(ColorType::red, {s.x + 5.0f, s.y + 2.0f});
    judge->lightList = {&light};
    judge->stageID = ++id;
    step();

    throwAt({s.x + 3, s.y + 3});
    EXPECT_EQ(light.isClear, c.lit);
    EXPECT_EQ(userData->userStarDataList.size() == static_cast<size_t>(id - 300), c.lit);
    world.Destroy(&strip.gameObject());
    world.Destroy(&light.gameObject());
    step();
  }
}

}  // namespace
}  // namespace play_test
