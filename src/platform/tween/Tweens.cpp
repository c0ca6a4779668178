// Tweens: the update, sequences, paths and the handles (see Tweens.h for the rules).
//
// Every tween lives in a slot of a stable deque; handles name a slot by index and generation,
// and ending a tween bumps the generation so old handles go quiet at once. Slots are released
// only after the update pass, so an end action may kill the very tween whose action it is.
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace eng {

namespace {
// Value of a slot's parent when it is in no sequence; 0 would not do, since slot 0 is a real slot.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Frame deltas are floats: 50 steps of 0.02f sum to just under 1, which must still count as 1.
constexpr double kEps = 1e-5;
constexpr double kForever = std::numeric_limits<double>::infinity();

// NaN fails the >= 0 test, so NaN, negative and infinite inputs all end up as 0 with a logged
// error.
float sanitizeSeconds(float seconds, const char* what) {
  if (seconds >= 0 && std::isfinite(seconds)) return seconds;
  log::error("tween: ", what, " must be a finite number of seconds >= 0, got ", seconds, "; using 0");
  return 0;
}
}  // namespace

using tween_detail::Value4;

// One entry on a sequence's timeline. start and length are in seconds of one sequence loop, and
// length takes in the step's own delay and loops. done keeps a step from playing twice in a loop
// until rewindSteps clears it.
struct Tweens::Step {
  uint32_t index;
  double start;
  double length;
  bool done = false;
};

// State for every kind of tween in one record, so a slot can be reused for another kind. A
// sequence keeps its steps as indices of other slots, and each step points back through parent.
struct Tweens::Slot {
  enum class Kind : uint8_t { Free, Value, Path, Sequence, Callback };
  uint32_t self = 0;  // own index in the deque
  // end raises this and release carries it over the reset, so a handle to an earlier tenant of the
  // slot does not match the next one.
  uint32_t generation = 1;
  Kind kind = Kind::Free;
  bool alive = false;
  bool captured = false;  // start value read
  bool paused = false;
  bool realTime = false;
  bool fixed = false;     // on the physics step clock
  // Needed beside target because an empty weak_ptr also reports expired; without the flag a tween
  // with no target would look like one whose target is gone.
  bool hasTarget = false;
  bool angle = false;
  bool fromSet = false;
  bool locked = false;    // sequence has started: its steps are fixed
  int dims = 1;
  int loops = 1;
  int loop = 0;           // sequence: loop being played
  LoopType loopType = LoopType::Restart;
  Ease curve = Ease::OutQuad;
  float seconds = 0;      // one loop
  float delay = 0;
  // Seconds since the start, delay and past loops included. It stays 0 for a sequence step, whose
  // time is passed in by the sequence.
  double elapsed = 0;
  double lastInsert = 0;  // sequence: where join() puts the next step
  uint32_t parent = kNone;
  int64_t born = 0;       // frame of creation: the tween first advances in the next one
  int64_t bornStep = 0;   // fixed step of creation: a step-clock tween first moves at the next
  Transform* cornerTarget = nullptr;  // path on a transform: where passed corners are noted
  // to is what interpolation aims at and toRaw what the caller asked for; they differ only for
  // angles, once capture has run.
  Value4 from, to, toRaw;
  std::unique_ptr<tween_detail::Channel> channel;
  std::weak_ptr<void> target;
  std::function<void()> onComplete;
  std::vector<Vec3> points;
  std::vector<float> distances;  // path: distance from the first point to each point
  std::vector<Step> steps;       // sequence: sorted by start, stable
};

// ---------------------------------------------------------------- helpers

float pathLength(std::span<const Vec3> points) {
  // An empty path or a single point gives 0, as the loop starts at the second point.
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).length();
  return total;
}

