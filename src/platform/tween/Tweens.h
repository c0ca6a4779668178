// Tweens: animation of values over time (the engine's tween service).
//
// Cheatsheet
//   world.AddSystem(std::make_unique<eng::Tweens>(world));  // once, by the scene set-up
//   auto& tweens = *world.system<eng::Tweens>();
//
//   Any value through a getter and a setter (float, Vec2, Vec3, Color):
//     tweens.to(getter, setter, endValue, seconds)          -> Tween
//     tweens.toAngle(getter, setter, endDegrees, seconds)   -> Tween  (shorter way round)
//     tweens.toAlpha(colorGetter, colorSetter, alpha, seconds) -> Tween  (only the alpha moves)
//     tweens.path(setter, points, seconds)                  -> Tween  (straight segments)
//   A Transform (the tween's target is then the transform's object):
//     move / moveLocal / moveLocalX / moveLocalY / scale / rotate / rotateLocal
//     path(transform, points, seconds), pathAtSpeed(transform, points, unitsPerSecond)
//
//   Settings, chained on the Tween (set them before its first update):
//     .setEase(Ease::Linear)   default Ease::OutQuad
//     .setDelay(s)             waited once, before the first loop
//     .setLoops(n)             n plays; -1 endless; each loop restarts from the start value
//     .setFrom(v)              start at v instead of the value read at the first update
//     .setTarget(life)         weak_ptr<void> (GameObject::lifetime()): ends quietly when it expires
//     .setRealTime()           advance by unscaled (real) time
//     .setFixedUpdate()        advance on the physics step clock (see below)
//     .onComplete(fn)          runs in the frame in which the tween completes
//   Control and queries:
//     kill()                   abandon: stays where it is, no end action
//     kill(true)               finish: jump to the end and run the end action (an endless
//                              tween only stops where it is)
//     isActive(), isPlaying(), pause(), play(), duration(), elapsed()
//     tweens.killAll(life, complete)                          every tween of one target
//
//   Sequences (a Sequence is a Tween; each loop puts every step back to where it started and
//   plays again from the first step):
//     eng::Sequence s = tweens.sequence();
//     s.append(t)              starts when everything before it has ended
//     s.join(t)                starts together with the step added just before
//     s.insert(atSeconds, t)   starts at a fixed time of the sequence
//     s.appendInterval(s) / s.prependInterval(s) / s.appendCallback(fn) / s.insertCallback(at, fn)
//   A step belongs to its sequence: configure it before adding it, do not control it alone
//   (kill() on a step is refused); a step reads its start value when its own time comes.
//   Sequences do not nest.
//   A sequence ends quietly as soon as the target of any of its steps is destroyed. Its own
//   ease (default Linear) shapes the whole timeline.
//
// Rules the game relies on
//   - The target's active state does not matter: a tween on a hidden object runs to its end.
//   - Tweens update in creation order; when two drive one value in a frame the later one wins.
//   - A new tween first advances in the frame after the one it was created in (that frame's
//     delta had already passed), so a 1 s tween completes 1 s of game time after its creation.
//   - End actions may create, kill and destroy anything, including the tween that is running.
//   - A tween on the step clock (setFixedUpdate) is what contacts see: it moves by exactly one
//     fixed step at the start of every physics step, before that step's contacts, counted from
//     the step before its creation, and its end action runs after that step's contacts. So a
//     flight reaches the same places at the same steps whatever the frame rate or the frame it
//     was thrown in, and its last stretch is checked before its end is acted on. Between steps
//     (for drawing) it shows where it stands the time since the last step later; a sequence
//     changes only at steps. A path on a transform notes the corners it passed in a step.
//   - No allocation in an update once tweens are running; creating one allocates a little.
//   - A Tween handle is a small value (copy it freely, store it in a field); a default one is
//     empty and every call on it does nothing. A handle must not outlive its Tweens system.
#pragma once
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/Time.h"
#include "platform/tween/Ease.h"

