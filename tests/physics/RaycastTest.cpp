// Ray queries: each shape kind placed by rotated and scaled transforms, nearest hit, filters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

using namespace eng;

namespace {

constexpr float kEps = 1e-4f;
const float kR2 = std::sqrt(0.5f);

class RaycastFixture : public ::testing::Test {
 public:
  RaycastFixture() : physics(world.AddSystem(std::make_unique<Physics2D>())) {}

  GameObject& object(const char* name, Vec2 pos, float rot = 0, Vec2 scale = {1, 1}, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.transform().setLocalPosition({pos, 0});
    o.transform().setLocalRotationZ(rot);
    o.transform().setLocalScale({scale.x, scale.y, 1});
    return o;
  }
  BoxCollider2D& box(const char* name, Vec2 pos, Vec2 size = {1, 1}) {
    return object(name, pos).AddComponent<BoxCollider2D>(size);
  }

  World world;
  Physics2D& physics;
};

struct RayCase {
  std::string name;
  std::function<void(RaycastFixture&)> build;
  Vec2 origin, direction;
  Vec2 point, normal;
  float distance;
};

class RaycastCases : public RaycastFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, HitsAtExpectedPointAndNormal) {
  const RayCase& c = GetParam();
  c.build(*this);
  RaycastHit2D hit = physics.raycast(c.origin, c.direction);
  ASSERT_TRUE(hit) << c.name;
  EXPECT_NEAR(hit.point.x, c.point.x, kEps) << c.name;
  EXPECT_NEAR(hit.point.y, c.point.y, kEps) << c.name;
  EXPECT_NEAR(hit.normal.x, c.normal.x, kEps) << c.name;
  EXPECT_NEAR(hit.normal.y, c.normal.y, kEps) << c.name;
  EXPECT_NEAR(hit.distance, c.distance, kEps) << c.name;
  EXPECT_NEAR(hit.fraction * c.direction.length(), c.distance, kEps) << c.name;
  EXPECT_EQ(hit.collider->gameObject().name(), "target") << c.name;
}

