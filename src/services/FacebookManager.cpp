// FacebookManager: SDK start-up, activations, and the gameplay events.
#include "services/FacebookManager.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/Retention.h"

// Awake either activates an SDK that is already up or starts it with two guarded answers, and a
// return from the background makes the same choice again. Gameplay events take another path: each
// asks retentionDay for the day, and only when that sets known does logEvent pass the event on.
// The static keeps the first component whose Awake finds it empty.
FacebookManager* FacebookManager::instance = nullptr;

template <class F>
auto FacebookManager::guarded(const char* callbackName, F fn) {
  // The answer holds only a weak copy of alive_, so life expires with the component. It is tested
  // before isDestroyed(), which reads through this and must not run on freed memory.
  std::weak_ptr<char> life = alive_;
  return [this, life, callbackName, fn](auto&&... args) {
    if (life.expired() || isDestroyed()) return;
    world().call(*this, callbackName, [&] { fn(args...); });
  };
}

void FacebookManager::Awake() {
  if (!appEvents) throw std::logic_error("FacebookManager: appEvents must be set in the scene");
  if (appEvents->isInitialized()) {
    appEvents->activateApp();
  } else {
    appEvents->init(guarded("InitCallback", [this] { InitCallback(); }),
                    guarded("OnHideGame", [this](bool shown) { OnHideGame(shown); }));
  }
  // A later manager still starts or activates the SDK but does not take over the static.
  if (!instance) instance = this;
}

// A destroyed service must not stay reachable through the static.
void FacebookManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FacebookManager::InitCallback() {
  if (appEvents->isInitialized()) {
    appEvents->activateApp();
  } else {
    eng::log::debug("Failed to Initialize the Facebook SDK");
  }
}

// Showing the game sets the scale to 1 whatever it was before.
void FacebookManager::OnHideGame(bool isGameShown) { world().time().timeScale = isGameShown ? 1.0f : 0.0f; }

void FacebookManager::OnApplicationPause(bool pauseStatus) {
  if (pauseStatus || !appEvents) return;
  if (appEvents->isInitialized()) {
    appEvents->activateApp();
    return;
  }
  // An SDK still not up on return gets another init, and the activation waits for its answer.
  appEvents->init(guarded("OnApplicationPause", [this] { appEvents->activateApp(); }));
}

void FacebookManager::LaunchApp() {
  bool known = false;
  int retention = retentionDay("launch", known);
  if (known) logEvent("launch", {{"retention", retention}});
}

void FacebookManager::TryStage(int stageNum) {
  bool known = false;
  int retention = retentionDay("try", known);
  // Index 0 is sent as stage 1.
  if (known) logEvent("try", {{"retention", retention}, {"stage", stageNum + 1}});
}

void FacebookManager::ClearStage(int stageNum, int starCount) {
  bool known = false;
  int retention = retentionDay("clear", known);
  if (known) logEvent("clear", {{"retention", retention}, {"stage", stageNum + 1}, {"starcount", starCount}});
}

void FacebookManager::logEvent(std::string_view name, eng::AppEventParams params) {
  if (!appEvents) return;
  appEvents->logAppEvent(name, 1.0f, params);
}

// An event without its day is not worth sending, but its failure must not travel back into
// the clear or the stage start that asked for it: that would lose the player's progress.
int FacebookManager::retentionDay(std::string_view eventName, bool& known) {
  known = false;
  if (!Retention) {
    eng::log::error("FacebookManager: \"", eventName, "\" not sent: no Retention set in the scene");
    return 0;
  }
  try {
    int day = Retention->Day();
    // Set only after Day() has returned, so a throw leaves it false and the 0 returned below is
    // not taken for a real day.
    known = true;
    return day;
  } catch (const std::exception& e) {
    eng::log::error("FacebookManager: \"", eventName, "\" not sent: retention day unknown: ", e.what());
    return 0;
  }
}