namespace {

// Finds the point at fraction e of the path's length, not of its point count, so uneven spacing
// does not change the speed. With distances 0, 3, 7 and e = 0.5, d is 3.5, i is 2, the segment is
// 4 long and u is 0.125.
Vec3 pointAlong(const std::vector<Vec3>& points, const std::vector<float>& distances, float e) {
  if (e <= 0) return points.front();
  if (e >= 1) return points.back();
  float d = e * distances.back();
  // upper_bound, because distances[0] is 0 and d is at least 0: i is then at least 1 and i - 1 is
  // a valid index. It also steps over repeated points. When all points coincide it returns the
  // end, handled below.
  auto it = std::upper_bound(distances.begin(), distances.end(), d);
  size_t i = static_cast<size_t>(it - distances.begin());
  if (i >= points.size()) return points.back();
  float segment = distances[i] - distances[i - 1];
  float u = segment > 0 ? (d - distances[i - 1]) / segment : 1.0f;
  return lerp(points[i - 1], points[i], u);
}

// Compares the control blocks rather than locking the pointers, so it still matches after the
// owner has died.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// ---------------------------------------------------------------- slots

Tweens::Tweens() = default;
Tweens::Tweens(const World& world) : clock_(&world.time()) {}

// Tweens made before the service met its world were made before this frame began.
void Tweens::adoptClock(const World& world) {
  // Several world callbacks come through here, and whichever runs first sets the clock; later
  // calls must not touch the birth frames again.
  if (clock_) return;
  clock_ = &world.time();
  // With frameCount at 10, a tween stamped 12 becomes 9 and one stamped 4 stays 4.
  for (Slot& s : slots_) s.born = std::min(s.born, clock_->frameCount - 1);
}

void Tweens::onInput(World& world) { adoptClock(world); }

void Tweens::onTweens(World& world, float dt, float unscaledDt) {
  adoptClock(world);
  update(dt, unscaledDt);
}
Tweens::~Tweens() = default;

// Takes the most recently freed slot before growing the deque, whose emplace_back leaves
// references to existing slots valid. The new entry goes to the end of order_, so tweens advance
// in order of creation.
uint32_t Tweens::allocate() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.self = index;
  s.alive = true;
  s.born = frameNow();
  s.bornStep = stepNow();
  order_.push_back({index, s.generation});
  return index;
}

// Turns a handle into a slot, or null when the tween has ended, even if the slot now holds another
// one. Code that calls setters or actions uses it again afterwards, since either may end the
// tween.
Tweens::Slot* Tweens::live(uint32_t index, uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Slot& s = slots_[index];
  return s.alive && s.generation == generation ? &s : nullptr;
}

const Tweens::Slot* Tweens::live(uint32_t index, uint32_t generation) const {
  return const_cast<Tweens*>(this)->live(index, generation);
}

// One hop is enough, because addStep refuses a sequence as a step.
Tweens::Slot* Tweens::root(Slot* slot) {
  if (slot && slot->parent != kNone) return &slots_[slot->parent];
  return slot;
}

// Returns a slot to the free list, the steps of a sequence first, since end does not put those in
// dead_. Resetting to a fresh Slot drops the channel, target and action; only index, generation
// and vector capacity carry over.
void Tweens::release(Slot& s) {
  for (const Step& st : s.steps) release(slots_[st.index]);
  const uint32_t generation = s.generation;
  const uint32_t index = s.self;
  std::vector<Vec3> points = std::move(s.points);
  std::vector<float> distances = std::move(s.distances);
  std::vector<Step> steps = std::move(s.steps);
  s = Slot{};
  s.self = index;
  s.generation = generation;
  // Keep the capacity: a reused slot then builds its path or steps without allocating.
  points.clear();
  distances.clear();
  steps.clear();
  s.points = std::move(points);
  s.distances = std::move(distances);
  s.steps = std::move(steps);
  free_.push_back(index);
}

// Ends a tween without its end action; steps end with their sequence.
void Tweens::end(Slot& s) {
  // A second call must do nothing, or the slot would enter dead_ twice and later be handed out to
  // two tweens.
  if (!s.alive) return;
  s.alive = false;
  ++s.generation;
  for (const Step& st : s.steps) {
    Slot& child = slots_[st.index];
    child.alive = false;
    ++child.generation;
  }
  // Steps are left out because release reaches them through their sequence. The slot's data stays
  // readable until sweep, which callers further up the stack rely on.
  if (s.parent == kNone) dead_.push_back(s.self);
}

// End actions are game code: what one throws is logged like a failed component callback, and
// the frame (and every other tween) goes on.
static void runEndAction(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    log::error("tween end action failed: ", e.what());
  } catch (...) {
    log::error("tween end action failed: unknown exception");
  }
}

// Ends a tween and runs its end action, which may do anything, so it runs last.
void Tweens::finish(Slot& s) {
  // Moved to a local and run after end, so inside its own action the tween's handle is already
  // inactive. A step's action differs: playSteps runs it while the step is still alive.
  std::function<void()> action = std::move(s.onComplete);
  s.onComplete = nullptr;
  end(s);
  if (action) runEndAction(action);
}

// Compacts order_ in place, keeping its order, then frees the ended slots. Tweens that have become
// steps are dropped too, as their sequence drives them. It must not run inside a pass, which walks
// order_ by index.
void Tweens::sweep() {
  size_t kept = 0;
  for (const Entry& e : order_) {
    Slot* s = live(e.index, e.generation);
    if (!s || s->parent != kNone) continue;
    order_[kept++] = e;
  }
  order_.resize(kept);
  for (uint32_t index : dead_) release(slots_[index]);
  dead_.clear();
}

// A sequence counts as gone as soon as the target of any one step is gone, so the whole timeline
// ends with it.
bool Tweens::targetGone(const Slot& s) const {
  if (s.hasTarget && s.target.expired()) return true;
  for (const Step& st : s.steps)
    if (targetGone(slots_[st.index])) return true;
  return false;
}