using F = RaycastFixture;
INSTANTIATE_TEST_SUITE_P(
    ShapeKinds, RaycastCases,
    ::testing::Values(
        // 1. plain box, face on
        RayCase{"box", [](F& f) { f.object("target", {0, 0}).AddComponent<BoxCollider2D>(Vec2{2, 1}); },
                {-5, 0}, {1, 0}, {-1, 0}, {-1, 0}, 4},
        // 2. box turned 90 degrees: its long side now runs along y
        RayCase{"box rotated 90", [](F& f) { f.object("target", {0, 0}, 90).AddComponent<BoxCollider2D>(Vec2{2, 1}); },
                {-5, 0.2f}, {1, 0}, {-0.5f, 0.2f}, {-1, 0}, 4.5f},
        // 3. box turned 45: the ray meets the local top face (y = 0.5) at x = -0.5 / sin 45
        RayCase{"box rotated 45", [](F& f) { f.object("target", {0, 0}, 45).AddComponent<BoxCollider2D>(Vec2{2, 1}); },
                {-5, 0}, {1, 0}, {-0.5f / kR2, 0}, {-kR2, kR2}, 5 - 0.5f / kR2},
        // 4. object scale (3, 0.5) stretches the unit box to x 0.5..3.5, y 0.75..1.25
        RayCase{"box scaled", [](F& f) { f.object("target", {2, 1}, 0, {3, 0.5f}).AddComponent<BoxCollider2D>(); },
                {2, 5}, {0, -1}, {2, 1.25f}, {0, 1}, 3.75f},
        // 5. parent at (1,0) turned 90 and scaled 2: child box at local (1,0) lands at (1,2), 2 x 2
        RayCase{"box under turned and scaled parent",
                [](F& f) {
                  GameObject& p = f.object("parent", {1, 0}, 90, {2, 2});
                  f.object("target", {1, 0}, 0, {1, 1}, &p).AddComponent<BoxCollider2D>();
                },
                {1, -5}, {0, 1}, {1, 1}, {0, -1}, 6},
        // 6. box offset in local space follows rotation and scale: offset (1,0), scale 2, turned 90 -> centre (0,2)
        RayCase{"box offset turned",
                [](F& f) { f.object("target", {0, 0}, 90, {2, 2}).AddComponent<BoxCollider2D>(Vec2{1, 1}, Vec2{1, 0}); },
                {0, 10}, {0, -1}, {0, 3}, {0, 1}, 7},
        // 7. circle: non-uniform scale takes the larger factor, radius 0.5 * 2
        RayCase{"circle scaled", [](F& f) { f.object("target", {3, 0}, 0, {2, 1}).AddComponent<CircleCollider2D>(0.5f); },
                {0, 0}, {1, 0}, {2, 0}, {-1, 0}, 2},
        // 8. circle offset (1,0) on an object turned 90 sits at (0,1)
        RayCase{"circle offset turned",
                [](F& f) { f.object("target", {0, 0}, 90).AddComponent<CircleCollider2D>(0.5f, Vec2{1, 0}); },
                {0, 5}, {0, -1}, {0, 1.5f}, {0, 1}, 3.5f},
        // 9. circle met off centre: normal is radial
        RayCase{"circle off centre", [](F& f) { f.object("target", {0, 0}).AddComponent<CircleCollider2D>(1.0f); },
                {-5, 0.6f}, {1, 0}, {-0.8f, 0.6f}, {-0.8f, 0.6f}, 4.2f},
        // 10. triangle, hypotenuse x + y = 2
        RayCase{"polygon",
                [](F& f) { f.object("target", {0, 0}).AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {2, 0}, {0, 2}}); },
                {5, 5}, {-1, -1}, {1, 1}, {kR2, kR2}, 4 * std::sqrt(2.0f)},
        // 11. the same triangle given clockwise
        RayCase{"polygon clockwise",
                [](F& f) { f.object("target", {0, 0}).AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {0, 2}, {2, 0}}); },
                {5, 5}, {-1, -1}, {1, 1}, {kR2, kR2}, 4 * std::sqrt(2.0f)},
        // 12. scale (2,1) then turn 180: corners (0,0) (-2,0) (0,-1), top face y = 0
        RayCase{"polygon turned and scaled",
                [](F& f) {
                  f.object("target", {0, 0}, 180, {2, 1}).AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
                },
                {-1, 5}, {0, -1}, {-1, 0}, {0, 1}, 5},
        // 13. mirrored by scale (-1,1): corners (0,0) (-1,0) (0,1), the winding flips
        RayCase{"polygon mirrored",
                [](F& f) {
                  f.object("target", {0, 0}, 0, {-1, 1}).AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
                },
                {-5, 0.25f}, {1, 0}, {-0.75f, 0.25f}, {-kR2, kR2}, 4.25f},
        // 14. a long direction vector: distance in world units, fraction along the vector
        RayCase{"unnormalised direction", [](F& f) { f.object("target", {0, 0}).AddComponent<BoxCollider2D>(Vec2{2, 1}); },
                {-5, 0}, {10, 0}, {-1, 0}, {-1, 0}, 4}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(RaycastFixture, NearestHitWinsWhateverTheOrderOfCreation) {
  box("far", {6, 0});
  box("near", {2, 0});
  box("middle", {4, 0});
  object("round", {3, 0}).AddComponent<CircleCollider2D>(0.2f).setEnabled(true);
  RaycastHit2D hit = physics.raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  EXPECT_NEAR(hit.distance, 1.5f, kEps);
  // Cast from beyond the near box, the circle comes first.
  hit = physics.raycast({2.7f, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "round");
}

TEST_F(RaycastFixture, MaxDistanceAndMissesReportNothing) {
  box("wall", {5, 0});
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 4.0f));
  EXPECT_TRUE(physics.raycast({0, 0}, {1, 0}, 4.5f));
  EXPECT_FALSE(physics.raycast({0, 0}, {-1, 0}));   // pointing away
  EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}));    // passes beside
  EXPECT_FALSE(physics.raycast({0, 0}, {0, 0}));    // no direction
  EXPECT_FALSE(physics.raycast({0, 0}, {NAN, 1}));  // bad direction
}

TEST_F(RaycastFixture, SkipsDisabledIgnoredInactiveAndDestroyedShapes) {
  BoxCollider2D& off = box("off", {1, 0}, {0.2f, 4});
  off.setEnabled(false);
  GameObject& ignored = object("ignored", {2, 0});
  ignored.setLayer(kLayerIgnoreRaycast);
  ignored.AddComponent<BoxCollider2D>(Vec2{0.2f, 4});
  GameObject& hidden = object("hidden", {3, 0});
  hidden.AddComponent<BoxCollider2D>(Vec2{0.2f, 4});
  hidden.SetActive(false);
  GameObject& doomed = object("doomed", {4, 0});
  doomed.AddComponent<BoxCollider2D>(Vec2{0.2f, 4});
  world.Destroy(&doomed);  // not torn down until the frame ends, yet already gone for queries
  GameObject& trigger = object("trigger", {5, 0});
  trigger.AddComponent<BoxCollider2D>(Vec2{0.2f, 4}).setTrigger(true);
  BoxCollider2D& skipped = box("skipped", {6, 0}, {0.2f, 4});
  box("wall", {7, 0}, {0.2f, 4});

  auto first = [&](uint32_t mask = kDefaultRaycastLayers, const Collider2D* ignore = nullptr) {
    RaycastHit2D h = physics.raycast({0, 0}, {1, 0}, INFINITY, mask, ignore);
    return h ? h.collider->gameObject().name() : std::string("none");
  };
  EXPECT_EQ(first(), "trigger");
  physics.setQueriesHitTriggers(false);
  EXPECT_EQ(first(), "skipped");
  EXPECT_EQ(first(kDefaultRaycastLayers, &skipped), "wall");
  EXPECT_EQ(first(kAllLayers), "ignored");  // the layer is left out by the default mask only
  EXPECT_EQ(first(1u << 5), "none");

  off.setEnabled(true);
  EXPECT_EQ(first(), "off");
  hidden.SetActive(true);
  off.setEnabled(false);
  EXPECT_EQ(first(), "hidden");
}

