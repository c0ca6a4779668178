// ServicesScene: the few game-scene objects the analytics service needs (retention counter,
// FacebookManager), wired as the scene does, over a temporary store and an injected clock.
#pragma once
#include <memory>

#include "platform/device/Clock.h"
#include "platform/engine/World.h"
#include "progress/Retention.h"
#include "progress/TestStore.h"
#include "services/FacebookManager.h"

namespace servicestest {

struct ServicesScene {
  progresstest::TempStore store;
  eng::FakeClock clock{progresstest::civilMicros(2021, 3, 10, 14, 23, 45)};
  Retention* retention = nullptr;

  ~ServicesScene() {
    world_.reset();
    FacebookManager::instance = nullptr;
  }

  eng::World& world() { return *world_; }
  // A new run: the old scene goes, the store stays (flushed and read again).
  void restart() {
    world_ = std::make_unique<eng::World>();
    FacebookManager::instance = nullptr;
    retention = nullptr;
    store.reopen();
  }

  Retention& addRetention() {
    world().Batch([&] {
      retention = &world().CreateObject("Retention").AddComponent<Retention>();
      retention->prefStore = store.get();
      retention->clock = &clock;
    });
    return *retention;
  }
  FacebookManager& addFacebookManager(eng::AppEvents& sdk) {
    FacebookManager* fb = nullptr;
    world().Batch([&] {
      fb = &world().CreateObject("FacebookManager").AddComponent<FacebookManager>();
      fb->Retention = retention;
      fb->appEvents = &sdk;
    });
    return *fb;
  }

 private:
  std::unique_ptr<eng::World> world_ = std::make_unique<eng::World>();
};

}  // namespace servicestest