// The delay counts once, not per loop: delay 0.5, seconds 2 and 3 loops give 6.5.
double Tweens::fullDuration(const Slot& s) const {
  if (s.loops < 0) return kForever;
  return static_cast<double>(s.delay) + static_cast<double>(s.seconds) * s.loops;
}

// ---------------------------------------------------------------- update

void Tweens::update(float dt, float unscaledDt) {
  // Without a world the service counts its own frames, so the born test below still has something
  // to compare with.
  if (!clock_) ++frame_;
  const int64_t now = frameNow();
  const size_t count = order_.size();  // tweens made during this pass start next frame
  for (size_t i = 0; i < count; ++i) {
    // Copied, because setters and actions called below may append to order_.
    const Entry e = order_[i];
    Slot* s = live(e.index, e.generation);
    // A tween made in frame 10 first moves in frame 11. Steps are skipped here, or they would
    // advance twice, once alone and once through their sequence.
    if (!s || s->born >= now || s->parent != kNone) continue;
    if (targetGone(*s)) {
      // Ends without the end action, as its target no longer exists.
      end(*s);
      continue;
    }
    if (s->paused) continue;
    // Step-clock tweens keep their elapsed time here and the result of advance is ignored, so
    // arrival is left to onStepBegin and onStepEnd. Sequences are not drawn ahead, because
    // advancing one marks steps done and runs their actions.
    if (s->fixed) {
      // Drawn where it will be: the steps move it, a frame only shows the time since the last.
      if (s->kind != Slot::Kind::Sequence && clock_) advance(*s, s->elapsed + clock_->sinceFixedStep);
      continue;
    }
    s->elapsed += s->realTime ? unscaledDt : dt;
    bool reached = advance(*s, s->elapsed);
    // Looked up again because the setter called by advance may have killed this tween; finishing
    // it then would be wrong.
    if (reached && live(e.index, e.generation)) finish(*s);
  }
  sweep();
}

// Moves step-clock tweens by one fixed step. Those that arrive are only collected, so their end
// actions wait for onStepEnd instead of running before the step has taken place.
void Tweens::onStepBegin(World& world) {
  adoptClock(world);
  const int64_t step = stepNow();
  const double dt = world.time().fixedDeltaTime;
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = order_[i];
    Slot* s = live(e.index, e.generation);
    if (!s || !s->fixed || s->bornStep >= step || s->parent != kNone || s->paused) continue;
    if (targetGone(*s)) {
      end(*s);
      continue;
    }
    const double before = s->elapsed;
    s->elapsed += dt;
    bool reached = advance(*s, s->elapsed);
    // The setter may have ended the tween; it then neither notes corners nor arrives.
    if (!live(e.index, e.generation)) continue;
    if (s->cornerTarget) noteCorners(*s, before, s->elapsed);
    if (reached) arrived_.push_back(e);
  }
}

void Tweens::onStepEnd(World&) {
  // End actions may start tweens and arrive at more; those wait for their own step.
  for (size_t i = 0; i < arrived_.size(); ++i) {
    Slot* s = live(arrived_[i].index, arrived_[i].generation);
    // An earlier action in this loop may have killed this tween or destroyed its target, so both
    // are checked again. One with a lost target gets no end action and is left for a later pass to
    // end.
    if (s && !targetGone(*s)) finish(*s);
  }
  arrived_.clear();
  sweep();
}

// The path points strictly between where the path stood at `before` and `after` seconds, in
// order: the corners the target turned at within this step.
void Tweens::noteCorners(Slot& s, double before, double after) {
  // Starts from an empty list, which is what gets handed over for looping paths and for paths with
  // no inner points. With distances 0, 3, 7 a step from 2.9 to 3.1 notes the middle point, while a
  // step ending exactly at 3 does not.
  corners_.clear();
  if (s.loops == 1 && s.seconds > 0 && s.points.size() > 2) {
    auto distanceAt = [&](double t) {
      // The clamp puts times within the delay at the path's start and times past the end at its
      // last point.
      double p = std::clamp((t - s.delay) / s.seconds, 0.0, 1.0);
      return static_cast<double>(ease(s.curve, static_cast<float>(p))) * s.distances.back();
    };
    const double from = distanceAt(before), to = distanceAt(after);
    for (size_t i = 1; i + 1 < s.points.size(); ++i)
      if (s.distances[i] > from && s.distances[i] < to) corners_.push_back(s.points[i].xy());
  }
  s.cornerTarget->setStepCorners(stepNow(), corners_);
}

