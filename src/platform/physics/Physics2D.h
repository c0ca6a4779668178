// Physics2D: the 2D physics world. Holds the enabled shapes of active objects, answers ray
// queries and reports begin contacts at every physics step. Nothing is simulated: objects are
// moved by their transforms (tweens, code) and physics only watches where the shapes are.
//
// Placement. Shapes are read from their transforms (a) at every physics step, (b) at the first
// query of each frame, (c) on syncTransforms(). A shape that is added or re-shaped is placed at
// the next query or step. Moving an object and querying again in the same frame needs
// syncTransforms(), as the frame's first query already placed everything.
//
// Contacts, at each physics step (onPhysicsStep, after FixedUpdate):
//  - every pair of enabled shapes on active objects, whatever their kinds and trigger flags,
//    begins touching when their shapes overlap or touch; both objects' components get
//    OnTriggerEnter2D(other shape) through World::sendTriggerEnter, the moving shape's first;
//  - a pair reports once per touch: it must separate before it can begin again. A pair is
//    separate when its shapes are apart at a step; a shape that swept through another within
//    one step reports its begin and is apart again at once;
//  - two shapes of the same object never touch each other;
//  - a shape that moved since the previous step is swept: from its outline then to its outline
//    now, corners, size and circle radius going over linearly, along the corners its transform
//    noted for the step (a path tween's bounces), so nothing the path passes is skipped and
//    nothing off it is touched. When both shapes moved, both go over together;
//  - the begins of one step are delivered in the order the shapes meet along the step (time of
//    impact), ties by where the shapes lie (lower left first), never by storage order: a ball
//    that passes a colour bar and then a bulb within one step reaches the bulb repainted;
//  - a shape that was just enabled (or whose object was activated) starts from where it is now:
//    no sweep from where it was when it was switched off;
//  - disabling a shape (or deactivating or destroying its object) ends all its touches at
//    once, so re-enabling it inside another shape begins a new contact at the next step;
//  - a pair whose shape was switched off or destroyed by an earlier contact handler of the
//    same step is not delivered.
//
// Ray queries: see raycast below.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/System.h"
#include "platform/physics/Collider2D.h"

namespace eng {

class World;

// Layer masks: bit n stands for layer n (0..31).
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kLayerIgnoreRaycast);