namespace eng {

class Tweens;
class World;
class Transform;
class GameObject;

enum class LoopType {
  Restart,  // every loop jumps back to the start value
  Yoyo,     // odd loops run backwards
};

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
                     std::same_as<T, Color>;

namespace tween_detail {

// Every tweenable value travels as up to four floats.
struct Value4 {
  float v[4] = {0, 0, 0, 0};
};

template <class T> constexpr int dims = 0;
template <> inline constexpr int dims<float> = 1;
template <> inline constexpr int dims<Vec2> = 2;
template <> inline constexpr int dims<Vec3> = 3;
template <> inline constexpr int dims<Color> = 4;

inline Value4 pack(float x) { return {{x, 0, 0, 0}}; }
inline Value4 pack(Vec2 x) { return {{x.x, x.y, 0, 0}}; }
inline Value4 pack(Vec3 x) { return {{x.x, x.y, x.z, 0}}; }
inline Value4 pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }
template <class T> T unpack(const Value4& p);
template <> inline float unpack<float>(const Value4& p) { return p.v[0]; }
template <> inline Vec2 unpack<Vec2>(const Value4& p) { return {p.v[0], p.v[1]}; }
template <> inline Vec3 unpack<Vec3>(const Value4& p) { return {p.v[0], p.v[1], p.v[2]}; }
template <> inline Color unpack<Color>(const Value4& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }

// Reads and writes the tweened value; built once per tween, so the update calls no allocator.
struct Channel {
  virtual ~Channel() = default;
  virtual Value4 get() = 0;
  virtual void set(const Value4& value) = 0;
};

template <class T, class G, class S>
struct TypedChannel final : Channel {
  TypedChannel(G g, S s) : getter(std::move(g)), setter(std::move(s)) {}
  Value4 get() override { return pack(static_cast<T>(getter())); }
  void set(const Value4& value) override { setter(unpack<T>(value)); }
  G getter;
  S setter;
};

// Alpha only: the colour's other channels are read fresh at every write.
template <class G, class S>
struct AlphaChannel final : Channel {
  AlphaChannel(G g, S s) : getter(std::move(g)), setter(std::move(s)) {}
  Value4 get() override { return pack(static_cast<Color>(getter()).a); }
  void set(const Value4& value) override {
    Color c = getter();
    c.a = value.v[0];
    setter(c);
  }
  G getter;
  S setter;
};

// Write-only channel for paths, which never read a start value.
template <class S>
struct PathChannel final : Channel {
  explicit PathChannel(S s) : setter(std::move(s)) {}
  Value4 get() override { return {}; }
  void set(const Value4& value) override { setter(unpack<Vec3>(value)); }
  S setter;
};

}  // namespace tween_detail

// The value type a getter returns (decayed), e.g. Vec3 for `const Vec3& get()`.
template <class G>
using TweenValueOf = std::decay_t<std::invoke_result_t<G&>>;

// Handle of one tween or sequence. Setters return the handle so calls chain.
class Tween {
 public:
  Tween() = default;

  Tween setEase(Ease curve) const;
  Tween setDelay(float seconds) const;
  Tween setLoops(int count, LoopType type = LoopType::Restart) const;
  Tween setTarget(std::weak_ptr<void> life) const;
  Tween setTarget(const GameObject& object) const;
  Tween setRealTime(bool realTime = true) const;
  Tween setFixedUpdate(bool fixed = true) const;
  Tween onComplete(std::function<void()> action) const;
  template <TweenValue T>
  Tween setFrom(T value) const {
    setFromPacked(tween_detail::pack(value), tween_detail::dims<T>);
    return *this;
  }

  void kill(bool complete = false) const;
  void pause() const;
  void play() const;