// Runs at the first advance after the delay, not at creation, so a tween starts from wherever its
// value is by then. Later loops reuse this start.
void Tweens::capture(Slot& s) {
  s.captured = true;
  if (s.kind != Slot::Kind::Value) return;
  if (!s.fromSet) s.from = s.channel->get();
  // The end is restated relative to the start, so interpolation follows the turn deltaAngle gives.
  // If that is 20 from 350 to 10, the value runs from 350 to 370, and toRaw still holds 10.
  if (s.angle) s.to.v[0] = s.from.v[0] + deltaAngle(s.from.v[0], s.toRaw.v[0]);
}

// p: seconds since the end of the delay.
void Tweens::applyValue(Slot& s, double p) {
  // Callback slots have no channel; for them advance just reports that the end is reached.
  if (!s.channel) return;
  const bool finite = s.loops >= 0;
  const double total = finite ? static_cast<double>(s.seconds) * s.loops : kForever;
  // Once done, frac stays 1 and loop stays the last one. With Yoyo and 2 loops that last loop is
  // number 1, so frac turns to 0 and the value ends at its start.
  const bool done = finite && p >= total - kEps;
  double frac = 1;
  int loop = finite ? s.loops - 1 : 0;
  if (!done && s.seconds > 0) {
    // For 2 s loops, p = 2.5 gives n = 1 and frac = 0.25, which Yoyo turns into 0.75. When p is
    // within kEps below a boundary, n already names the next loop and p - n * seconds is slightly
    // negative, hence the max.
    double n = std::floor((p + kEps) / s.seconds);
    loop = static_cast<int>(n);
    frac = std::max(0.0, (p - n * s.seconds) / s.seconds);
  }
  // Reversed before easing, so the way back retraces the same curve.
  if (s.loopType == LoopType::Yoyo && loop % 2 == 1) frac = 1 - frac;
  const float e = ease(s.curve, static_cast<float>(frac));
  if (s.kind == Slot::Kind::Path) {
    s.channel->set(tween_detail::pack(pointAlong(s.points, s.distances, e)));
    return;
  }
  Value4 v;
  if (e >= 1) {
    v = s.angle && done ? s.toRaw : s.to;  // land exactly on what was asked for
  } else if (e <= 0) {
    v = s.from;
  } else {
    for (int k = 0; k < s.dims; ++k) v.v[k] = s.from.v[k] + (s.to.v[k] - s.from.v[k]) * e;
  }
  s.channel->set(v);
}

// t: seconds since the tween's start, delay included. True when it has reached its end.
bool Tweens::advance(Slot& s, double t) {
  if (s.kind == Slot::Kind::Sequence) return advanceSequence(s, t);
  if (t + kEps < s.delay) return false;
  // Must come before applyValue, which reads from and to.
  if (!s.captured) capture(s);
  const double p = std::max(0.0, t - s.delay);
  applyValue(s, p);
  // Reads s after a setter may have ended the tween; the fields still hold because slots are reset
  // in sweep, not in end.
  return s.loops >= 0 && p >= static_cast<double>(s.seconds) * s.loops - kEps;
}

bool Tweens::advanceSequence(Slot& s, double t) {
  if (t + kEps < s.delay) return false;
  // From here on the steps and their settings are fixed, so the lengths and starts recorded on the
  // timeline stay valid while it plays.
  s.locked = true;
  const uint32_t generation = s.generation;
  const double p = std::max(0.0, t - s.delay);
  const double length = s.seconds;
  const bool endless = s.loops < 0;
  // Handled apart, as the divisions by length below need a real length.
  if (length <= kEps) return playInstantLoops(s);
  // For length 2, 3 loops and p = 4.5 this is loop 2: loops 0 and 1 are played out first, then
  // loop 2 up to 0.5. At p = 6 the division gives 3, which the next line caps at 2.
  int targetLoop = static_cast<int>(std::floor((p + kEps) / length));
  if (!endless) targetLoop = std::min(targetLoop, s.loops - 1);
  // Loops skipped by a long frame are still played to the end one by one, so their callbacks and
  // end actions run.
  while (s.loop < targetLoop) {
    if (!playSteps(s, length)) return false;
    rewindSteps(s);
    if (s.generation != generation) return false;
    ++s.loop;
  }
  const bool done = !endless && p >= length * s.loops - kEps;
  // p may lie just under the loop's start because of kEps, so the clamp keeps the time from going
  // negative.
  double within = done ? length : std::clamp(p - s.loop * length, 0.0, length);
  if (!playSteps(s, within)) return false;
  return done;
}

// A timeline of no length plays all its loops at once; endless, one loop per frame.
bool Tweens::playInstantLoops(Slot& s) {
  const uint32_t generation = s.generation;
  const bool endless = s.loops < 0;
  const int loops = endless ? 1 : s.loops;
  // The last finite loop breaks out before the rewind, leaving the targets in their final state.
  // An endless one rewinds, resets loop to 0 and returns false, so it plays again next frame.
  for (; s.loop < loops; ++s.loop) {
    if (!playSteps(s, 0)) return false;
    if (s.loop + 1 == loops && !endless) break;
    rewindSteps(s);
    if (s.generation != generation) return false;
  }
  if (endless) s.loop = 0;
  return !endless;
}

