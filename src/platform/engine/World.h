// World: the engine host. Owns the scene tree, calls components, runs the frame loop.
//
// Frame order (one call of tick):
//   1. scene activation of a finished asynchronous load
//   2. input systems (finger events reach their handlers)
//   3. fixed steps: 0..n by an accumulator of game time, step Time::fixedDeltaTime; each step
//      runs the systems' onStepBegin (tweens on the step clock move), FixedUpdate, then every
//      system's onPhysicsStep (physics: sync, contacts, OnTriggerEnter2D; the dotted line is
//      cleared there), then onStepEnd (end actions of step-clock tweens that arrived)
//   4. Update
//   5. routines whose wait is over
//   6. tweens (systems' onTweens)
//   7. render (systems' onRender)
//   8. deferred destroys, then systems' onEndOfFrame
// Pending Start calls are flushed before steps 3, 4 and 7, so nothing is drawn or stepped
// before its Start ran.
//
// Any callback that throws is logged with component, callback and message; the frame goes on.
#pragma once
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/System.h"
#include "platform/engine/Time.h"

namespace eng {

// A template (prefab): a factory that fills a fresh root object with components and children.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Handle of an asynchronous scene load. Progress stops at 0.9 until activation is allowed.
struct AsyncOperation {
  bool allowSceneActivation = true;
  float progress = 0;
  bool isDone = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  // A new active object under parent (or at the root). Components added to it awake at once
  // unless a build batch is open.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds the template's tree under parent (local placement as the template sets it), then
  // runs Awake (and OnEnable) for the whole tree at once, so the caller can set fields after
  // Awake and before Start.
  GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
  // Deferred to the end of the frame; from now on the object gets no further calls.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroy requests so far: a destroyed shape leaves queries at once, before its teardown.
  uint64_t destroyRequests() const { return destroyRequests_; }
  // Root objects kept when another scene is loaded.
  void DontDestroyOnLoad(GameObject* object);

  // Active object by name (or slash path from a root), depth first; nullptr when absent.
  GameObject* Find(const std::string& name) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : registry_) {
      if (!c || c->destroyed_) continue;
      if (!includeInactive && !c->owner_->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  // Whether an active component of type T passes pred; no list is made (a per-frame check).
  template <class T, class Pred>
  bool AnyObjectOfType(Pred pred) const {
    for (Component* c : registry_) {
      if (!c || c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c); t && pred(*t)) return true;
    }
    return false;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Runs fn with Awake held back; on return every component created inside awakes in
  // creation order (active ones only). Nested batches awake when the outermost ends.
  void Batch(const std::function<void()>& fn);

  // ---- scenes ----
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Replaces the current scene at the start of the next frame (never under a running
  // callback): every root not kept is torn down, then the builder runs.
  void LoadScene(const std::string& name);
  // Replaces the current scene right now; for front-ends and tests, outside any callback.
  void LoadSceneNow(const std::string& name) { activateScene(name); }
  // Loads over the next frames; activation waits for allowSceneActivation.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }

  // ---- systems ----
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- frame loop ----
  // One frame with realDelta seconds elapsed since the previous one.
  void tick(float realDelta);
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // ---- routines ----
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component& owner);
  size_t routineCount() const { return routines_.size(); }

  // Runs a component callback inside the failure boundary: what it throws is logged with the
  // component, the callback and the message, and the frame goes on.
  template <class F>
  void call(Component& c, const char* callbackName, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportFailure(c, callbackName, e.what());
    } catch (...) {
      reportFailure(c, callbackName, "unknown exception");
    }
  }
  void reportFailure(const Component& c, const char* callbackName, const char* message);
  // Contact delivery for physics: every live component of the object gets OnTriggerEnter2D.
  void sendTriggerEnter(GameObject& object, Collider2D& other);

  size_t liveComponentCount() const;

  // A world no one watches or hears (a tool's board): effects keep their timing and counts,
  // not their looks, and sounds are not played. Set it before anything plays.
  void setUnseen(bool unseen) { unseen_ = unseen; }
  bool unseen() const { return unseen_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct RoutineSlot {
    RoutineId id;
    Component* owner;
    bool stopped = false;
    std::weak_ptr<void> ownerLife;
    Routine routine;
    double deadline = 0;
    int64_t frame = 0;
  };
  struct PendingLoad {
    std::string scene;
    std::shared_ptr<AsyncOperation> op;
    int64_t requestedFrame;
    bool immediate;
  };

  void link(GameObject& object, GameObject* parent);
  void registerComponent(Component& c);
  void refreshActive(GameObject& object, bool parentActive);
  void refreshEffective(Component& c);
  void awaken(Component& c);
  void queueStart(Component& c);
  void flushStarts();
  void runFixedStep();
  void runUpdate();
  void runRoutines();
  void resume(RoutineSlot& slot);
  void armWait(RoutineSlot& slot);
  void sweepRoutines();
  void processDestroys();
  void tearDown(GameObject& object);
  void tearDownComponent(Component& c);
  void activateScene(const std::string& name);
  std::unique_ptr<GameObject> detach(GameObject& object);
  void compactRegistry();

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> registry_;       // creation order; null where destroyed
  // The same, of the components with an Update or a FixedUpdate: most of a board has neither.
  std::vector<Component*> updaters_, fixedUpdaters_;
  bool registryHoles_ = false;
  std::vector<Component*> awakeQueue_;     // held back by an open batch
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  uint64_t destroyRequests_ = 0;
  std::vector<Component*> componentDestroyQueue_;
  std::list<RoutineSlot> routines_;  // stable: a routine may start another while resumed
  std::vector<std::unique_ptr<System>> systems_;
  std::map<std::type_index, System*> systemsByType_;
  std::map<std::string, SceneBuilder> scenes_;
  std::vector<PendingLoad> pendingLoads_;
  std::string activeScene_;
  Time time_;
  double fixedAccumulator_ = 0;
  int batchDepth_ = 0;
  uint64_t nextSerial_ = 1;
  RoutineId nextRoutine_ = 1;
  bool tearingDown_ = false;
  bool unseen_ = false;
};

// Steps a World with a fixed real delta, so tests and replays are deterministic.
class FrameDriver {
 public:
  explicit FrameDriver(World& world, float delta = 1.0f / 60.0f) : world_(world), delta_(delta) {}
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.tick(delta_);
  }
  void stepSeconds(double seconds) { step(static_cast<int>(seconds / delta_ + 0.5)); }
  // Steps until pred holds or maxFrames pass; returns whether it held.
  bool stepUntil(const std::function<bool()>& pred, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      world_.tick(delta_);
    }
    return pred();
  }
  float delta() const { return delta_; }

 private:
  World& world_;
  float delta_;
};

}  // namespace eng
