// Physics benchmarks: the guide trace (31 reflecting ray casts) on boards of 12, 20, 40 and 80
// pieces, and one contact step with 12 and 60 shapes; ours against Box2D 2.4 on the same board
// in the same run. Read the ratios (BM_GuideTrace / BM_GuideTraceBox2D, BM_ContactStep /
// BM_ContactStepBox2D), not the times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

#if defined(LUMEN_HAVE_BOX2D)
#include <box2d/box2d.h>
#endif

using namespace eng;

namespace {

// ---------------------------------------------------------------- the board, engine-neutral

enum class Kind { Box, Circle, Polygon };
struct PieceSpec {
  Kind kind;
  Vec2 pos;
  float rotDeg;
  Vec2 size;                 // box
  float radius;              // circle
  std::vector<Vec2> points;  // polygon, local, counter-clockwise
};

// Small deterministic generator: the board must be the same for both engines and every run.
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

constexpr float kHalfW = 6, kHalfH = 9, kWall = 0.5f;
const Vec2 kLaunch{0.26f, -8.2f};

std::vector<PieceSpec> makeBoard(int pieces) {
  std::vector<PieceSpec> out;
  // Four walls closing the board.
  out.push_back({Kind::Box, {0, kHalfH}, 0, {2 * kHalfW + 2 * kWall, kWall}, 0, {}});
  out.push_back({Kind::Box, {0, -kHalfH}, 0, {2 * kHalfW + 2 * kWall, kWall}, 0, {}});
  out.push_back({Kind::Box, {-kHalfW, 0}, 0, {kWall, 2 * kHalfH}, 0, {}});
  out.push_back({Kind::Box, {kHalfW, 0}, 0, {kWall, 2 * kHalfH}, 0, {}});
  Lcg rng{12345};
  for (int i = 0; i < pieces; ++i) {
    PieceSpec p{};
    p.pos = {rng.range(-5.2f, 5.2f), rng.range(-6.5f, 8.0f)};
    p.rotDeg = rng.range(0, 180);
    switch (i % 3) {
      case 0:
        p.kind = Kind::Box;
        p.size = {rng.range(0.4f, 1.6f), rng.range(0.19f, 0.6f)};
        break;
      case 1:
        p.kind = Kind::Circle;
        p.radius = rng.range(0.2f, 0.5f);
        break;
      default: {
        p.kind = Kind::Polygon;
        int n = 5 + static_cast<int>(rng.next() * 2);  // pentagon or hexagon
        float r = rng.range(0.3f, 0.6f);
        for (int k = 0; k < n; ++k) {
          float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
          p.points.push_back({r * std::cos(a), r * std::sin(a)});
        }
      }
    }
    out.push_back(p);
  }
  return out;
}

// Aims spread over the upper half-plane from the launch point; each iteration takes the next.
Vec2 aim(int i) {
  float a = (20 + static_cast<float>(i % 29) * 5) * kDeg2Rad;
  return {std::cos(a), std::sin(a)};
}

constexpr int kReflections = 30;  // 31 casts per trace

// ---------------------------------------------------------------- ours

struct OurBoard {
  World world;
  Physics2D* physics;
  explicit OurBoard(const std::vector<PieceSpec>& specs) {
    physics = &world.AddSystem(std::make_unique<Physics2D>());
    for (const PieceSpec& s : specs) {
      GameObject& o = world.CreateObject("piece");
      o.setTag("box");
      o.transform().setLocalPosition({s.pos, 0});
      o.transform().setLocalRotationZ(s.rotDeg);
      switch (s.kind) {
        case Kind::Box: o.AddComponent<BoxCollider2D>(s.size); break;
        case Kind::Circle: o.AddComponent<CircleCollider2D>(s.radius); break;
        case Kind::Polygon: o.AddComponent<PolygonCollider2D>(s.points); break;
      }
    }
    // The ball in the launch slot: a shape the ray starts in, left out by its layer.
    GameObject& ball = world.CreateObject("ball");
    ball.setLayer(kLayerIgnoreRaycast);
    ball.transform().setLocalPosition({kLaunch, 0});
    ball.AddComponent<CircleCollider2D>(0.25f);
    physics->syncTransforms();
  }
};

// The guide trace as the tracer does it: the shape just hit sits out the next cast (passed as
// the ignored shape), and a hit on a shape tagged other than "box" ends the path.
template <class Cast>
int traceOurs(Physics2D& physics, Vec2 start, Vec2 dir, Vec2* points, Cast&& cast) {
  int n = 0;
  points[n++] = start;
  RaycastHit2D hit = cast(physics, start, dir, nullptr);
  Vec2 prev = start;
  for (int i = 0; i < kReflections && hit && hit.collider->CompareTag("box"); ++i) {
    points[n++] = hit.point;
    Vec2 r = reflect(hit.point - prev, hit.normal).normalized();
    prev = hit.point;
    hit = cast(physics, prev, r, hit.collider);
  }
  if (hit) points[n++] = hit.point;
  return n;
}

RaycastHit2D sweepCast(Physics2D& p, Vec2 o, Vec2 d, const Collider2D* ignore) {
  return p.raycast(o, d, std::numeric_limits<float>::infinity(), kDefaultRaycastLayers, ignore);
}
RaycastHit2D plainCast(Physics2D& p, Vec2 o, Vec2 d, const Collider2D* ignore) {
  return p.raycastPlain(o, d, std::numeric_limits<float>::infinity(), kDefaultRaycastLayers, ignore);
}

template <RaycastHit2D (*Cast)(Physics2D&, Vec2, Vec2, const Collider2D*)>
void guideTrace(benchmark::State& state) {
  OurBoard board(makeBoard(static_cast<int>(state.range(0))));
  Vec2 points[kReflections + 2];
  int64_t casts = 0, i = 0;
  auto counted = [&](Physics2D& p, Vec2 o, Vec2 d, const Collider2D* ignore) {
    ++casts;
    return Cast(p, o, d, ignore);
  };
  for (auto _ : state) {
    int n = traceOurs(*board.physics, kLaunch, aim(static_cast<int>(i++)), points, counted);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(points[n - 1]);
  }
  state.counters["casts_per_trace"] = static_cast<double>(casts) / static_cast<double>(state.iterations());
}

void BM_GuideTrace(benchmark::State& state) { guideTrace<sweepCast>(state); }
BENCHMARK(BM_GuideTrace)->Arg(12)->Arg(20)->Arg(40)->Arg(80);
// The same trace through the plain loop over every shape: the sweep's own baseline.
void BM_GuideTracePlain(benchmark::State& state) { guideTrace<plainCast>(state); }
BENCHMARK(BM_GuideTracePlain)->Arg(12)->Arg(20)->Arg(40)->Arg(80);

// The trace's two halves, to read where its time goes. Each cast waits on the one before: its
// origin and direction come from the last hit through the tracer's arithmetic (the point, the
// reflection, its normalising). BM_GuideCastsUnchained feeds the same casts without that wait
// (every aim's casts recorded first); BM_GuideChainOnly runs that arithmetic alone, each cast's
// distance and normal given. A trace costs about the casts plus the part of the chain they
// cannot hide; the chain is the tracer's, paid alike whatever answers the casts.
struct RecordedCast {
  Vec2 origin, dir;
  const Collider2D* ignore;
  float t;
  Vec2 normal;
};

std::vector<std::vector<RecordedCast>> recordTraces(Physics2D& physics) {
  std::vector<std::vector<RecordedCast>> traces;
  Vec2 points[kReflections + 2];
  for (int k = 0; k < 29; ++k) {
    std::vector<RecordedCast>& casts = traces.emplace_back();
    traceOurs(physics, kLaunch, aim(k), points, [&](Physics2D& p, Vec2 o, Vec2 d, const Collider2D* ignore) {
      RaycastHit2D hit = sweepCast(p, o, d, ignore);
      if (hit) casts.push_back({o, d, ignore, hit.distance, hit.normal});
      return hit;
    });
  }
  return traces;
}

void BM_GuideCastsUnchained(benchmark::State& state) {
  OurBoard board(makeBoard(static_cast<int>(state.range(0))));
  const auto traces = recordTraces(*board.physics);
  size_t i = 0;
  for (auto _ : state) {
    for (const RecordedCast& c : traces[i]) {
      RaycastHit2D hit = sweepCast(*board.physics, c.origin, c.dir, c.ignore);
      benchmark::DoNotOptimize(hit);
    }
    i = i + 1 == traces.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_GuideCastsUnchained)->Arg(12)->Arg(20);

void BM_GuideChainOnly(benchmark::State& state) {
  OurBoard board(makeBoard(static_cast<int>(state.range(0))));
  const auto traces = recordTraces(*board.physics);
  size_t i = 0;
  for (auto _ : state) {
    Vec2 o = kLaunch, d = aim(static_cast<int>(i));
    for (const RecordedCast& c : traces[i]) {
      const Vec2 p = o + d * c.t;
      d = reflect(p - o, c.normal).normalized();
      o = p;
    }
    benchmark::DoNotOptimize(o);
    benchmark::DoNotOptimize(d);
    i = i + 1 == traces.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_GuideChainOnly)->Arg(12)->Arg(20);

#if defined(LUMEN_HAVE_BOX2D)

struct Box2DBoard {
  b2World world{b2Vec2(0, 0)};
  explicit Box2DBoard(const std::vector<PieceSpec>& specs, bool sensors = false) {
    b2FixtureDef fd;
    fd.isSensor = sensors;
    for (const PieceSpec& s : specs) {
      b2BodyDef bd;
      bd.type = b2_staticBody;
      bd.position.Set(s.pos.x, s.pos.y);
      bd.angle = s.rotDeg * kDeg2Rad;
      b2Body* body = world.CreateBody(&bd);
      switch (s.kind) {
        case Kind::Box: {
          b2PolygonShape shape;
          shape.SetAsBox(s.size.x / 2, s.size.y / 2);
          fd.shape = &shape;
          body->CreateFixture(&fd);
          break;
        }
        case Kind::Circle: {
          b2CircleShape shape;
          shape.m_radius = s.radius;
          fd.shape = &shape;
          body->CreateFixture(&fd);
          break;
        }
        case Kind::Polygon: {
          b2Vec2 pts[b2_maxPolygonVertices];
          int n = static_cast<int>(s.points.size());
          for (int k = 0; k < n; ++k) pts[k].Set(s.points[static_cast<size_t>(k)].x, s.points[static_cast<size_t>(k)].y);
          b2PolygonShape shape;
          shape.Set(pts, n);
          fd.shape = &shape;
          body->CreateFixture(&fd);
          break;
        }
      }
    }
  }
};

// Nearest hit, leaving out one fixture: Box2D's cheapest way to switch a shape off for a cast
// (disabling the body would rebuild its broad-phase proxies).
struct Closest : b2RayCastCallback {
  b2Fixture* skip = nullptr;
  b2Fixture* fixture = nullptr;
  b2Vec2 point, normal;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    if (f == skip) return -1;
    fixture = f;
    point = p;
    normal = n;
    return fraction;
  }
};

// Box2D rays are segments: long enough to cross the whole board.
constexpr float kRayLength = 100;

int traceBox2D(b2World& world, Vec2 start, Vec2 dir, Vec2* points) {
  int n = 0;
  points[n++] = start;
  b2Vec2 p(start.x, start.y);
  Closest cb;
  world.RayCast(&cb, p, p + kRayLength * b2Vec2(dir.x, dir.y));
  b2Vec2 prev = p;
  for (int i = 0; i < kReflections && cb.fixture; ++i) {
    b2Vec2 hp = cb.point;
    points[n++] = {hp.x, hp.y};
    Vec2 r = reflect(Vec2{hp.x - prev.x, hp.y - prev.y}, Vec2{cb.normal.x, cb.normal.y}).normalized();
    Closest next;
    next.skip = cb.fixture;
    world.RayCast(&next, hp, hp + kRayLength * b2Vec2(r.x, r.y));
    prev = hp;
    cb = next;
  }
  if (cb.fixture) points[n++] = {cb.point.x, cb.point.y};
  return n;
}

void BM_GuideTraceBox2D(benchmark::State& state) {
  std::vector<PieceSpec> specs = makeBoard(static_cast<int>(state.range(0)));
  Box2DBoard board(specs);
  // Same board, same rules: the paths must agree (up to rounding, which a long bounce chain
  // can amplify, so only the leading points are compared).
  OurBoard ours(specs);
  Vec2 a[kReflections + 2], b[kReflections + 2];
  int agreeing = 0, compared = 0;
  for (int k = 0; k < 29; ++k) {
    int na = traceOurs(*ours.physics, kLaunch, aim(k), a, sweepCast);
    int nb = traceBox2D(board.world, kLaunch, aim(k), b);
    for (int j = 0; j < std::min({na, nb, 6}); ++j, ++compared)
      if (distance(a[j], b[j]) < 1e-2f) ++agreeing;
  }
  int64_t i = 0;
  for (auto _ : state) {
    int n = traceBox2D(board.world, kLaunch, aim(static_cast<int>(i++)), b);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(b[n - 1]);
  }
  state.counters["leading_points_agreeing"] = static_cast<double>(agreeing) / static_cast<double>(compared);
}
BENCHMARK(BM_GuideTraceBox2D)->Arg(12)->Arg(20)->Arg(40)->Arg(80);

#else

void BM_GuideTraceBox2D(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("Box2D not found (Debian package libbox2d-dev): no baseline measured");
}
BENCHMARK(BM_GuideTraceBox2D)->Arg(12)->Arg(20)->Arg(40)->Arg(80);

#endif

// The ball's way across the board: one step of a flight at the game's 17 units/s, bouncing
// off the board's edges, the same in both engines.
struct Flight {
  Vec2 pos = kLaunch, vel = Vec2{0.37f, 0.93f}.normalized() * (17 * 0.02f);
  Vec2 next() {
    pos += vel;
    if (pos.x < -5.5f || pos.x > 5.5f) vel.x = -vel.x;
    if (pos.y < -8.5f || pos.y > 8.5f) vel.y = -vel.y;
    return pos;
  }
};

// One physics step with a ball flying among static pieces; state.range(0) shapes in all, the
// ball and the four walls among them.
void BM_ContactStep(benchmark::State& state) {
  OurBoard board(makeBoard(static_cast<int>(state.range(0)) - 5));
  GameObject& ball = *board.world.roots().back();
  ball.setLayer(kLayerDefault);
  Physics2D& physics = *board.physics;
  physics.onPhysicsStep(board.world);
  Flight flight;
  for (auto _ : state) {
    ball.transform().setLocalPosition({flight.next(), 0});
    physics.onPhysicsStep(board.world);
  }
}
BENCHMARK(BM_ContactStep)->Arg(12)->Arg(60);

#if defined(LUMEN_HAVE_BOX2D)

// The same board in Box2D: static sensors, the ball a dynamic circle placed each step as ours
// is (a contact needs a dynamic body), and b2World::Step finding the sensor contacts.
void BM_ContactStepBox2D(benchmark::State& state) {
  Box2DBoard board(makeBoard(static_cast<int>(state.range(0)) - 5), /*sensors=*/true);
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position.Set(kLaunch.x, kLaunch.y);
  b2Body* ball = board.world.CreateBody(&bd);
  b2CircleShape circle;
  circle.m_radius = 0.25f;
  ball->CreateFixture(&circle, 1);
  struct Counter : b2ContactListener {
    int64_t begins = 0;
    void BeginContact(b2Contact*) override { ++begins; }
  } counter;
  board.world.SetContactListener(&counter);
  board.world.Step(0.02f, 8, 3);
  Flight flight;
  for (auto _ : state) {
    Vec2 p = flight.next();
    ball->SetTransform(b2Vec2(p.x, p.y), 0);
    board.world.Step(0.02f, 8, 3);
  }
  benchmark::DoNotOptimize(counter.begins);
}
BENCHMARK(BM_ContactStepBox2D)->Arg(12)->Arg(60);

#else

void BM_ContactStepBox2D(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("Box2D not found (Debian package libbox2d-dev): no baseline measured");
}
BENCHMARK(BM_ContactStepBox2D)->Arg(12)->Arg(60);

#endif

// Switching a shape off and on again, as the trace does around each cast.
void BM_ShapeToggle(benchmark::State& state) {
  OurBoard board(makeBoard(80));
  Collider2D* c = board.world.roots()[10]->GetComponent<Collider2D>();
  for (auto _ : state) {
    c->setEnabled(false);
    c->setEnabled(true);
  }
  benchmark::DoNotOptimize(c);
}
BENCHMARK(BM_ShapeToggle);

}  // namespace