// Plays the steps up to `within` seconds of the current loop; false if the sequence ended
// meanwhile (a step's setter or end action killed it).
bool Tweens::playSteps(Slot& s, double within) {
  const uint32_t generation = s.generation;
  const double length = s.seconds;
  // The sequence's curve bends its clock, not the values: if it returns 0.25 half way through a 4
  // s loop, steps are played as of second 1.
  const double at = length > 0 ? length * ease(s.curve, static_cast<float>(within / length)) : 0;
  for (size_t k = 0; k < s.steps.size(); ++k) {
    Step& st = s.steps[k];
    if (st.done || at + kEps < st.start) continue;
    Slot& child = slots_[st.index];
    if (targetGone(child)) {  // destroyed by an earlier step's end action
      end(s);
      return false;
    }
    const double local = std::clamp(at - st.start, 0.0, st.length);
    // Within kEps of its end a step gets its exact length, so it lands on its end value even when
    // the frame overshoots or rounding falls short.
    const bool reached = advance(child, local >= st.length - kEps ? st.length : local);
    // The step's setter may have killed the sequence; the remaining steps must then not run.
    if (s.generation != generation) return false;
    if (!reached) continue;
    st.done = true;
    // Called in place rather than moved out as in finish, because the next loop needs the action
    // again.
    if (child.onComplete) runEndAction(child.onComplete);
    if (s.generation != generation) return false;
  }
  return true;
}

// Back to the state before the first step, latest step first, for the next loop.
void Tweens::rewindSteps(Slot& s) {
  const uint32_t generation = s.generation;
  // Latest first matters when steps share a value. If one step took x from 0 to 5 and the next
  // from 5 to 9, this writes 5 and then 0, so the first start value wins.
  for (size_t k = s.steps.size(); k-- > 0;) {
    Step& st = s.steps[k];
    st.done = false;
    Slot& child = slots_[st.index];
    // A step that was not reached has changed nothing. Those that were keep captured set, so the
    // next loop reuses the recorded start instead of reading it again.
    if (!child.captured || child.kind == Slot::Kind::Callback) continue;
    applyValue(child, 0);
    if (s.generation != generation) return;
  }
}

// Completing is only possible with a finite length and a living target; otherwise the tween just
// ends, without its action. When it completes, a sequence plays all its remaining steps and loops,
// with their actions, before its own.
void Tweens::stop(Slot& s, bool complete) {
  if (!complete || s.loops < 0 || targetGone(s)) {
    end(s);
    return;
  }
  const uint32_t generation = s.generation;
  advance(s, fullDuration(s));
  // Advancing calls setters and step actions, which may already have ended this tween; its action
  // must not run then.
  if (s.generation != generation) return;
  finish(s);
}

// ---------------------------------------------------------------- builders

Tween Tweens::createValue(std::unique_ptr<tween_detail::Channel> channel, const Value4& end, int dims,
                          float seconds, bool angle) {
  // Nothing is read or written yet: the getter and setter in the channel are first used when the
  // tween advances past its delay.
  uint32_t index = allocate();
  Slot& s = slots_[index];
  s.kind = Slot::Kind::Value;
  s.channel = std::move(channel);
  s.to = s.toRaw = end;
  s.dims = dims;
  s.angle = angle;
  s.seconds = sanitizeSeconds(seconds, "duration");
  return Tween(this, index, s.generation);
}

Tween Tweens::createPath(std::unique_ptr<tween_detail::Channel> channel, std::span<const Vec3> points,
                         float seconds) {
  if (points.empty()) {
    log::error("tween: a path needs at least one point");
    return {};
  }
  uint32_t index = allocate();
  Slot& s = slots_[index];
  s.kind = Slot::Kind::Path;
  s.channel = std::move(channel);
  s.dims = 3;
  s.seconds = sanitizeSeconds(seconds, "duration");
  s.points.assign(points.begin(), points.end());
  s.distances.resize(points.size());
  // Running sums that pointAlong searches: the points (0,0), (3,0), (3,4) give 0, 3, 7.
  s.distances[0] = 0;
  for (size_t i = 1; i < points.size(); ++i)
    s.distances[i] = s.distances[i - 1] + (points[i] - points[i - 1]).length();
  return Tween(this, index, s.generation);
}

Sequence Tweens::sequence() {
  uint32_t index = allocate();
  Slot& s = slots_[index];
  s.kind = Slot::Kind::Sequence;
  // Replaces the OutQuad default, so steps run at their own speed unless the caller eases the
  // timeline.
  s.curve = Ease::Linear;
  return Sequence(this, index, s.generation);
}

