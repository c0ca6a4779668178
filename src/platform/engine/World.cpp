/*
 * Runs a tree of game objects frame by frame and takes their components from Awake through
 * OnEnable, Start and the update calls to OnDisable and OnDestroy. tick sets the clock, activates
 * due scenes, then passes control in a fixed order to systems, starts, fixed steps, updates,
 * routines, drawing and destroys. Requests made in mid-frame become flags and queue entries that
 * are carried out at set points, so a callback can destroy or stop things whose lists are still
 * being walked. For the same reason the component registry keeps null holes until compactRegistry
 * closes them.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

namespace {
// Slack in seconds for clock comparisons: rounding in the summed deltas can leave a deadline or a
// fixed step a hair short, which would push it to a later frame.
constexpr double kTimeEpsilon = 1e-9;
}

World::World() = default;

World::~World() {
  tearingDown_ = true;
  // Components first, while systems they may unregister from still exist.
  while (!roots_.empty()) {
    GameObject& last = *roots_.back();
    tearDown(last);
    roots_.pop_back();
  }
  // Destroying a suspended coroutine runs the destructors of its locals, so routines go while the
  // systems still exist. The type map holds bare pointers into systems_ and is emptied before
  // them.
  routines_.clear();
  systemsByType_.clear();
  systems_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto* object = new GameObject(*this, std::move(name));
  link(*object, parent);
  return *object;
}

// The batch holds Awake back until build has filled the whole tree, so an Awake can find children
// and components added after its own. A template without a build function gives a bare object.
GameObject& World::Instantiate(const Template& tmpl, GameObject* parent) {
  GameObject* root = nullptr;
  Batch([&] {
    root = &CreateObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(*root);
  });
  return *root;
}

// Hands ownership to the parent's child list or to roots_. A child of a destroyed parent is born
// destroyed, so registerComponent marks its components destroyed and never awakens them.
void World::link(GameObject& object, GameObject* parent) {
  object.parent_ = parent;
  ++object.transform_.version_;
  if (parent) {
    parent->children_.emplace_back(&object);
    if (parent->destroyed_) object.destroyed_ = true;
  } else {
    roots_.emplace_back(&object);
  }
  refreshActive(object, parent ? parent->activeInHierarchy_ : true);
}

// Unlinks the object and returns its only owner: a caller that ignores the result deletes the
// object with its subtree.
std::unique_ptr<GameObject> World::detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == list.end()) throw std::logic_error("detach: object not in its parent's list");
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  object.parent_ = nullptr;
  ++object.transform_.version_;
  return owned;
}

// Each stored index is the list's size before the push (with three updaters present, updIndex_
// becomes 3), which lets tearDownComponent clear the entry without a search. Under an inactive
// owner Awake stays pending until refreshActive sees the object become active.
void World::registerComponent(Component& c) {
  c.serial_ = nextSerial_++;
  c.regIndex_ = registry_.size();
  registry_.push_back(&c);
  if (c.updates_) c.updIndex_ = updaters_.size(), updaters_.push_back(&c);
  if (c.fixedUpdates_) c.fixIndex_ = fixedUpdaters_.size(), fixedUpdaters_.push_back(&c);
  if (c.owner_->destroyed_) {
    c.destroyed_ = true;
    return;
  }
  if (batchDepth_ > 0) {
    awakeQueue_.push_back(&c);
    return;
  }
  if (c.owner_->activeInHierarchy_) awaken(c);
}

void World::Batch(const std::function<void()>& fn) {
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  };
  {
    Depth guard(batchDepth_);
    fn();
  }
  if (batchDepth_ > 0) return;
  // Swapped out because an Awake may open another batch, which fills awakeQueue_ and drains it
  // itself. The depth is 0 here, so components created by an Awake on an active object awaken at
  // once.
  std::vector<Component*> queue;
  queue.swap(awakeQueue_);
  for (Component* c : queue) {
    if (c->destroyed_ || c->awoken_ || !c->owner_->activeInHierarchy_) continue;
    awaken(*c);
  }
}

// The flag is set before the callback so that an activation change inside Awake cannot run Awake a
// second time. call swallows a throw, so OnEnable can still follow a failed Awake.
void World::awaken(Component& c) {
  c.awoken_ = true;
  call(c, "Awake", [&] { c.Awake(); });
  refreshEffective(c);
}

// Pushes a change of active state down the tree. An unchanged object ends the descent, as its
// children depend only on its own state and their activeSelf_. Deactivating stops routines for
// good; activating again does not revive them.
void World::refreshActive(GameObject& object, bool parentActive) {
  bool now = parentActive && object.activeSelf_;
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  // Callbacks below may add components or children and so reallocate the owning vectors; the walk
  // therefore uses copies of the pointers.
  std::vector<Component*> comps;
  comps.reserve(object.components_.size());
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    if (!now) stopRoutinesOf(*c);
    if (now && !c->awoken_) {
      if (batchDepth_ == 0) awaken(*c);
      continue;
    }
    refreshEffective(*c);
  }
  std::vector<GameObject*> kids;
  kids.reserve(object.children_.size());
  for (auto& ch : object.children_) kids.push_back(ch.get());
  for (GameObject* ch : kids) refreshActive(*ch, object.activeInHierarchy_);
}

// Single gate for OnEnable and OnDisable: they run only when the combined condition flips, so they
// stay paired. effective_ is stored first, so a nested call from the callback sees the new state.
void World::refreshEffective(Component& c) {
  bool want = c.enabled_ && c.awoken_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
  if (want == c.effective_) return;
  c.effective_ = want;
  if (want) {
    call(c, "OnEnable", [&] { c.OnEnable(); });
    queueStart(c);
  } else {
    call(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

// Repeats until the queue stays empty, since a Start may create components that need their own
// Start in the same flush. One that is disabled by now is dropped with startQueued_ cleared, and
// refreshEffective queues it again when it is next enabled.
void World::flushStarts() {
  while (!startQueue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue) {
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      call(*c, "Start", [&] { c->Start(); });
    }
  }
}

// Marks the whole subtree at once but frees nothing, so pointers held by running callbacks stay
// valid until processDestroys. OnDisable and OnDestroy also wait until then.
void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroyed_ = true;
    o.life_.reset();
    for (auto& c : o.components_) {
      c->destroyed_ = true;
      stopRoutinesOf(*c);
    }
    for (auto& ch : o.children_) mark(*ch);
  };
  mark(*object);
  destroyQueue_.push_back(object);
  ++destroyRequests_;
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  stopRoutinesOf(*component);
  componentDestroyQueue_.push_back(component);
  ++destroyRequests_;
}

// activateScene looks at keepOnLoad_ on roots only, so a child has to become a root first.
void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent_) object->transform().SetParent(nullptr, true);
  object->keepOnLoad_ = true;
}

// Calls are matched to what already ran: OnDisable only if the component was in effect, OnDestroy
// only if it had its Awake.
void World::tearDownComponent(Component& c) {
  c.destroyed_ = true;
  stopRoutinesOf(c);
  if (c.effective_) {
    c.effective_ = false;
    call(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) call(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (c.regIndex_ < registry_.size() && registry_[c.regIndex_] == &c) {
    // Nulled and not erased, because runUpdate or runFixedStep may be walking these lists by
    // index.
    registry_[c.regIndex_] = nullptr;
    registryHoles_ = true;
    if (c.updIndex_ < updaters_.size() && updaters_[c.updIndex_] == &c) updaters_[c.updIndex_] = nullptr;
    if (c.fixIndex_ < fixedUpdaters_.size() && fixedUpdaters_[c.fixIndex_] == &c) fixedUpdaters_[c.fixIndex_] = nullptr;
  }
  if (c.startQueued_) std::erase(startQueue_, &c);
  std::erase(awakeQueue_, &c);
}

void World::tearDown(GameObject& object) {
  object.destroyed_ = true;
  object.life_.reset();
  for (auto& c : object.components_) tearDownComponent(*c);
  for (auto& ch : object.children_) tearDown(*ch);
  for (auto& s : systems_) s->onObjectDestroyed(*this, object);
}

// Loops because OnDisable and OnDestroy may request more destroys. Components go before objects in
// each round: one queued before its object was destroyed must be removed while that object still
// exists.
void World::processDestroys() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      tearDownComponent(*c);
      auto& list = c->owner_->components_;
      std::erase_if(list, [&](const auto& p) { return p.get() == c; });
    }
    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);
    for (GameObject* o : objects) {
      tearDown(*o);
      detach(*o);  // the returned owner frees the tree here
    }
  }
}

// Moves live entries forward in order and rewrites their stored indices: in a, null, b the entry b
// moves from 2 to 1. One flag serves three lists, as an updater hole is only made together with a
// registry hole.
void World::compactRegistry() {
  if (!registryHoles_) return;
  registryHoles_ = false;
  auto compact = [](std::vector<Component*>& list, size_t Component::*index) {
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->*index = out;
      list[out++] = c;
    }
    list.resize(out);
  };
  compact(registry_, &Component::regIndex_);
  compact(updaters_, &Component::updIndex_);
  compact(fixedUpdaters_, &Component::fixIndex_);
}

// With a slash, "Board/Effect/Glow" looks for an active root "Board" and asks its transform for
// "Effect/Glow"; further roots of that name are tried if the first has no active match.
GameObject* World::Find(const std::string& name) const {
  size_t slash = name.find('/');
  if (slash != std::string::npos) {
    std::string head = name.substr(0, slash);
    for (const auto& r : roots_) {
      if (r->destroyed_ || !r->activeInHierarchy_ || r->name() != head) continue;
      Transform* t = r->transform().Find(name.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
    if (o.destroyed_ || !o.activeInHierarchy_) return nullptr;
    if (o.name() == name) return &o;
    for (const auto& ch : o.children_)
      if (GameObject* hit = search(*ch)) return hit;
    return nullptr;
  };
  for (const auto& r : roots_)
    if (GameObject* hit = search(*r)) return hit;
  return nullptr;
}

size_t World::liveComponentCount() const {
  return static_cast<size_t>(std::count_if(registry_.begin(), registry_.end(),
                                           [](Component* c) { return c && !c->destroyed_; }));
}

void World::reportFailure(const Component& c, const char* callbackName, const char* message) {
  log::error(callbackName, " of ", c.typeName(), " on '", c.owner_->name(), "' failed: ", message);
}

void World::sendTriggerEnter(GameObject& object, Collider2D& other) {
  if (object.destroyed_) return;
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // Contacts reach every awake component, enabled or not, as the components filter for
    // themselves.
    if (c->destroyed_ || !c->awoken_) continue;
    call(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
  }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void World::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) throw std::invalid_argument("no scene named '" + name + "'");
  pendingLoads_.push_back({name, std::make_shared<AsyncOperation>(), time_.frameCount, true});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  if (!scenes_.count(name)) throw std::invalid_argument("no scene named '" + name + "'");
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, op, time_.frameCount, false});
  return op;
}

// An unknown name throws before anything is torn down. The leaving roots are listed first because
// detach erases from roots_.
void World::activateScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw std::invalid_argument("no scene named '" + name + "'");
  std::vector<GameObject*> leaving;
  for (auto& r : roots_)
    if (!r->keepOnLoad_) leaving.push_back(r.get());
  for (GameObject* r : leaving) {
    tearDown(*r);
    detach(*r);
  }
  std::erase_if(destroyQueue_, [&](GameObject* o) { return std::find(leaving.begin(), leaving.end(), o) != leaving.end(); });
  activeScene_ = name;
  // Copied so that a builder which registers its own scene name again does not replace the
  // function while it runs.
  SceneBuilder builder = it->second;
  Batch([&] { builder(*this); });
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine routine) {
  // Id 0 means not started; real ids begin at 1. The slot joins the list before its first resume,
  // so a stop request made during that run finds it.
  if (!routine.valid()) return 0;
  if (owner.destroyed_ || !owner.owner_->activeInHierarchy_) {
    log::warn("Routine not started: ", owner.typeName(), " on '", owner.owner_->name(), "' is inactive");
    return 0;
  }
  RoutineId id = nextRoutine_++;
  routines_.push_back({id, &owner, false, owner.owner_->lifetime(), std::move(routine)});
  resume(routines_.back());
  return id;
}

// Only marks the slot, since the routine may be the one running now and a coroutine must be
// suspended when destroyed; sweepRoutines frees it later.
void World::stopRoutine(RoutineId id) {
  for (auto& slot : routines_)
    if (slot.id == id) slot.stopped = true;
}

void World::stopRoutinesOf(const Component& owner) {
  for (auto& slot : routines_)
    if (slot.owner == &owner) slot.stopped = true;
}

void World::resume(RoutineSlot& slot) {
  Routine::Handle h = slot.routine.handle();
  // Cleared so that an old wait cannot be taken for a new one; a suspension that sets none counts
  // as None and resumes next frame.
  h.promise().wait = {};
  h.resume();
  if (h.promise().error) {
    std::exception_ptr error = h.promise().error;
    call(*slot.owner, "routine", [&] { std::rethrow_exception(error); });
  }
  if (h.done()) {
    slot.stopped = true;
    return;
  }
  armWait(slot);
}

// Deadlines count from the clock at suspension: a wait of 3 game seconds begun at time 10 is due
// at 13. The frame stamp keeps runRoutines from resuming the slot again in the same frame.
void World::armWait(RoutineSlot& slot) {
  const WaitState& w = slot.routine.handle().promise().wait;
  switch (w.kind) {
    case WaitKind::GameSeconds: slot.deadline = time_.time + w.amount; break;
    case WaitKind::RealSeconds: slot.deadline = time_.realtimeSinceStartup + w.amount; break;
    case WaitKind::None:
    case WaitKind::NextFrame:
    case WaitKind::Until: break;
  }
  slot.frame = time_.frameCount;
}

void World::runRoutines() {
  for (auto& slot : routines_) {
    if (slot.stopped) continue;
    // The lifetime token is tested first, because the owner pointer may be read only while the
    // token lives.
    if (slot.ownerLife.expired() || slot.owner->destroyed_ || !slot.owner->owner_->activeInHierarchy_) {
      slot.stopped = true;
      continue;
    }
    if (slot.frame >= time_.frameCount) continue;  // started or resumed this frame
    const WaitState& w = slot.routine.handle().promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::GameSeconds: ready = time_.time + kTimeEpsilon >= slot.deadline; break;
      case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup + kTimeEpsilon >= slot.deadline; break;
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Until: call(*slot.owner, "routine wait", [&] { ready = w.until && w.until(); }); break;
    }
    if (ready) resume(slot);
  }
  sweepRoutines();
}

void World::sweepRoutines() {
  routines_.remove_if([](const RoutineSlot& s) { return s.stopped; });
}

// ---------------------------------------------------------------- frame

void World::runFixedStep() {
  time_.inFixedStep = true;
  float saved = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  ++time_.fixedStepCount;
  for (auto& s : systems_) s->onStepBegin(*this);
  // The count is fixed up front, so components added during the step wait for the next one.
  // Indexing survives a reallocation of the list.
  size_t n = fixedUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixedUpdaters_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    call(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
  }
  for (auto& s : systems_) s->onPhysicsStep(*this);
  for (auto& s : systems_) s->onStepEnd(*this);
  time_.deltaTime = saved;
  time_.inFixedStep = false;
}

void World::runUpdate() {
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    call(*c, "Update", [&] { c->Update(); });
  }
}

// With a real delta of 2 s, the default cap and a time scale of 0.5, realtimeSinceStartup gains 2,
// unscaledTime 1/3 and game time 1/6.
void World::tick(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  time_.realtimeSinceStartup += realDelta;
  float capped = std::min(realDelta, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = capped;
  time_.unscaledTime += capped;
  time_.deltaTime = capped * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (size_t i = 0; i < pendingLoads_.size();) {
    PendingLoad& load = pendingLoads_[i];
    // An asynchronous load requested in frame 10 reaches 0.9 in frame 11 and can activate from
    // frame 12 on.
    if (!load.immediate && load.requestedFrame >= time_.frameCount - 1 && load.op->progress < 0.9f) {
      load.op->progress = 0.9f;  // loaded in the background; activation comes next
      ++i;
      continue;
    }
    if (!load.op->allowSceneActivation) {
      ++i;
      continue;
    }
    // Copied and erased before activation, since the builder may request another load and so
    // reallocate the vector. An immediate load it adds is picked up by this same loop.
    PendingLoad done = load;
    pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
    activateScene(done.scene);
    done.op->progress = 1.0f;
    done.op->isDone = true;
  }

  for (auto& s : systems_) s->onInput(*this);
  flushStarts();
  fixedAccumulator_ += time_.deltaTime;
  // A game delta of 1/3 s on an empty accumulator gives 16 steps of 0.02 and leaves about 0.013
  // for the next frame.
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    runFixedStep();
    flushStarts();
  }
  // The slack can let a step run slightly early and leave a tiny negative remainder, hence the
  // clamp.
  time_.sinceFixedStep = static_cast<float>(std::max(0.0, fixedAccumulator_));
  runUpdate();
  runRoutines();
  for (auto& s : systems_) s->onTweens(*this, time_.deltaTime, time_.unscaledDeltaTime);
  flushStarts();
  for (auto& s : systems_) s->onRender(*this);
  processDestroys();
  compactRegistry();
  for (auto& s : systems_) s->onEndOfFrame(*this);
}

}  // namespace eng
