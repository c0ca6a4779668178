// The guide line tracer: aim rejection, reflection off walls and bulbs, the 30-reflection cap,
// paths that end early, and how many segments the dotted line joins.
#include <algorithm>
#include <functional>

#include "PlayBoard.h"

namespace play_test {
namespace {

class Tracer : public PlayBoard {
 protected:
  void SetUp() override { lineUp({ColorType::red}); }

  // Traces towards aim and returns how many dots that trace requested.
  size_t trace(eng::Vec3 aimAt) {
    const size_t before = dots->dots().size();
    guide->DrawGuide(aimAt);
    return dots->dots().size() - before;
  }
  bool dotAt(eng::Vec2 p) const {
    const auto& d = dots->dots();
    return std::any_of(d.begin(), d.end(), [&](eng::Vec2 q) { return (q - p).length() < 1e-5f; });
  }
};

TEST_F(Tracer, AimBandAndCityBlockRejection) {
  addWalls();
  const eng::Vec3 s = slot();
  struct Case {
    const char* what;
    eng::Vec3 aimAt;
    bool accepted;
  };
  const Case cases[] = {
      {"top edge of the band", {s.x + 0.5f, 8.5f, 0}, true},
      {"top bar", {s.x + 0.5f, 8.6f, 0}, false},
      {"bottom bar", {s.x + 3.0f, -7.6f, 0}, false},
      {"city-block 1.9 from the ball", {s.x + 1.5f, s.y + 0.4f, 0}, false},
      {"city-block 2.1 from the ball", {s.x + 1.5f, s.y + 0.6f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t drawn = trace(c.aimAt);
    if (c.accepted) {
      EXPECT_GE(guide->hitPointList.size(), 2u);
      EXPECT_GT(drawn, 0u);
    } else {
      ASSERT_EQ(guide->hitPointList.size(), 1u);
      EXPECT_EQ(guide->hitPointList[0], s);
      EXPECT_EQ(drawn, 0u);
    }
  }
}

TEST_F(Tracer, NonReflectingFirstHitGivesTwoPointsAndOneSegment) {
  addWalls();
  const eng::Vec3 s = slot();
  addBox("Key", {s.x, s.y + 4.0f}, {1.0f, 0.5f}, "key");
  guide->DrawPointCount = 7;
  const size_t drawn = trace({s.x, s.y + 3.0f, 0});
  ASSERT_EQ(guide->hitPointList.size(), 2u);
  EXPECT_EQ(guide->hitPointList[0], s);
  ExpectNear(guide->hitPointList[1], {s.x, s.y + 3.75f, 0});
  // One segment: every dot on it, the first at the launch point, none at its end.
  EXPECT_GT(drawn, 0u);
  EXPECT_TRUE(dotAt(s.xy()));
  EXPECT_FALSE(dotAt(guide->hitPointList[1].xy()));
  for (eng::Vec2 d : dots->dots()) {
    EXPECT_NEAR(d.x, s.x, 1e-5f);
    EXPECT_LT(d.y, s.y + 3.75f);
  }
}

TEST_F(Tracer, BulbReflectsLikeAWallUntilItsShapeIsOff) {
  addWalls();
  const eng::Vec3 s = slot();
  eng::GameObject& bulb = addBox("Bulb", {s.x, s.y + 4.0f}, {1.0f, 0.5f}, board::kTagBulb);
  const eng::Vec3 up{s.x, s.y + 3.0f, 0};

  // Straight up, back down through the slot ball (never seen by rays) onto the floor.
  trace(up);
  ASSERT_EQ(guide->hitPointList.size(), 3u);
  ExpectNear(guide->hitPointList[1], {s.x, s.y + 3.75f, 0});
  ExpectNear(guide->hitPointList[2], {s.x, board::kFloorY, 0});
  EXPECT_TRUE(bulb.GetComponent<eng::Collider2D>()->enabled());

  // A lit or locked bulb has its shape off: the path passes it and reflects off the top wall.
  bulb.GetComponent<eng::Collider2D>()->setEnabled(false);
  trace(up);
  ASSERT_EQ(guide->hitPointList.size(), 3u);
  ExpectNear(guide->hitPointList[1], {s.x, board::kWallTopY, 0});
}

TEST_F(Tracer, FacingWallsStopAfterThirtyReflections) {
  const eng::Vec3 s = slot();
  addBox("Left", {s.x - 3.0f, s.y}, {0.5f, 1.0f}, board::kTagReflect);
  addBox("Right", {s.x + 3.0f, s.y}, {0.5f, 1.0f}, board::kTagReflect);
  trace({s.x + 2.5f, s.y, 0});
  // 30 reflections and the 31st hit, a reflecting wall too: 32 points.
  ASSERT_EQ(guide->hitPointList.size(), 32u);
  for (size_t k = 1; k < guide->hitPointList.size(); ++k) {
    SCOPED_TRACE(k);
    const float side = (k % 2 == 1) ? 1.0f : -1.0f;
    ExpectNear(guide->hitPointList[k], {s.x + side * 2.75f, s.y, 0});
  }
}

TEST_F(Tracer, PathsThatFindNothingEndQuietly) {
  // No walls: a board left open.
  const eng::Vec3 s = slot();
  eng::log::CaptureSink sink;

  // 1. The first ray hits nothing: the launch point alone, nothing drawn.
  EXPECT_EQ(trace({s.x + 3.0f, s.y, 0}), 0u);
  EXPECT_EQ(guide->hitPointList.size(), 1u);

  // 2. A reflected ray that hits nothing ends the path at its last reflection.
  addBox("Mirror", {s.x, s.y + 4.0f}, {2.0f, 0.5f}, board::kTagReflect);
  EXPECT_GT(trace({s.x, s.y + 3.0f, 0}), 0u);
  ASSERT_EQ(guide->hitPointList.size(), 2u);
  ExpectNear(guide->hitPointList[1], {s.x, s.y + 3.75f, 0});
  EXPECT_FALSE(sink.contains("rror"));
}

TEST_F(Tracer, DottedLineJoinsTheLeadingDrawPointCountPoints) {
  const std::vector<eng::Vec3> path{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Case {
    int drawPointCount;
    int segments;
  };
  for (const Case c : {Case{7, 3}, Case{3, 2}, Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.drawPointCount);
    step(3);  // earlier lines are gone
    ASSERT_TRUE(dots->dots().empty());
    guide->hitPointList = path;
    guide->DrawPointCount = c.drawPointCount;
    guide->ConnectPoint();
    // A segment's first dot sits on its start point; none sits on the end of the last one.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(dotAt(path[static_cast<size_t>(j)].xy()), j < c.segments) << "point " << j;
  }
}

TEST_F(Tracer, LineVanishesAtThePhysicsStepAfterTheLastRequest) {
  addWalls();
  const eng::Vec3 s = slot();
  down({s.x + 1.0f, 2.0f});
  step();
  EXPECT_FALSE(dots->dots().empty());  // drawn in the frame of the held event
  up({s.x + 1.0f, 2.0f});
  aim->setEnabled(false);  // keep the ball: only the line matters here
  step(2);
  EXPECT_TRUE(dots->dots().empty());
}

TEST_F(Tracer, NoBallInTheSlotTracesNothing) {
  addWalls();
  const eng::Vec3 s = slot();
  trace({s.x + 1.0f, 2.0f, 0});
  ASSERT_GE(guide->hitPointList.size(), 2u);
  spawner->ResetSpawner();
  step();  // the slot ball is destroyed at the frame's end
  EXPECT_EQ(trace({s.x + 1.0f, 2.0f, 0}), 0u);
  EXPECT_TRUE(guide->hitPointList.empty());
}

// The same aim traced again must see every change of the board since: each change below is
// made between two traces at one aim, and the second must be what a tracer that never traced
// before finds there. The line is drawn at every request either way.
TEST_F(Tracer, AHeldAimSeesEveryChangeOfTheBoard) {
  addWalls();
  const eng::Vec3 s = slot();
  const eng::Vec3 upLeft{s.x - 0.5f, s.y + 3.0f, 0};
  struct Case {
    const char* what;
    std::function<void(eng::GameObject& mirror)> change;
    int frames;  // run before the second trace: a moved transform is read at a frame's start
  };
  const Case cases[] = {
      {"nothing", [](eng::GameObject&) {}, 0},
      {"nothing, frames later", [](eng::GameObject&) {}, 3},
      {"mirror moved", [](eng::GameObject& m) { m.transform().setLocalPosition(m.transform().localPosition() + eng::Vec3{0, 1.0f, 0}); }, 1},
      {"mirror turned", [](eng::GameObject& m) { m.transform().setLocalRotationZ(20); }, 1},
      {"mirror resized", [](eng::GameObject& m) { m.GetComponent<eng::BoxCollider2D>()->setSize({3.0f, 1.5f}); }, 0},
      {"mirror switched off", [](eng::GameObject& m) { m.GetComponent<eng::Collider2D>()->setEnabled(false); }, 0},
      {"mirror hidden", [](eng::GameObject& m) { m.SetActive(false); }, 0},
      {"mirror destroyed, frame not over", [&](eng::GameObject& m) { world.Destroy(&m); }, 0},
      {"a second mirror in the way", [&](eng::GameObject&) { addBox("Second", {s.x - 0.3f, s.y + 1.5f}, {0.5f, 0.3f}, board::kTagReflect); }, 0},
      {"the list cleared by its holder", [&](eng::GameObject&) { guide->InitHitPointList(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject& mirror = addBox("Mirror", {s.x - 1.0f, s.y + 5.0f}, {2.0f, 0.5f}, board::kTagReflect);
    trace(upLeft);
    ASSERT_GE(guide->hitPointList.size(), 3u);
    c.change(mirror);
    step(c.frames);
    EXPECT_GT(trace(upLeft), 0u);
    auto& fresh = world.CreateObject("Fresh").AddComponent<GuideLineDrawer>();
    fresh.startPos = guide->startPos;
    fresh.DrawGuide(upLeft);
    EXPECT_EQ(guide->hitPointList, fresh.hitPointList);
    for (const char* name : {"Mirror", "Second", "Fresh"})
      while (eng::GameObject* o = world.Find(name)) {
        world.Destroy(o);
        step();
      }
  }
}

}  // namespace
}  // namespace play_test