// Steps are stored as indices into this service's slots, so an index from another service would
// name an unrelated tween.
bool Tweens::sameService(const Tween& step) const {
  if (step.owner_ == this) return true;
  log::error("tween: a sequence step must come from the same tween service");
  return false;
}

Tweens::Slot* Tweens::liveSequence(uint32_t index, uint32_t generation) {
  Slot* s = live(index, generation);
  return s && s->kind == Slot::Kind::Sequence ? s : nullptr;
}

bool Tweens::addStep(Slot& seq, uint32_t index, uint32_t generation, double at) {
  if (seq.locked) {
    log::error("tween: a sequence cannot take steps once it has started");
    return false;
  }
  Slot* child = live(index, generation);
  if (!child || child->parent != kNone || child == &seq) {
    log::error("tween: a sequence step must be a live tween that is in no other sequence");
    return false;
  }
  if (child->kind == Slot::Kind::Sequence) {
    log::error("tween: sequences do not nest");
    return false;
  }
  // Its start value is already read or part of its time is spent, so it could not play in full
  // from its place on the timeline.
  if (child->captured || child->elapsed > 0) {
    log::error("tween: a tween that has started cannot become a sequence step");
    return false;
  }
  // An infinite length would leave the sequence without an end, so the step is cut to one loop
  // before its length is taken.
  if (child->loops < 0) {
    log::warn("tween: an endless tween inside a sequence plays once");
    child->loops = 1;
  }
  // From now on the passes skip this tween and sweep drops its entry from order_.
  child->parent = seq.self;
  Step step{index, at, fullDuration(*child)};
  // upper_bound puts a step after those with the same start, so ties play in the order they were
  // added: a new 1 among 0, 1, 1, 3 goes before the 3.
  auto pos = std::upper_bound(seq.steps.begin(), seq.steps.end(), at,
                              [](double v, const Step& st) { return v < st.start; });
  seq.steps.insert(pos, step);
  // The timeline only grows here: a 1 s step at 0.5 leaves a 3 s sequence at 3.
  seq.seconds = static_cast<float>(std::max<double>(seq.seconds, at + step.length));
  return true;
}

namespace {
std::weak_ptr<void> lifeOf(Transform& t) { return t.gameObject().lifetime(); }
}  // namespace

// The lambdas hold a bare pointer, so the target is what keeps them from outliving the transform:
// the passes test it before advancing. The other transform tweens below depend on the same
// pairing.
Tween Tweens::move(Transform& t, Vec3 worldPosition, float seconds) {
  Transform* tp = &t;
  return to([tp] { return tp->position(); }, [tp](Vec3 v) { tp->setPosition(v); }, worldPosition, seconds)
      .setTarget(lifeOf(t));
}

Tween Tweens::moveLocal(Transform& t, Vec3 localPosition, float seconds) {
  Transform* tp = &t;
  return to([tp] { return tp->localPosition(); }, [tp](Vec3 v) { tp->setLocalPosition(v); }, localPosition,
            seconds)
      .setTarget(lifeOf(t));
}

// Each write reads the position afresh and changes x alone, so a tween on y can run at the same
// time.
Tween Tweens::moveLocalX(Transform& t, float x, float seconds) {
  Transform* tp = &t;
  auto set = [tp](float v) {
    Vec3 p = tp->localPosition();
    p.x = v;
    tp->setLocalPosition(p);
  };
  return to([tp] { return tp->localPosition().x; }, set, x, seconds).setTarget(lifeOf(t));
}

Tween Tweens::moveLocalY(Transform& t, float y, float seconds) {
  Transform* tp = &t;
  auto set = [tp](float v) {
    Vec3 p = tp->localPosition();
    p.y = v;
    tp->setLocalPosition(p);
  };
  return to([tp] { return tp->localPosition().y; }, set, y, seconds).setTarget(lifeOf(t));
}

Tween Tweens::scale(Transform& t, Vec3 localScale, float seconds) {
  Transform* tp = &t;
  return to([tp] { return tp->localScale(); }, [tp](Vec3 v) { tp->setLocalScale(v); }, localScale, seconds)
      .setTarget(lifeOf(t));
}

Tween Tweens::rotate(Transform& t, float worldDegrees, float seconds) {
  Transform* tp = &t;
  return toAngle([tp] { return tp->rotationZ(); }, [tp](float v) { tp->setRotationZ(v); }, worldDegrees, seconds)
      .setTarget(lifeOf(t));
}

Tween Tweens::rotateLocal(Transform& t, float localDegrees, float seconds) {
  Transform* tp = &t;
  return toAngle([tp] { return tp->localRotationZ(); }, [tp](float v) { tp->setLocalRotationZ(v); }, localDegrees,
                 seconds)
      .setTarget(lifeOf(t));
}

