/*
 * Start begins the load and leaves its operation in async; Transfer later releases it, and logs an
 * error if no load has begun.
 */
#include "startup/AsyncSceneTransfer.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

void AsyncSceneTransfer::Start() { StartCoroutine(LoadScene()); }

eng::Routine AsyncSceneTransfer::LoadScene() {
  async = world().LoadSceneAsync(sceneName);
  // Left on, activation would replace the splash as soon as loading ended.
  async->allowSceneActivation = false;
  co_await eng::NextFrame{};
}

void AsyncSceneTransfer::Transfer() {
  if (!async) {
    eng::log::error("AsyncSceneTransfer: Transfer before the load of '", sceneName, "' began");
    return;
  }
  async->allowSceneActivation = true;
}