struct RaycastHit2D {
  Vec2 point{0, 0};
  Vec2 normal{0, 0};          // unit surface normal at the point, facing the ray
  float distance = 0;         // from the origin, world units
  float fraction = 0;         // origin + fraction * direction == point (direction as given)
  Collider2D* collider = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D final : public System {
 public:
  Physics2D();
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // Nearest hit of the ray origin + t * direction, 0 < t * |direction| <= maxDistance
  // (unlimited by default). Skips disabled shapes, inactive or destroyed objects, shapes whose
  // layer is not in layerMask (the default leaves out kLayerIgnoreRaycast), trigger shapes when
  // queriesHitTriggers() is off, and `ignore` if given.
  // A ray that starts inside a shape, or on its outline, does not hit that shape: it only hits
  // shapes it enters after leaving its origin (so the ball a ray starts in, or a piece the
  // previous cast ended on, is not reported at distance 0).
  // Switching a shape off and on around one cast (the guide trace) is two flag flips; like any
  // switch-off it ends the shape's touches, so a shape lying in another begins anew at the next
  // step. `ignore` leaves one shape out of one cast without that.
  // Two shapes hit at the same distance: the one lying lower left wins, whatever the storage
  // order. A zero or non-finite direction hits nothing. Allocates nothing.
  // The boxes are swept four at a time and only shapes whose box the ray enters are tested
  // exactly (on a crowded board nearest box first, until a box lies beyond the best hit): the
  // hit is the very one raycastPlain finds.
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                       uint32_t layerMask = kDefaultRaycastLayers, const Collider2D* ignore = nullptr);
  // The same query as a plain loop testing every shape exactly: the reference raycast must
  // match to the last bit (tests and benchmarks compare them).
  RaycastHit2D raycastPlain(Vec2 origin, Vec2 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                            uint32_t layerMask = kDefaultRaycastLayers, const Collider2D* ignore = nullptr);

  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool on) {
    if (on != queriesHitTriggers_) ++rayVersion_;
    queriesHitTriggers_ = on;
  }
  // Moves on whenever a ray query might find something else: a shape added, removed, switched
  // on or off, or placed anew where its outline differs. The same version and the same ray
  // give the same hit. Reads the frame's placements first, as a query would.
  uint64_t rayVersion() {
    syncIfNewFrame();
    return rayVersion_;
  }

  // Re-reads every shape's placement from its transform now.
  void syncTransforms();

  // Whether the two shapes are touching as of the last step.
  bool isTouching(const Collider2D& a, const Collider2D& b) const;
  // Enabled shapes currently registered.
  int shapeCount() const;

  void onPhysicsStep(World& world) override;

 private:
  friend class Collider2D;
  static constexpr int kMaxVerts = 2 * Collider2D::kMaxLocalVertices;  // room for a swept hull

  // World-space outline: a convex polygon (n >= 3, counter-clockwise), a point (n == 1) or a
  // segment (n == 2), grown by radius.
  struct Outline {
    Vec2 v[kMaxVerts];
    int n = 0;
    float radius = 0;
  };
  // Per shape, read by the step's pair loop: kept small and together.
  struct Hot {
    Aabb box;
    bool live = false;      // enabled and placed with a usable outline
    bool trigger = false;
    bool active = false;    // per step: moved or fresh
  };
  // The transform chain a placement was computed from, self first: while every link keeps its
  // version the placement stands, and the shape is not placed again. Links are read in order
  // and the first changed one ends the check, so a link is only read while the ones below it
  // still hang from it (and it is alive).
  struct LinkKey {
    const Transform* t = nullptr;
    uint32_t version = 0;
  };
  static constexpr int kMaxChain = 8;
  struct Chain {
    LinkKey link[kMaxChain];
    int length = 0;  // 0: no usable key, always place again
  };
  static constexpr int kMaxCorners = Transform::kMaxStepCorners;
  struct Slot {
    Collider2D* collider = nullptr;
    bool enabled = false;
    bool placed = false;     // has a current placement
    bool fresh = true;       // no previous placement to sweep from
    bool pending = false;    // in pending_
    bool changed = false;    // placement recomputed since the last step; prev holds that step's
    bool moved = false;      // per step: outline differs from the last step's
    bool listed = false;     // in dirty_
    Outline cur, prev, swept;
    bool sweptKnown = false;    // swept holds a hull of the whole move (else test exactly)
    Vec2 anchor{0, 0}, prevAnchor{0, 0};  // the transform's world position at cur and prev
    int corners = 0;            // per step: the move's corners, as a fraction of its length
    float cornerU[kMaxCorners];
    Vec2 cornerShift[kMaxCorners];  // and the offset from the straight move there
    Vec2 normals[kMaxVerts];  // outward edge normals of cur (polygons)
    Aabb prevBox, sweptBox;
    uint32_t offCount = 0;      // times switched off: a begin queued before is stale
    std::vector<int> touching;  // slots this one touches at its current placement
  };

  static bool apartAllStep(const Slot& a, const Slot& b);
  static bool sameOutline(const Outline& a, const Outline& b);
  static bool takesPart(const Slot& s, const Hot& h);

  void attach(Collider2D& c);
  void detach(Collider2D& c);
  void enable(Collider2D& c);
  void disable(Collider2D& c);
  void markPending(int slot);
  void placePending();
  void syncIfNewFrame();
  void place(int slot, bool force);
  bool chainStands(int slot) const;
  void keepChain(int slot, const Transform& t);
  void markDirty(int slot);
  static void copyOutline(Outline& to, const Outline& from);
  void endTouches(int slot);
  void prepareMove(int slot, int64_t step);
  void outlineAt(int slot, float u, Outline* out) const;
  float gapAt(int a, int b, float u) const;
  bool firstTouch(int a, int b, float* toi, bool* endsTouching) const;
  bool keyLess(int a, int b) const;
  bool hasTouch(int a, int b) const;
  void addTouch(int a, int b);
  void removeTouch(int a, int b);
  bool rayShape(int slot, Vec2 o, Vec2 d, float maxT, float* t, Vec2* n) const;
  // One query's nearest hit so far.
  struct RayBest {
    float t;
    int slot = -1;
    Vec2 normal;
  };
  void rayCandidate(int slot, Vec2 o, Vec2 d, float maxT, uint32_t layerMask, const Collider2D* ignore,
                    RayBest& best) const;
  struct RayEntry {
    float t;  // where the ray enters the shape's box
    int slot;
  };
  RaycastHit2D rayHit(const RayBest& best, Vec2 o, Vec2 d, float len) const;
  void publishRayBox(int slot);

  // Outlines worked out along the way, kept here: a fresh one zeroes its whole room each time.
  struct Scratch {
    Outline was, gapA, gapB;
    Outline corner[kMaxCorners];
  };
  mutable Scratch scratch_;

  std::vector<Slot> slots_;
  std::vector<Hot> hot_;
  std::vector<Chain> chains_;
  // The ray sweep's boxes, one array per bound, padded to whole blocks of four. A shape rays
  // cannot hit (switched off, not placed, no outline) has an empty box, min +inf and max -inf,
  // which no ray enters: the sweep needs no flags.
  std::vector<float> rayMinX_, rayMinY_, rayMaxX_, rayMaxY_;
  std::vector<float> rayNegMinX_, rayNegMinY_, rayNegMaxX_, rayNegMaxY_;  // the same negated
  std::vector<RayEntry> rayEntries_;  // one query's candidates, room for every shape
  std::vector<int> freeSlots_;
  std::vector<int> pending_;
  std::vector<int> dirty_;                        // placed anew or fresh since the last step
  std::vector<int> active_;                       // per step: moved or fresh shapes
  struct Begin {
    int a, b;  // a's object hears first
    uint32_t offA, offB;
    float toi;  // fraction of the step
  };
  std::vector<Begin> begins_;                     // per step: new touches to deliver
  World* world_ = nullptr;
  int64_t syncedFrame_ = -1;
  bool queriesHitTriggers_ = true;
  uint64_t rayVersion_ = 0;
};

}  // namespace eng