Tween Tweens::path(Transform& t, std::span<const Vec3> points, float seconds) {
  Transform* tp = &t;
  Tween tw = path([tp](Vec3 v) { tp->setPosition(v); }, points, seconds).setTarget(lifeOf(t));
  // Set by this overload alone, as noting corners needs a Transform and not just a setter.
  if (Slot* s = live(tw.index_, tw.generation_)) s->cornerTarget = tp;
  return tw;
}

Tween Tweens::pathAtSpeed(Transform& t, std::span<const Vec3> points, float unitsPerSecond) {
  // Written as !(x > 0) so that NaN is refused as well. A path 7 units long at 3.5 units per
  // second takes 2 s.
  if (!(unitsPerSecond > 0) || !std::isfinite(unitsPerSecond)) {
    log::error("tween: path speed must be positive, got ", unitsPerSecond, "; the path completes at once");
    return path(t, points, 0);
  }
  return path(t, points, pathLength(points) / unitsPerSecond);
}

int Tweens::killAll(const std::weak_ptr<void>& life, bool complete) {
  int killed = 0;
  // The count is taken first, so tweens started by end actions during this loop are left alone.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = order_[i];
    Slot* s = live(e.index, e.generation);
    // Looks at the tween's own target only; a sequence is not matched through the targets of its
    // steps. Ended slots stay until the next sweep, so this may be called from within a pass.
    if (!s || s->parent != kNone || !s->hasTarget || !sameOwner(s->target, life)) continue;
    stop(*s, complete);
    ++killed;
  }
  return killed;
}

// Paused and delayed tweens count, and a sequence counts once whatever its number of steps.
int Tweens::activeCount() const {
  int n = 0;
  for (const Entry& e : order_) {
    const Slot* s = live(e.index, e.generation);
    if (s && s->parent == kNone && !targetGone(*s)) ++n;
  }
  return n;
}

// Leaves out endless and paused tweens, which would not reach an end just by letting time pass.
int Tweens::finiteCount() const {
  int n = 0;
  for (const Entry& e : order_) {
    const Slot* s = live(e.index, e.generation);
    if (s && s->parent == kNone && s->loops >= 0 && !s->paused && !targetGone(*s)) ++n;
  }
  return n;
}

// ---------------------------------------------------------------- handles

namespace {
// A step is part of its sequence's timeline: changes after the sequence started are refused.
bool stepLocked(const Tweens::Slot* s, const Tweens::Slot* r) {
  // A tween that is its own root may be changed while it runs; only steps are held back, and only
  // once their sequence has started.
  if (s == r || !r->locked) return false;
  log::warn("tween: a step of a running sequence cannot be changed");
  return true;
}
}  // namespace

// Declares s, the slot behind the handle, and r, the slot that drives it: the sequence for a step,
// otherwise s itself. A dead or empty handle returns ret at once, so calls on it do nothing.
#define LUMEN_TWEEN_SLOT_OR_RETURN(ret)                                   \
  Tweens::Slot* s = owner_ ? owner_->live(index_, generation_) : nullptr; \
  if (!s) return ret;                                                     \
  Tweens::Slot* r = owner_->root(s);                                      \
  (void)r

Tween Tween::setEase(Ease curve) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  // A running tween takes the new curve at its next advance, so its value may jump.
  if (!stepLocked(s, r)) s->curve = curve;
  return *this;
}

Tween Tween::setDelay(float seconds) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  if (!stepLocked(s, r)) s->delay = sanitizeSeconds(seconds, "delay");
  return *this;
}

Tween Tween::setLoops(int count, LoopType type) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  if (stepLocked(s, r)) return *this;
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  s->loops = count < 0 ? -1 : std::max(1, count);
  s->loopType = type;
  return *this;
}

Tween Tween::setTarget(std::weak_ptr<void> life) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  if (stepLocked(s, r)) return *this;
  // Set even when life has already expired, in which case the next pass ends the tween.
  s->hasTarget = true;
  s->target = std::move(life);
  return *this;
}

Tween Tween::setTarget(const GameObject& object) const { return setTarget(object.lifetime()); }

Tween Tween::setRealTime(bool realTime) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  if (!stepLocked(s, r)) s->realTime = realTime;
  return *this;
}

Tween Tween::setFixedUpdate(bool fixed) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  // Takes precedence over realTime, since update does not add time to a fixed tween. On a step it
  // has no effect, as the sequence's clock counts.
  if (!stepLocked(s, r)) s->fixed = fixed;
  return *this;
}

Tween Tween::onComplete(std::function<void()> action) const {
  LUMEN_TWEEN_SLOT_OR_RETURN(*this);
  if (!stepLocked(s, r)) s->onComplete = std::move(action);
  return *this;
}

