// GuideLineDrawer: ray-cast path tracing and the dotted guide line.
#include "play/GuideLineDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/DottedLine.h"
#include "scene/BoardGeometry.h"

namespace {

// Aim points outside this band are on the top or bottom bars, not on the board.
constexpr float kAimMinY = -7.5f;
constexpr float kAimMaxY = 8.5f;
// Closer than this (city-block) to the ball gives no stable direction.
constexpr float kMinAimDistance = 2.0f;

}  // namespace

GuideLineDrawer::GuideLineDrawer() { hitPointList.reserve(kMaxPathPoints); }

void GuideLineDrawer::Awake() {
  physics_ = world().system<eng::Physics2D>();
  dottedLine_ = world().system<eng::DottedLine>();
  if (!physics_) eng::log::warn("GuideLineDrawer: no physics system, paths stay empty");
}

bool GuideLineDrawer::Reflects(const eng::GameObject& hit) {
  return hit.CompareTag(board::kTagReflect) || hit.CompareTag(board::kTagBulb);
}

void GuideLineDrawer::InitHitPointList() { hitPointList.clear(); }

void GuideLineDrawer::DrawGuide(eng::Vec3 dirVec) {
  const eng::GameObject* start = startPos.get();
  TraceKey key;
  key.start = start;
  const eng::Vec3 from = start ? start->transform().position() : eng::Vec3{};
  const float parts[6] = {dirVec.x, dirVec.y, dirVec.z, from.x, from.y, from.z};
  // The browser's standard library has no std::bit_cast yet.
  static_assert(sizeof key.bits == sizeof parts);
  std::memcpy(key.bits, parts, sizeof parts);
  key.rayVersion = physics_ ? physics_->rayVersion() : 0;
  key.destroyed = world().destroyRequests();
  if (traced_ && key == tracedFrom_) {
    // The list is handed out by reference: whoever changed it gets the trace back.
    if (hitPointList != tracedPath_) hitPointList = tracedPath_;
  } else {
    Trace(dirVec);
    traced_ = true;
    tracedFrom_ = key;
    tracedPath_ = hitPointList;
  }
  if (hitPointList.size() >= 2) ConnectPoint();
}

void GuideLineDrawer::Trace(eng::Vec3 dirVec) {
  InitHitPointList();
  // After the last throw there is no ball in the slot, so no launch point and no path.
  const eng::GameObject* start = startPos.get();
  if (!start) return;
  const eng::Vec3 s = start->transform().position();
  hitPointList.push_back(s);

  if (dirVec.y < kAimMinY || dirVec.y > kAimMaxY) return;
  if (std::fabs(dirVec.x - s.x) + std::fabs(dirVec.y - s.y) < kMinAimDistance) return;
  if (!physics_) return;

  constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  eng::RaycastHit2D hit = physics_->raycast(s.xy(), dirVec.xy() - s.xy());
  if (!hit) return;

  eng::Vec2 prev = s.xy();
  for (int i = 0; i < maxLineCount && Reflects(hit.collider->gameObject()); ++i) {
    hitPointList.emplace_back(hit.point.x, hit.point.y, 0.0f);
    // r = d - 2 (d . n) n; the surface normal is unit length, r is normalised for the cast.
    const eng::Vec2 r = eng::reflect(hit.point - prev, hit.normal).normalized();
    prev = hit.point;
    // Only the shape just hit sits out this one cast (the ray starts on its outline); later
    // casts may hit it again. Leaving it out of the query rather than switching it off keeps
    // its contacts and enable callbacks untouched while the finger is held.
    hit = physics_->raycast(prev, r, kUnlimited, eng::kDefaultRaycastLayers, hit.collider);
    if (!hit) break;  // an open board: the path ends at its last reflection
  }
  if (hit) hitPointList.emplace_back(hit.point.x, hit.point.y, 0.0f);
}

void GuideLineDrawer::ConnectPoint() {
  const int n = std::min(static_cast<int>(hitPointList.size()), static_cast<int>(DrawPointCount));
  if (n < 2 || !dottedLine_) return;
  for (int j = 1; j < n; ++j) {
    const size_t k = static_cast<size_t>(j);
    dottedLine_->drawSegment(hitPointList[k - 1].xy(), hitPointList[k].xy());
  }
}