// A ray from inside a shape, or from its outline inwards, does not hit that shape: the guide
// trace casts from hit points and must never get a zero-length hit on the same piece.
TEST_F(RaycastFixture, RayStartingInsideOrOnAShapeIgnoresIt) {
  box("around", {0, 0}, {2, 2});
  object("ball", {0, 0}).AddComponent<CircleCollider2D>(0.5f);
  box("beyond", {5, 0});
  RaycastHit2D hit = physics.raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "beyond");
  hit = physics.raycast({-1, 0}, {1, 0});  // on the box's left face, pointing in
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "ball");
  EXPECT_NEAR(hit.distance, 0.5f, kEps);
  hit = physics.raycast({-0.5f, 0}, {1, 0});  // on the circle's outline, pointing in
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "beyond");
}

TEST_F(RaycastFixture, PlacementFollowsTransformsFromFrameToFrameAndOnSync) {
  BoxCollider2D& b = box("mover", {5, 0});
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 4.5f, kEps);
  b.transform().setLocalPosition({3, 0, 0});
  // Same frame: the frame's first query placed everything already.
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 4.5f, kEps);
  physics.syncTransforms();
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 2.5f, kEps);
  b.transform().setLocalPosition({8, 0, 0});
  FrameDriver(world).step();
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 7.5f, kEps);
  // A shape re-shaped or created after the frame's first query is placed at once.
  b.setSize({3, 1});
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 6.5f, kEps);
  box("late", {2, 0});
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 1.5f, kEps);
}

// The guide trace's pattern: switch the shape just hit off for one cast, then on again.
TEST_F(RaycastFixture, SwitchingTheHitShapeOffForOneCastSeesPastItAndRestoresIt) {
  BoxCollider2D& near = box("near", {2, 0}, {0.2f, 4});
  box("far", {4, 0}, {0.2f, 4});
  RaycastHit2D hit = physics.raycast({0, 0}, {1, 0});
  ASSERT_EQ(hit.collider, &near);
  near.setEnabled(false);
  RaycastHit2D next = physics.raycast({0, 0}, {1, 0});
  near.setEnabled(true);
  ASSERT_TRUE(next);
  EXPECT_EQ(next.collider->gameObject().name(), "far");
  EXPECT_EQ(physics.raycast({0, 0}, {1, 0}).collider, &near);
  EXPECT_EQ(physics.shapeCount(), 2);
}

TEST_F(RaycastFixture, BadPolygonsTakePartInNothing) {
  log::CaptureSink sink;
  object("line", {0, 0}).AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, -1}, {0, 0}, {0, 1}});
  object("concave", {5, 0}).AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, -1}, {1, 0}, {0.2f, 0}, {0, 1}, {-1, 0}});
  EXPECT_TRUE(sink.contains("degenerate"));
  EXPECT_TRUE(sink.contains("convex hull"));
  RaycastHit2D hit = physics.raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);  // the hull of the concave one, entered on its left corner
  EXPECT_EQ(hit.collider->gameObject().name(), "concave");
  EXPECT_NEAR(hit.point.x, 4, kEps);
}

TEST_F(RaycastFixture, DestroyedShapesLeaveTheWorld) {
  GameObject& o = object("gone", {2, 0});
  o.AddComponent<BoxCollider2D>();
  EXPECT_TRUE(physics.raycast({0, 0}, {1, 0}));
  world.Destroy(&o);
  FrameDriver(world).step();
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}));
  EXPECT_EQ(physics.shapeCount(), 0);
  box("reuses the slot", {3, 0});
  EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}).distance, 2.5f, kEps);
}