void Tween::setFromPacked(const tween_detail::Value4& value, int dims) const {
  LUMEN_TWEEN_SLOT_OR_RETURN();
  if (stepLocked(s, r)) return;
  // dims must match because the packed value carries no type of its own.
  if (s->kind != Tweens::Slot::Kind::Value || s->dims != dims) {
    log::error("tween: setFrom needs a value of the tweened type");
    return;
  }
  s->from = value;
  // Keeps capture from replacing this start with the getter's value.
  s->fromSet = true;
}

void Tween::kill(bool complete) const {
  LUMEN_TWEEN_SLOT_OR_RETURN();
  // Ending one step alone would leave the timeline pointing at a dead slot.
  if (s != r) {
    log::warn("tween: a sequence step is killed with its sequence");
    return;
  }
  owner_->stop(*s, complete);
}

void Tween::pause() const {
  LUMEN_TWEEN_SLOT_OR_RETURN();
  // Acts on the root, so pausing through a step's handle pauses its whole sequence.
  r->paused = true;
}

void Tween::play() const {
  LUMEN_TWEEN_SLOT_OR_RETURN();
  r->paused = false;
}

bool Tween::isActive() const {
  LUMEN_TWEEN_SLOT_OR_RETURN(false);
  // A tween whose target has died stays in its slot until the next pass, so the target is tested
  // here too.
  return !owner_->targetGone(*r);
}

bool Tween::isPlaying() const {
  LUMEN_TWEEN_SLOT_OR_RETURN(false);
  return !r->paused && !owner_->targetGone(*r);
}

float Tween::duration() const {
  LUMEN_TWEEN_SLOT_OR_RETURN(0.0f);
  // One loop without the delay; for a sequence, one run of its timeline.
  return s->seconds;
}

float Tween::elapsed() const {
  LUMEN_TWEEN_SLOT_OR_RETURN(0.0f);
  return static_cast<float>(s->elapsed);
}

#undef LUMEN_TWEEN_SLOT_OR_RETURN

// ---------------------------------------------------------------- sequences

Sequence Sequence::append(Tween step) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  if (!seq || !owner_->sameService(step)) return *this;
  // Read before addStep, which lengthens the sequence. Appending 2 s and then 1 s puts the second
  // at 2; joining a 3 s step then starts it at 2 as well and makes the length 5.
  double at = seq->seconds;
  if (owner_->addStep(*seq, step.index_, step.generation_, at)) seq->lastInsert = at;
  return *this;
}

Sequence Sequence::join(Tween step) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  if (!seq || !owner_->sameService(step)) return *this;
  // lastInsert is left as it is, so several joins in a row all start together.
  owner_->addStep(*seq, step.index_, step.generation_, seq->lastInsert);
  return *this;
}

Sequence Sequence::insert(float atSeconds, Tween step) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  if (!seq || !owner_->sameService(step)) return *this;
  double at = sanitizeSeconds(atSeconds, "insert time");
  if (owner_->addStep(*seq, step.index_, step.generation_, at)) seq->lastInsert = at;
  return *this;
}

Sequence Sequence::appendInterval(float seconds) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  if (!seq || seq->locked) return *this;
  // A join after the interval starts with the gap, not behind it: on a 2 s sequence an interval of
  // 1 leaves lastInsert at 2, while the next append goes to 3.
  seq->lastInsert = seq->seconds;
  seq->seconds += sanitizeSeconds(seconds, "interval");
  return *this;
}

Sequence Sequence::prependInterval(float seconds) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  if (!seq || seq->locked) return *this;
  float shift = sanitizeSeconds(seconds, "interval");
  // Every start moves by the same amount, so the steps stay sorted.
  for (auto& st : seq->steps) st.start += shift;
  seq->seconds += shift;
  seq->lastInsert += shift;
  return *this;
}

Sequence Sequence::appendCallback(std::function<void()> action) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  if (!seq || seq->locked) return *this;
  return insertCallback(seq->seconds, std::move(action));
}

Sequence Sequence::insertCallback(float atSeconds, std::function<void()> action) const {
  Tweens::Slot* seq = owner_ ? owner_->liveSequence(index_, generation_) : nullptr;
  // Checked before allocating: a callback slot that joined no sequence would be advanced as a
  // tween of its own and run its action.
  if (!seq || seq->locked) return *this;
  uint32_t index = owner_->allocate();
  Tweens::Slot& cb = owner_->slots_[index];
  cb.kind = Tweens::Slot::Kind::Callback;
  // The action is stored as the end action of a step with no length, so playSteps runs it once per
  // loop when the timeline gets there. lastInsert is untouched, so a later join still lines up
  // with the last tween.
  cb.onComplete = std::move(action);
  // allocate() may have grown the deque; seq's address is stable, its handle still valid.
  owner_->addStep(*seq, index, cb.generation, sanitizeSeconds(atSeconds, "callback time"));
  return *this;
}

}  // namespace eng
