/*
 * Turns the sprites drawn under the stage root into world rectangles, then tries a fixed grid of
 * offsets for the caption's plate and keeps the one that covers least. Enabling the component arms
 * a flag, and the next Update clears it and runs the placement once. That run refreshes the
 * plate's size, gathers the rectangles and takes the bob's two heights from the bobber on the same
 * object, so it does nothing without a bobber or a plate. Only the plate's local position is
 * written.
 */
#include "scene/CaptionPlacer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BoardGeometry.h"
#include "screens/InGameTutorialTextBobber.h"

namespace scene {

namespace {

float overlap(const eng::Rect& a, const eng::Rect& b) {
  float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
  float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
  // Both sides are tested because two negative ones would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

// How much of the swept plate lies outside the area or over a piece (each piece grown by the
// gap); 0 is a clean place.
float cover(const eng::Rect& swept, const eng::Rect& area, std::span<const eng::Rect> pieces) {
  const bool inside = swept.min.x >= area.min.x && swept.min.y >= area.min.y && swept.max().x <= area.max().x &&
                      swept.max().y <= area.max().y;
  // A plate that is inside scores exactly 0; the subtraction alone could leave a rounding residue
  // and spoil a clean place.
  float outside = inside ? 0 : swept.size.x * swept.size.y - overlap(swept, area);
  float over = 0;
  for (const eng::Rect& p : pieces) {
    eng::Rect grown{p.min - eng::Vec2{CaptionPlacer::kGap, CaptionPlacer::kGap},
                    p.size + eng::Vec2{2 * CaptionPlacer::kGap, 2 * CaptionPlacer::kGap}};
    over += overlap(swept, grown);
  }
  return outside + over;
}

}  // namespace

eng::Vec2 CaptionPlacer::Place(eng::Vec2 top, float low, eng::Vec2 size, eng::Rect area,
                               std::span<const eng::Rect> pieces) {
  // 4.0 / 0.1 gives 40 steps each way, so 81 x 81 = 6561 offsets are scored.
  const int n = static_cast<int>(std::lround(kReach / kStep));
  eng::Vec2 best{0, 0};
  float bestCover = -1, bestDistance = 0;
  // Nearest first, so the first clean place found on a ring of equal distance is kept; the
  // scan order fixes ties, so the same board always gives the same place.
  for (int j = -n; j <= n; ++j) {
    for (int i = -n; i <= n; ++i) {
      eng::Vec2 o{static_cast<float>(i) * kStep, static_cast<float>(j) * kStep};
      // One rectangle for the whole bob: with top 2, low 1.6 and a plate 1 high, it runs from 1.1
      // to 2.5.
      eng::Rect swept{{top.x + o.x - size.x / 2, low + o.y - size.y / 2}, {size.x, top.y - low + size.y}};
      float c = cover(swept, area, pieces);
      float d = o.x * o.x + o.y * o.y;
      // Less cover wins first; within 1e-6 the smaller distance decides. The strict comparison
      // keeps the earlier of two equals, so (0, -0.1) beats (-0.1, 0).
      bool better = bestCover < 0 || c < bestCover - 1e-6f || (std::fabs(c - bestCover) <= 1e-6f && d < bestDistance);
      if (!better) continue;
      best = o;
      bestCover = c;
      bestDistance = d;
    }
  }
  if (bestCover > 0) eng::log::warn("CaptionPlacer: no clean place for a caption plate; it covers ", bestCover, " square units");
  return best;
}

bool CaptionPlacer::drawnRect(const eng::GameObject& piece, eng::Rect& out) {
  auto* sprite = piece.GetComponent<eng::SpriteRenderer>();
  if (!sprite || !sprite->sprite() || sprite->color().a <= 0.05f) return false;
  const eng::Picture& pic = *sprite->sprite();
  eng::Vec2 size = sprite->size();
  eng::Vec2 lo{-pic.pivot.x * size.x, -pic.pivot.y * size.y};
  eng::Affine2 m = piece.transform().localToWorld();
  eng::Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
  // All four corners are transformed, so a turned piece gets its upright bounding box: a unit
  // square at 45 degrees counts as about 1.41 wide.
  for (eng::Vec2 c : {lo, lo + eng::Vec2{size.x, 0}, lo + eng::Vec2{0, size.y}, lo + size}) {
    eng::Vec2 w = m.apply(c);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
  }
  if (mx.x - mn.x <= 1e-4f || mx.y - mn.y <= 1e-4f) return false;
  out = {mn, mx - mn};
  return true;
}

void CaptionPlacer::Update() {
  if (!pending_) return;
  pending_ = false;
  PlaceNow();
}

void CaptionPlacer::PlaceNow() {
  auto* bob = gameObject().GetComponent<InGameTutorialTextBobber>();
  if (!plate || !bob) return;
  if (fit) plateSize = fit();
  std::vector<eng::Rect> pieces;
  if (stageRoot) {
    for (eng::SpriteRenderer* s : stageRoot->GetComponentsInChildren<eng::SpriteRenderer>()) {
      const eng::GameObject& o = s->gameObject();
      eng::Rect r;
      if (!o.isDestroyed() && o.activeInHierarchy() && drawnRect(o, r)) pieces.push_back(r);
    }
  }
  // The play area less the gap on each side: x from -5.8 to 5.8, y from -8.8 to 8.8.
  const eng::Rect area{{board::kWallLeftX + kGap, board::kFloorY + kGap},
                       {board::kWallRightX - board::kWallLeftX - 2 * kGap, board::kWallTopY - board::kFloorY - 2 * kGap}};
  eng::Vec3 start = bob->startPosition();
  eng::Vec2 o = Place({start.x, start.y}, bob->lowHeight(), plateSize, area, pieces);
  plate->setLocalPosition({o.x, o.y, 0});
}

}  // namespace scene
