// BoardModel: stage geometry off the built scene, and the fast flight.
#include "lib/BoardModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "app/headless/BoardGame.h"
#include "pieces/Batery.h"
#include "pieces/BateryLight.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "pieces/StageSetter.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "scene/BallTemplates.h"
#include "scene/BoardGeometry.h"

namespace stagetool {
namespace {

constexpr int kMaxReflections = 30;
constexpr float kSpeed = 17.0f;  // the magazine's flight speed
// The ball's circle: full radius, its size while waiting, the growth on the throw and the swell
// a colour piece gives it (to 1.5 in 0.2 s, back to 1 in 0.1 s).
constexpr float kRadius = scene::kBallRadius;
constexpr float kStartScale = scene::kBallStartScale;
constexpr float kGrowSeconds = 0.2f;
constexpr float kSwellScale = 1.5f, kSwellSeconds = 0.2f, kBackSeconds = 0.1f;
// Contacts decided closer than this to the circle's edge are too close to call, as are two
// events that interact less than one physics step of flight apart (0.02 s at 17 units/s).
constexpr float kContactMargin = 0.04f;
constexpr float kOrderMargin = 0.4f;
constexpr float kSubStep = 0.2f;
// The beam reaches its full 20 units in 0.25 s.
constexpr float kBeamSeconds = 0.25f, kBeamLength = 20.0f;

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float segmentPointDistance(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 ab = b - a;
  float len2 = eng::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(eng::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length();
}

Vec2 edgeNormal(const Outline& o, int i) {
  Vec2 e = o.v[(i + 1) % o.n] - o.v[i];
  return Vec2{e.y, -e.x}.normalized();  // outward for counter-clockwise points
}

// Entry parameter of o + t d into the outline, t in (0, maxT]; the normal of the entry edge.
// A ray starting inside or on the outline does not hit it, as with the engine's casts.
bool rayEnter(const Outline& poly, Vec2 o, Vec2 d, float maxT, float* tHit, Vec2* normal) {
  float tIn = -std::numeric_limits<float>::infinity(), tOut = maxT;
  int inEdge = -1;
  for (int i = 0; i < poly.n; ++i) {
    Vec2 n = edgeNormal(poly, i);
    float num = eng::dot(n, poly.v[i] - o);
    float den = eng::dot(n, d);
    if (std::fabs(den) < 1e-12f) {
      if (num < 0) return false;
      continue;
    }
    float t = num / den;
    if (den < 0) {
      if (t > tIn) tIn = t, inEdge = i;
    } else if (t < tOut) {
      tOut = t;
    }
    if (tIn > tOut) return false;
  }
  if (inEdge < 0 || tIn <= 1e-5f) return false;
  *tHit = tIn;
  *normal = edgeNormal(poly, inEdge);
  return true;
}

bool segmentHits(const Outline& poly, Vec2 a, Vec2 b) {
  if (pointDistance(poly, a) == 0.0f) return true;
  float t;
  Vec2 n;
  return rayEnter(poly, a, b - a, 1.0f, &t, &n);
}

float segmentDistance(const Outline& poly, Vec2 a, Vec2 b) {
  if (segmentHits(poly, a, b)) return 0.0f;
  float d = std::min(pointDistance(poly, a), pointDistance(poly, b));
  for (int i = 0; i < poly.n; ++i) d = std::min(d, segmentPointDistance(a, b, poly.v[i]));
  return d;
}

bool boxNear(const Outline& o, Vec2 a, Vec2 b, float pad) {
  return std::max(a.x, b.x) + pad >= o.lo.x && std::min(a.x, b.x) - pad <= o.hi.x &&
         std::max(a.y, b.y) + pad >= o.lo.y && std::min(a.y, b.y) - pad <= o.hi.y;
}

Outline worldOutline(const eng::Collider2D& c, const eng::Affine2& m) {
  Vec2 local[eng::Collider2D::kMaxLocalVertices];
  float radius = 0;
  int n = std::min(c.localOutline(local, &radius), 8);
  Vec2 pts[8];
  for (int i = 0; i < n; ++i) pts[i] = m.apply(local[i]);
  return makeOutline(pts, n);
}

Outline worldOutline(const eng::Collider2D& c) { return worldOutline(c, c.transform().localToWorld()); }

// The ball's scale in flight: the throw's growth, overridden by the latest swell while it runs.
struct BallSize {
  struct Swell {
    float start, from;
  };
  std::vector<Swell> swells;
  float at(float t) const {
    for (auto it = swells.rbegin(); it != swells.rend(); ++it) {
      float u = t - it->start;
      if (u < 0 || u >= kSwellSeconds + kBackSeconds) continue;
      if (u < kSwellSeconds) return it->from + (kSwellScale - it->from) * u / kSwellSeconds;
      return kSwellScale + (1.0f - kSwellScale) * (u - kSwellSeconds) / kBackSeconds;
    }
    return kStartScale + (1.0f - kStartScale) * std::min(t / kGrowSeconds, 1.0f);
  }
};

enum class EventKind : uint8_t { Bulb, Paint, Key, Battery };
struct Event {
  float s;
  EventKind kind;
  int index;
  ColorType paint;
};

}  // namespace

Outline makeOutline(const Vec2* pts, int n) {
  Outline o;
  o.n = std::min(n, 8);
  for (int i = 0; i < o.n; ++i) o.v[i] = pts[i];
  float area = 0;
  for (int i = 0; i < o.n; ++i) area += cross2(o.v[i], o.v[(i + 1) % o.n]);
  if (area < 0) std::reverse(o.v, o.v + o.n);  // a mirrored placement turns the winding
  o.lo = o.hi = o.v[0];
  for (int i = 1; i < o.n; ++i) {
    o.lo = {std::min(o.lo.x, o.v[i].x), std::min(o.lo.y, o.v[i].y)};
    o.hi = {std::max(o.hi.x, o.v[i].x), std::max(o.hi.y, o.v[i].y)};
  }
  return o;
}

float pointDistance(const Outline& o, Vec2 p) {
  bool inside = true;
  float d = std::numeric_limits<float>::infinity();
  for (int i = 0; i < o.n; ++i) {
    Vec2 a = o.v[i], b = o.v[(i + 1) % o.n];
    if (cross2(b - a, p - a) < 0) inside = false;
    d = std::min(d, segmentPointDistance(a, b, p));
  }
  return inside ? 0.0f : d;
}

// Separating axes: convex outlines overlap unless an edge normal of one separates them.
bool overlaps(const Outline& a, const Outline& b) {
  for (const Outline* p : {&a, &b}) {
    for (int i = 0; i < p->n; ++i) {
      Vec2 n = edgeNormal(*p, i);
      float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
      for (int k = 0; k < a.n; ++k) aMin = std::min(aMin, eng::dot(n, a.v[k])), aMax = std::max(aMax, eng::dot(n, a.v[k]));
      for (int k = 0; k < b.n; ++k) bMin = std::min(bMin, eng::dot(n, b.v[k])), bMax = std::max(bMax, eng::dot(n, b.v[k]));
      if (aMax < bMin || bMax < aMin) return false;
    }
  }
  return true;
}

BoardModel BoardModel::fromGame(headless::BoardGame& game) {
  BoardModel m;
  scene::Board& board = game.board();
  for (const char* name : {"WallLeft", "WallRight", "WallTop", "Floor"}) {
    eng::GameObject* wall = game.world().Find(name);
    if (!wall) continue;
    Piece p;
    p.role = wall->CompareTag(board::kFloorTag) ? Role::Floor : Role::Wall;
    p.shape = worldOutline(*wall->GetComponent<eng::BoxCollider2D>());
    p.reflects = p.role == Role::Wall;
    m.pieces.push_back(p);
  }
  std::map<const Prison*, int> prisonIndex;
  std::map<const eng::Collider2D*, int> bulbByShape;
  std::vector<std::pair<const Key*, int>> keys;
  for (const auto& child : board.stageRoot->children()) {
    const ObjectType* kind = child->GetComponent<ObjectType>();
    if (!kind) continue;  // hint arrows
    Piece p;
    p.entry = m.stagePieces++;
    if (const Lights* l = child->GetComponent<Lights>()) {
      p.role = Role::Bulb;
      p.index = static_cast<int>(m.bulbs.size());
      p.reflects = true;
      p.shape = worldOutline(*l->thisCollider);
      bulbByShape[l->thisCollider] = p.index;
      m.bulbs.push_back({l->thisColor, static_cast<int>(m.pieces.size()), -1});
    } else if (const ColorBar* bar = child->GetComponent<ColorBar>()) {
      p.role = Role::Paint;
      p.index = static_cast<int>(m.paints.size());
      p.reflects = true;
      p.shape = worldOutline(*bar->thisCollider);
      m.paints.push_back({bar->thisColor, bar->isNonColorBox, static_cast<int>(m.pieces.size())});
    } else if (const ColorBox* box = child->GetComponent<ColorBox>()) {
      p.role = Role::Paint;
      p.index = static_cast<int>(m.paints.size());
      p.reflects = true;
      p.shape = worldOutline(*child->GetComponent<eng::PolygonCollider2D>());
      m.paints.push_back({box->thisColor, box->isNonColorBox, static_cast<int>(m.pieces.size())});
    } else if (const Prison* cage = child->GetComponent<Prison>()) {
      p.role = Role::Prison;
      p.index = static_cast<int>(m.prisons.size());
      p.shape = worldOutline(*cage->thisCollider);
      prisonIndex[cage] = p.index;
      m.prisons.push_back({static_cast<int>(m.pieces.size()), 0});
    } else if (const Key* key = child->GetComponent<Key>()) {
      p.role = Role::Key;
      p.index = static_cast<int>(m.keys.size());
      p.shape = worldOutline(*child->GetComponent<eng::BoxCollider2D>());
      keys.push_back({key, p.index});
      m.keys.push_back({-1, static_cast<int>(m.pieces.size())});
    } else if (const Batery* cell = child->GetComponent<Batery>()) {
      p.role = Role::Battery;
      p.index = static_cast<int>(m.batteries.size());
      p.shape = worldOutline(*cell->thisCollider);
      BatteryInfo info{static_cast<int>(m.pieces.size()), {}, 0};
      if (cell->thisLight) {
        // The beam at its full growth: its shape under the battery, scaled to (0.8, 20).
        const eng::Transform& beam = cell->thisLight->transform();
        eng::Affine2 local = eng::Affine2::trs(beam.localPosition().xy(), beam.localRotationZ(), {0.8f, kBeamLength});
        info.beam = worldOutline(*cell->thisLight->gameObject().GetComponent<eng::BoxCollider2D>(), cell->transform().localToWorld() * local);
      }
      m.batteries.push_back(info);
    } else {
      continue;
    }
    m.pieces.push_back(p);
  }
  for (auto& [key, index] : keys) {
    auto it = prisonIndex.find(key->pairPrison);
    if (it != prisonIndex.end()) m.keys[index].prison = it->second;
  }
  // A cage holds every bulb its shape overlaps, as it switches each one off at the first step.
  for (size_t c = 0; c < m.prisons.size(); ++c) {
    for (size_t b = 0; b < m.bulbs.size() && b < kMaxTracked; ++b) {
      if (!overlaps(m.pieces[m.prisons[c].piece].shape, m.pieces[m.bulbs[b].piece].shape)) continue;
      m.prisons[c].bulbs |= 1u << b;
      m.bulbs[b].prison = static_cast<int>(c);
    }
  }
  for (auto& cell : m.batteries) {
    if (cell.beam.n == 0) continue;
    for (size_t b = 0; b < m.bulbs.size() && b < kMaxTracked; ++b)
      if (overlaps(cell.beam, m.pieces[m.bulbs[b].piece].shape)) cell.bulbs |= 1u << b;
  }
  BallSpawner& magazine = *board.ballSpawner;
  if (!magazine.spawnBallList.empty()) m.slot = magazine.spawnBallList.front()->transform().position().xy();
  for (const BallThrower* ball : magazine.spawnBallList) m.balls.push_back(ball->ballColor);
  return m;
}

std::string BoardModel::beyondModel() const {
  const std::pair<size_t, const char*> counts[] = {
      {bulbs.size(), "bulbs"}, {prisons.size(), "prisons"}, {keys.size(), "keys"}, {batteries.size(), "batteries"}};
  for (const auto& [n, what] : counts)
    if (n > kMaxTracked)
      return std::to_string(n) + " " + what + ", more than the " + std::to_string(kMaxTracked) + " the board model tracks";
  return {};
}

bool BoardModel::live(const BoardState& s, int bulb) const {
  if (s.lit >> bulb & 1u) return false;
  int cage = bulbs[bulb].prison;
  return cage < 0 || (s.open >> cage & 1u);
}

void BoardModel::trace(const BoardState& s, Vec2 dir, std::vector<Vec2>& path, int& reflections) const {
  path.clear();
  path.push_back(slot);
  reflections = 0;
  Vec2 origin = slot, d = dir;
  int skip = -1;
  for (int i = 0; i <= kMaxReflections; ++i) {
    float best = std::numeric_limits<float>::infinity();
    int hit = -1;
    Vec2 normal{0, 0};
    for (size_t k = 0; k < pieces.size(); ++k) {
      const Piece& p = pieces[k];
      if (static_cast<int>(k) == skip) continue;
      if (p.role == Role::Prison || p.role == Role::Key || p.role == Role::Battery) continue;
      if (p.role == Role::Bulb && !live(s, p.index)) continue;
      float t;
      Vec2 n;
      if (rayEnter(p.shape, origin, d, best, &t, &n)) best = t, hit = static_cast<int>(k), normal = n;
    }
    if (hit < 0) return;  // an open board: the path ends at its last point
    Vec2 point = origin + d * best;
    path.push_back(point);
    if (!pieces[hit].reflects || i == kMaxReflections) return;
    ++reflections;
    d = eng::reflect(point - origin, normal).normalized();
    origin = point;
    skip = hit;
  }
}

Flight BoardModel::fly(const BoardState& start, Vec2 dir, ColorType ball) const {
  Flight f;
  trace(start, dir, f.path, f.reflections);
  BoardState s = start;
  if (f.path.size() < 2) {
    f.clean = false;
    f.after = s;
    return f;
  }
  float total = 0;
  for (size_t i = 1; i < f.path.size(); ++i) total += (f.path[i] - f.path[i - 1]).length();
  const float endTime = total / kSpeed;

  BallSize size;
  ColorType colour = ball;
  uint32_t keysUsed = 0;
  std::vector<char> touching(pieces.size(), 0);
  std::vector<Event> events, begins;
  std::vector<int> near;
  // A freed bulb inside a standing beam lights the moment its shape is back.
  auto lightFreed = [&](uint32_t freed) {
    for (size_t c = 0; c < batteries.size(); ++c)
      if (s.fired >> c & 1u) s.lit |= freed & batteries[c].bulbs;
  };
  auto enabled = [&](const Piece& p) {
    switch (p.role) {
      case Role::Bulb: return live(s, p.index);
      case Role::Paint: return true;
      case Role::Key: return !(keysUsed >> p.index & 1u) && (keys[p.index].prison < 0 || !(s.open >> keys[p.index].prison & 1u));
      case Role::Battery: return !(s.fired >> p.index & 1u);
      default: return false;
    }
  };

  float s0 = 0;
  for (size_t seg = 1; seg < f.path.size(); ++seg) {
    Vec2 a = f.path[seg - 1], b = f.path[seg];
    float len = (b - a).length();
    near.clear();
    for (size_t k = 0; k < pieces.size(); ++k) {
      Role r = pieces[k].role;
      if (r == Role::Wall || r == Role::Floor || r == Role::Prison) continue;
      if (boxNear(pieces[k].shape, a, b, 0.6f)) near.push_back(static_cast<int>(k));
    }
    // A graze: the segment's closest approach to a piece lies about one radius off it, so the
    // contact may or may not happen on the real scene.
    for (int k : near) {
      const Piece& p = pieces[k];
      if (!enabled(p) || !boxNear(p.shape, a, b, kSwellScale * kRadius + kContactMargin)) continue;
      float closest = segmentDistance(p.shape, a, b);
      if (closest == 0.0f || closest > kSwellScale * kRadius + kContactMargin) continue;
      // The ball's size where it passes closest: near the foot of the piece's centre.
      Vec2 centre = (p.shape.lo + p.shape.hi) * 0.5f;
      float u = len > 0 ? std::clamp(eng::dot(centre - a, b - a) / (len * len), 0.0f, 1.0f) : 0.0f;
      float radius = kRadius * size.at((s0 + len * u) / kSpeed);
      if (std::fabs(closest - radius) < kContactMargin) f.clean = false;
    }
    int steps = std::max(1, static_cast<int>(std::ceil(len / kSubStep)));
    for (int j = 0; j < steps; ++j) {
      float u0 = static_cast<float>(j) / steps, u1 = static_cast<float>(j + 1) / steps;
      Vec2 p0 = a + (b - a) * u0, p1 = a + (b - a) * u1;
      float sA = s0 + len * u0, sB = s0 + len * u1;
      float radius = kRadius * size.at((sA + sB) * 0.5f / kSpeed);
      begins.clear();
      for (int k : near) {
        const Piece& p = pieces[k];
        if (!enabled(p) || !boxNear(p.shape, p0, p1, radius)) {
          touching[k] = 0;
          continue;
        }
        float dist = segmentDistance(p.shape, p0, p1);
        if (dist > radius) {
          touching[k] = 0;
          continue;
        }
        if (touching[k]) continue;
        touching[k] = 1;
        // First touch inside this step: sample, then halve the bracket.
        float lo = 0, hi = 1;
        for (int q = 1; q <= 6; ++q) {
          float v = q / 6.0f;
          if (pointDistance(p.shape, p0 + (p1 - p0) * v) <= radius) {
            hi = v;
            lo = (q - 1) / 6.0f;
            break;
          }
        }
        for (int q = 0; q < 8; ++q) {
          float mid = (lo + hi) * 0.5f;
          (pointDistance(p.shape, p0 + (p1 - p0) * mid) <= radius ? hi : lo) = mid;
        }
        begins.push_back({sA + (sB - sA) * hi, EventKind::Bulb, k, ColorType::nonColor});
      }
      std::sort(begins.begin(), begins.end(), [](const Event& x, const Event& y) { return x.s < y.s; });
      for (Event& e : begins) {
        const Piece& p = pieces[e.index];
        float t = e.s / kSpeed;
        switch (p.role) {
          case Role::Bulb: {
            if (!live(s, p.index)) break;
            ColorType want = bulbs[p.index].color;
            events.push_back({e.s, EventKind::Bulb, p.index, colour});
            if (colour == ColorType::rainBow || colour == want) s.lit |= 1u << p.index;
            break;
          }
          case Role::Paint: {
            const PaintInfo& paint = paints[p.index];
            if (paint.colourless) break;
            events.push_back({e.s, EventKind::Paint, p.index, paint.color});
            size.swells.push_back({t, size.at(t)});
            colour = paint.color;
            break;
          }
          case Role::Key: {
            keysUsed |= 1u << p.index;
            int cage = keys[p.index].prison;
            if (cage < 0) break;
            events.push_back({e.s, EventKind::Key, p.index, colour});
            s.open |= 1u << cage;
            lightFreed(prisons[cage].bulbs & ~s.lit);
            break;
          }
          case Role::Battery: {
            s.fired |= 1u << p.index;
            events.push_back({e.s, EventKind::Battery, p.index, colour});
            const BatteryInfo& cell = batteries[p.index];
            for (size_t bi = 0; bi < bulbs.size(); ++bi) {
              if (!(cell.bulbs >> bi & 1u) || !live(s, static_cast<int>(bi))) continue;
              s.lit |= 1u << bi;
              // Lit after the flight has ended: the judge would not see it at this throw.
              Vec2 centre = (pieces[bulbs[bi].piece].shape.lo + pieces[bulbs[bi].piece].shape.hi) * 0.5f;
              Vec2 from = (pieces[cell.piece].shape.lo + pieces[cell.piece].shape.hi) * 0.5f;
              float reach = t + kBeamSeconds * std::min(1.0f, (centre - from).length() / kBeamLength);
              if (reach > endTime - 0.05f) f.clean = false;
            }
            break;
          }
          default:
            break;
        }
      }
    }
    s0 += len;
  }
  // Two events that interact and lie within a physics step of each other may come either way.
  for (size_t i = 0; i < events.size(); ++i) {
    for (size_t k = i + 1; k < events.size() && events[k].s - events[i].s < kOrderMargin; ++k) {
      const Event& x = events[i];
      const Event& y = events[k];
      bool bulbX = x.kind == EventKind::Bulb, bulbY = y.kind == EventKind::Bulb;
      if (bulbX && bulbY) continue;
      if (x.kind == EventKind::Battery || y.kind == EventKind::Battery) continue;
      if (x.kind == EventKind::Paint && y.kind == EventKind::Paint && x.paint == y.paint) continue;
      if (x.kind == EventKind::Key && y.kind == EventKind::Key) continue;
      f.clean = false;
    }
  }
  f.after = s;
  return f;
}

}  // namespace stagetool