  // Running or waiting for its delay; false once completed, killed or its target is gone.
  bool isActive() const;
  // Active and not paused.
  bool isPlaying() const;
  // One loop, in seconds (a sequence: its whole timeline).
  float duration() const;
  // Seconds advanced so far, the delay included.
  float elapsed() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class Tweens;
  friend class Sequence;
  Tween(Tweens* owner, uint32_t index, uint32_t generation)
      : owner_(owner), index_(index), generation_(generation) {}
  void setFromPacked(const tween_detail::Value4& value, int dims) const;

  Tweens* owner_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Handle of a sequence: a timeline of steps that plays as one tween.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence append(Tween step) const;
  Sequence join(Tween step) const;
  Sequence insert(float atSeconds, Tween step) const;
  Sequence appendInterval(float seconds) const;
  Sequence prependInterval(float seconds) const;
  Sequence appendCallback(std::function<void()> action) const;
  Sequence insertCallback(float atSeconds, std::function<void()> action) const;

  // The Tween settings, returning the Sequence so chains keep their type.
  Sequence setEase(Ease curve) const { Tween::setEase(curve); return *this; }
  Sequence setDelay(float seconds) const { Tween::setDelay(seconds); return *this; }
  Sequence setLoops(int count, LoopType type = LoopType::Restart) const { Tween::setLoops(count, type); return *this; }
  Sequence setTarget(std::weak_ptr<void> life) const { Tween::setTarget(std::move(life)); return *this; }
  Sequence setTarget(const GameObject& object) const { Tween::setTarget(object); return *this; }
  Sequence setRealTime(bool realTime = true) const { Tween::setRealTime(realTime); return *this; }
  Sequence setFixedUpdate(bool fixed = true) const { Tween::setFixedUpdate(fixed); return *this; }
  Sequence onComplete(std::function<void()> action) const { Tween::onComplete(std::move(action)); return *this; }

 private:
  friend class Tweens;
  Sequence(Tweens* owner, uint32_t index, uint32_t generation) : Tween(owner, index, generation) {}
};

// Sum of the straight segments between consecutive points.
float pathLength(std::span<const Vec3> points);

// The tween service: a System the World advances once per frame after Update and routines.
class Tweens : public System {
 public:
  // Frames follow the world's clock (see the rule on new tweens above).
  explicit Tweens(const World& world);
  // Standalone (tools, benchmarks): every update() call is one frame. Added to a World it
  // adopts the world's clock at its first callback.
  Tweens();
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  void onInput(World& world) override;
  void onTweens(World& world, float dt, float unscaledDt) override;
  void onStepBegin(World& world) override;
  void onStepEnd(World& world) override;
  // One frame: game and real seconds elapsed.
  void update(float dt, float unscaledDt);

  // ---- generic builders ----
  template <class G, class S>
    requires TweenValue<TweenValueOf<G>>
  Tween to(G getter, S setter, std::type_identity_t<TweenValueOf<G>> endValue, float seconds) {
    using T = TweenValueOf<G>;
    auto ch = std::make_unique<tween_detail::TypedChannel<T, G, S>>(std::move(getter), std::move(setter));
    return createValue(std::move(ch), tween_detail::pack(endValue), tween_detail::dims<T>, seconds, false);
  }
  template <class G, class S>
  Tween toAngle(G getter, S setter, float endDegrees, float seconds) {
    auto ch = std::make_unique<tween_detail::TypedChannel<float, G, S>>(std::move(getter), std::move(setter));
    return createValue(std::move(ch), tween_detail::pack(endDegrees), 1, seconds, true);
  }
  template <class G, class S>
  Tween toAlpha(G colorGetter, S colorSetter, float endAlpha, float seconds) {
    auto ch = std::make_unique<tween_detail::AlphaChannel<G, S>>(std::move(colorGetter), std::move(colorSetter));
    return createValue(std::move(ch), tween_detail::pack(endAlpha), 1, seconds, false);
  }
  // Through the points in order along straight lines at constant speed (before easing); the
  // value starts at the first point. The points are copied.
  template <class S>
    requires std::invocable<S&, Vec3>
  Tween path(S setter, std::span<const Vec3> points, float seconds) {
    return createPath(std::make_unique<tween_detail::PathChannel<S>>(std::move(setter)), points, seconds);
  }

