// FingerInput: touch fingers (and the desktop mouse, as one finger) turned into finger down,
// finger held and finger up events with world positions.
//
// The front-end feeds raw pointer events in screen pixels at any time; they are queued and
// handled at the start of the next frame (World frame order: input first). In that frame:
//  - down: once, when a finger touches; asked first to the UI claimer: a finger the UI takes
//    (a touch that starts on an active button) never reaches the finger handlers, for its
//    whole life;
//  - held: every frame while the finger is down, from the frame it went down; a finger that
//    goes down and up within one frame still gets one held, between its down and its up;
//  - up: once, when it is lifted, at the lifting position (no held for that position).
// Every finger fires the same handlers; fingers are not told apart. The world position is the
// screen position through the function the scene sets (the main camera), with z = 0.
//
// Subscriptions are RAII objects: a component keeps one as a member, fills it in OnEnable and
// resets it in OnDisable. Handlers bound to a component are in any case called only while that
// component is active and enabled, through the engine's failure boundary.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace eng {

class Component;

struct Finger {
  int id = 0;                 // the front-end's pointer id
  Vec2 screenPosition{0, 0};  // pixels
  Vec3 worldPosition{0, 0, 0};
};

struct FingerHandlers {
  std::function<void(const Finger&)> down = {};
  std::function<void(const Finger&)> held = {};
  std::function<void(const Finger&)> up = {};
};

class FingerInput;

// Ends its subscription when reset or destroyed; safe to outlive the input system.
class FingerSubscription {
 public:
  FingerSubscription() = default;
  ~FingerSubscription() { reset(); }
  FingerSubscription(FingerSubscription&& o) noexcept { *this = std::move(o); }
  FingerSubscription& operator=(FingerSubscription&& o) noexcept;
  FingerSubscription(const FingerSubscription&) = delete;
  FingerSubscription& operator=(const FingerSubscription&) = delete;
  void reset();
  bool active() const;

 private:
  friend class FingerInput;
  struct Hub;
  FingerSubscription(std::weak_ptr<Hub> hub, int id) : hub_(std::move(hub)), id_(id) {}
  std::weak_ptr<Hub> hub_;
  int id_ = 0;
};

enum class PointerPhase { Down, Move, Up };

class FingerInput final : public System {
 public:
  using ScreenToWorld = std::function<Vec2(Vec2 screenPx)>;
  // Asked at a finger's down: return true when the UI takes this finger.
  using Claimer = std::function<bool(int id, Vec2 screenPx)>;
  // Later moves and the up of fingers the UI took.
  using ClaimedListener = std::function<void(int id, Vec2 screenPx, PointerPhase phase)>;

  FingerInput();
  ~FingerInput() override;

  void setScreenToWorld(ScreenToWorld fn) { screenToWorld_ = std::move(fn); }
  void setClaimer(Claimer claim, ClaimedListener claimed = {});

  // Front-end feed, screen pixels.
  void pointerDown(int id, Vec2 screenPx) { queue_.push_back({id, screenPx, PointerPhase::Down}); }
  void pointerMove(int id, Vec2 screenPx) { queue_.push_back({id, screenPx, PointerPhase::Move}); }
  void pointerUp(int id, Vec2 screenPx) { queue_.push_back({id, screenPx, PointerPhase::Up}); }

  // Handlers called only while owner is active and enabled, inside World::call.
  [[nodiscard]] FingerSubscription subscribe(Component& owner, FingerHandlers handlers);
  // Handlers not tied to a component (tools, front-ends); what they throw is logged.
  [[nodiscard]] FingerSubscription subscribe(FingerHandlers handlers);

  // Fingers down right now that the UI did not take.
  int fingerCount() const;

  void onInput(World& world) override;

 private:
  struct Raw {
    int id;
    Vec2 px;
    PointerPhase phase;
  };
  struct State {
    int id;
    Vec2 px;
    bool claimed;
    bool downThisFrame;
    bool heldThisFrame;
  };
  enum class Kind { Down, Held, Up };

  State* find(int id);
  void handle(World& world, const Raw& e);
  void emit(World& world, Kind kind, int id, Vec2 px);

  std::shared_ptr<FingerSubscription::Hub> hub_;
  std::vector<Raw> queue_, work_;
  std::vector<State> fingers_;
  ScreenToWorld screenToWorld_;
  Claimer claimer_;
  ClaimedListener claimed_;
};

}  // namespace eng
