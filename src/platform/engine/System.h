// System: a platform service that the World calls at fixed points of the frame
// (input, physics, tweens, rendering, end of frame). Components find one through
// World::system<T>(); the front-end decides which exist.
#pragma once

namespace eng {

class World;
class GameObject;

class System {
 public:
  virtual ~System() = default;
  virtual void onInput(World&) {}
  // At the start of each fixed step, before its FixedUpdate calls.
  virtual void onStepBegin(World&) {}
  // After each step's FixedUpdate calls.
  virtual void onPhysicsStep(World&) {}
  // After every system's onPhysicsStep of the step.
  virtual void onStepEnd(World&) {}
  // After Update and routines: deltas in game and real seconds.
  virtual void onTweens(World&, float /*dt*/, float /*unscaledDt*/) {}
  virtual void onRender(World&) {}
  // After deferred destroys; a good time to commit stored values.
  virtual void onEndOfFrame(World&) {}
  // An object is being torn down (deferred destroy or scene unload).
  virtual void onObjectDestroyed(World&, GameObject&) {}
};

}  // namespace eng