// The guide keeps its trace while the ray version stands: it must stand over frames of a still
// board (or every held frame traces again) and move on with any change a ray could see.
TEST_F(RaycastFixture, RayVersionMovesOnlyWithWhatARayCouldSee) {
  BoxCollider2D& b = box("piece", {2, 0});
  FrameDriver frames(world);
  frames.step();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const Case cases[] = {
      {"frames of a still board", [&] { frames.step(3); }, false},
      {"set again where it stands", [&] { b.transform().setLocalPosition({2, 0, 0}); }, false},
      {"moved and put back before the frame reads it",
       [&] {
         b.transform().setLocalPosition({9, 0, 0});
         b.transform().setLocalPosition({2, 0, 0});
       },
       false},
      {"moved", [&] { b.transform().setLocalPosition({2.5f, 0, 0}); }, true},
      {"resized", [&] { b.setSize({1, 2}); }, true},
      {"switched off", [&] { b.setEnabled(false); }, true},
      {"switched on", [&] { b.setEnabled(true); }, true},
      {"triggers left out of queries", [&] { physics.setQueriesHitTriggers(false); }, true},
      {"a shape added", [&] { box("more", {5, 0}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = physics.rayVersion();
    c.change();
    frames.step();
    EXPECT_EQ(physics.rayVersion() != before, c.moves);
  }
}

}  // namespace

// The four-wide sweep against the plain loop: a crowded board of every kind (some switched
// off, some on the ignored layer, some triggers, two exact twins for ties, a count that is no
// multiple of four), thousands of rays from everywhere with every filter: the same hit, bit
// for bit, or none.
TEST_F(RaycastFixture, TheBoxSweepFindsWhatThePlainLoopFinds) {
  uint32_t seed = 2024;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
  std::vector<Collider2D*> shapes;
  auto addPieces = [&](int count) {
    for (int i = 0; i < count; ++i) {
      GameObject& o = object("piece", {range(-5, 5), range(-8, 8)}, range(0, 360), {range(0.5f, 1.5f), range(0.5f, 1.5f)});
      Collider2D* c = nullptr;
      switch (i % 3) {
        case 0: c = &o.AddComponent<BoxCollider2D>(Vec2{range(0.2f, 2), range(0.2f, 1)}); break;
        case 1: c = &o.AddComponent<CircleCollider2D>(range(0.2f, 0.8f)); break;
        default: c = &o.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-0.5f, -0.4f}, {0.6f, -0.3f}, {0.1f, 0.7f}});
      }
      if (i % 7 == 3) c->setEnabled(false);
      if (i % 11 == 5) o.setLayer(kLayerIgnoreRaycast);
      if (i % 5 == 2) c->setTrigger(true);
      shapes.push_back(c);
    }
  };
  box("twin", {0, 9}, {12, 0.5f});
  box("twin", {0, 9}, {12, 0.5f});  // the same distance from below: the tie rule decides
  // A board the size of a stage (each entered box tested as the sweep finds it), then a
  // crowded one (boxes sorted by where the ray enters them).
  for (int pieces : {14, 23}) {
    addPieces(pieces);
    physics.syncTransforms();
    int hits = 0;
    for (int k = 0; k < 4000; ++k) {
      const Vec2 o{range(-6, 6), range(-9, 9)};
      const float a = range(0, 2 * kPi);
      const Vec2 d = k % 97 == 0   ? Vec2{0, 1}
                     : k % 89 == 0 ? Vec2{-1, 0}
                     : k % 2 == 0  ? Vec2{std::cos(a), std::sin(a)}.normalized()  // as the tracer casts
                                   : Vec2{std::cos(a), std::sin(a)} * range(0.1f, 3);
      const float maxDistance = k % 3 == 0 ? range(0.5f, 10) : std::numeric_limits<float>::infinity();
      const uint32_t mask = k % 4 == 1 ? kAllLayers : kDefaultRaycastLayers;
      const Collider2D* ignore = k % 2 ? shapes[static_cast<size_t>(k) % shapes.size()] : nullptr;
      physics.setQueriesHitTriggers(k % 6 != 0);
      RaycastHit2D fast = physics.raycast(o, d, maxDistance, mask, ignore);
      RaycastHit2D plain = physics.raycastPlain(o, d, maxDistance, mask, ignore);
      ASSERT_EQ(fast.collider, plain.collider) << pieces << " pieces, ray " << k;
      if (!fast) continue;
      ++hits;
      ASSERT_EQ(std::memcmp(&fast.point, &plain.point, sizeof fast.point), 0) << pieces << " pieces, ray " << k;
      ASSERT_EQ(std::memcmp(&fast.normal, &plain.normal, sizeof fast.normal), 0) << pieces << " pieces, ray " << k;
      ASSERT_EQ(fast.distance, plain.distance) << pieces << " pieces, ray " << k;
      ASSERT_EQ(fast.fraction, plain.fraction) << pieces << " pieces, ray " << k;
    }
    EXPECT_GT(hits, 1000) << pieces << " pieces";
  }
}