  Sequence sequence();

  // ---- Transform builders (target: the transform's object) ----
  Tween move(Transform& t, Vec3 worldPosition, float seconds);
  Tween moveLocal(Transform& t, Vec3 localPosition, float seconds);
  Tween moveLocalX(Transform& t, float x, float seconds);
  Tween moveLocalY(Transform& t, float y, float seconds);
  Tween scale(Transform& t, Vec3 localScale, float seconds);
  // Z angle in degrees, the shorter way round, ending exactly on the angle asked (200, not -160).
  Tween rotate(Transform& t, float worldDegrees, float seconds);
  Tween rotateLocal(Transform& t, float localDegrees, float seconds);
  // World position along the points; pathAtSpeed derives the duration from the length.
  Tween path(Transform& t, std::span<const Vec3> points, float seconds);
  Tween pathAtSpeed(Transform& t, std::span<const Vec3> points, float unitsPerSecond);

  // Kills every tween whose own target is life (see Tween::kill); returns how many. A sequence
  // counts by its own setTarget, not by its steps' targets.
  int killAll(const std::weak_ptr<void>& life, bool complete = false);
  // Tweens and sequences running or waiting (steps inside sequences not counted).
  int activeCount() const;
  // Of those, the ones that will end (endless loops and paused tweens left out): while one
  // plays, something on screen is on its way somewhere.
  int finiteCount() const;

  // Internal, defined in Tweens.cpp.
  struct Slot;
  struct Step;

 private:
  friend class Tween;
  friend class Sequence;

  Tween createValue(std::unique_ptr<tween_detail::Channel> channel, const tween_detail::Value4& end,
                    int dims, float seconds, bool angle);
  Tween createPath(std::unique_ptr<tween_detail::Channel> channel, std::span<const Vec3> points,
                   float seconds);
  uint32_t allocate();
  Slot* live(uint32_t index, uint32_t generation);
  const Slot* live(uint32_t index, uint32_t generation) const;
  Slot* root(Slot* slot);
  bool addStep(Slot& seq, uint32_t index, uint32_t generation, double at);
  Slot* liveSequence(uint32_t index, uint32_t generation);
  bool advance(Slot& s, double t);
  bool advanceSequence(Slot& s, double t);
  bool playSteps(Slot& s, double within);
  bool playInstantLoops(Slot& s);
  bool sameService(const Tween& step) const;
  void rewindSteps(Slot& s);
  void applyValue(Slot& s, double p);
  void capture(Slot& s);
  bool targetGone(const Slot& s) const;
  double fullDuration(const Slot& s) const;
  void finish(Slot& s);
  void stop(Slot& s, bool complete);
  void end(Slot& s);
  void release(Slot& s);
  void sweep();

  void adoptClock(const World& world);
  int64_t frameNow() const { return clock_ ? clock_->frameCount : frame_; }
  int64_t stepNow() const { return clock_ ? clock_->fixedStepCount : 0; }
  void noteCorners(Slot& s, double before, double after);

  const Time* clock_ = nullptr;
  int64_t frame_ = 0;                  // standalone frame counter
  std::deque<Slot> slots_;             // stable addresses: end actions may add tweens mid-update
  std::vector<uint32_t> free_;         // released slots for reuse
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };
  std::vector<Entry> order_;           // top-level tweens in creation order
  std::vector<uint32_t> dead_;         // killed or completed, released after the update
  std::vector<Entry> arrived_;         // step-clock tweens at their end, finished after contacts
  std::vector<Vec2> corners_;          // scratch of noteCorners
};

}  // namespace eng
