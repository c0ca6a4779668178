#include "platform/input/FingerInput.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {

// Subscribers live in a hub the subscriptions point at weakly, so a subscription may outlive
// the system, and a handler may unsubscribe anyone (itself included) while events go out.
struct FingerSubscription::Hub {
  struct Entry {
    int id;
    Component* owner;  // nullptr: not tied to a component
    FingerHandlers handlers;
    bool alive;
  };
  std::vector<std::unique_ptr<Entry>> entries;  // entries stay put while a handler subscribes
  int nextId = 1;
  int emitting = 0;
  void remove(int id) {
    for (auto& e : entries)
      if (e->id == id) e->alive = false;
    if (emitting == 0) compact();
  }
  void compact() {
    std::erase_if(entries, [](const auto& e) { return !e->alive; });
  }
};

FingerSubscription& FingerSubscription::operator=(FingerSubscription&& o) noexcept {
  if (this == &o) return *this;
  reset();
  hub_ = std::move(o.hub_);
  id_ = o.id_;
  o.hub_.reset();
  o.id_ = 0;
  return *this;
}

void FingerSubscription::reset() {
  if (auto hub = hub_.lock()) hub->remove(id_);
  hub_.reset();
  id_ = 0;
}

bool FingerSubscription::active() const { return !hub_.expired() && id_ != 0; }

FingerInput::FingerInput() : hub_(std::make_shared<FingerSubscription::Hub>()) {
  queue_.reserve(32);
  work_.reserve(32);
  fingers_.reserve(10);
}

FingerInput::~FingerInput() = default;

void FingerInput::setClaimer(Claimer claim, ClaimedListener claimed) {
  claimer_ = std::move(claim);
  claimed_ = std::move(claimed);
}

FingerSubscription FingerInput::subscribe(Component& owner, FingerHandlers handlers) {
  int id = hub_->nextId++;
  hub_->entries.push_back(std::make_unique<FingerSubscription::Hub::Entry>(
      FingerSubscription::Hub::Entry{id, &owner, std::move(handlers), true}));
  return FingerSubscription(hub_, id);
}

FingerSubscription FingerInput::subscribe(FingerHandlers handlers) {
  int id = hub_->nextId++;
  hub_->entries.push_back(std::make_unique<FingerSubscription::Hub::Entry>(
      FingerSubscription::Hub::Entry{id, nullptr, std::move(handlers), true}));
  return FingerSubscription(hub_, id);
}

int FingerInput::fingerCount() const {
  return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const State& s) { return !s.claimed; }));
}

FingerInput::State* FingerInput::find(int id) {
  for (State& s : fingers_)
    if (s.id == id) return &s;
  return nullptr;
}

void FingerInput::onInput(World& world) {
  work_.swap(queue_);  // handlers may feed more; that waits for the next frame
  queue_.clear();
  for (State& s : fingers_) s.downThisFrame = s.heldThisFrame = false;
  for (const Raw& e : work_) handle(world, e);
  work_.clear();
  // Snapshot by id: a held handler may not lift fingers, but stay safe if the list changes.
  for (size_t i = 0; i < fingers_.size(); ++i) {
    State s = fingers_[i];
    if (!s.claimed && !s.heldThisFrame) emit(world, Kind::Held, s.id, s.px);
  }
}

void FingerInput::handle(World& world, const Raw& e) {
  State* s = find(e.id);
  switch (e.phase) {
    case PointerPhase::Down: {
      if (s) {  // a repeated down is a move
        s->px = e.px;
        return;
      }
      bool claimed = claimer_ && claimer_(e.id, e.px);
      fingers_.push_back({e.id, e.px, claimed, true, false});
      if (!claimed) emit(world, Kind::Down, e.id, e.px);
      return;
    }
    case PointerPhase::Move:
      if (!s) return;
      s->px = e.px;
      if (s->claimed && claimed_) claimed_(e.id, e.px, PointerPhase::Move);
      return;
    case PointerPhase::Up: {
      if (!s) return;
      State gone = *s;
      std::erase_if(fingers_, [&](const State& f) { return f.id == e.id; });
      if (gone.claimed) {
        if (claimed_) claimed_(e.id, e.px, PointerPhase::Up);
        return;
      }
      // A touch shorter than a frame still gets its one held, at its last position.
      if (!gone.heldThisFrame && gone.downThisFrame) emit(world, Kind::Held, gone.id, gone.px);
      emit(world, Kind::Up, e.id, e.px);
      return;
    }
  }
}

void FingerInput::emit(World& world, Kind kind, int id, Vec2 px) {
  Finger f;
  f.id = id;
  f.screenPosition = px;
  f.worldPosition = Vec3(screenToWorld_ ? screenToWorld_(px) : px, 0);
  static constexpr const char* kNames[] = {"OnFingerDown", "OnFingerHeld", "OnFingerUp"};
  const char* name = kNames[static_cast<int>(kind)];
  ++hub_->emitting;
  const size_t count = hub_->entries.size();  // subscribed during this event: from the next one
  for (size_t i = 0; i < count; ++i) {
    const FingerSubscription::Hub::Entry& entry = *hub_->entries[i];
    if (!entry.alive) continue;
    if (entry.owner && !entry.owner->isActiveAndEnabled()) continue;
    const auto& fn = kind == Kind::Down ? entry.handlers.down : kind == Kind::Held ? entry.handlers.held : entry.handlers.up;
    if (!fn) continue;
    if (entry.owner) {
      world.call(*entry.owner, name, [&] { fn(f); });
      continue;
    }
    try {
      fn(f);
    } catch (const std::exception& ex) {
      log::error(name, " handler failed: ", ex.what());
    } catch (...) {
      log::error(name, " handler failed: unknown exception");
    }
  }
  if (--hub_->emitting == 0) hub_->compact();
  if (State* s = find(id); s && kind == Kind::Held) s->heldThisFrame = true;
}

}  // namespace eng
