// ReportFixture: a run of the publisher's daily report against the local HTTPS server, over a
// temporary preference store, a fake clock and fake device and SDK. restart() is the next
// start of the app: new World, same store (flushed and read back), same server.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LocalHttpsServer.h"
#include "PublisherFakes.h"
#include "platform/device/Clock.h"
#include "platform/device/HttpCurl.h"
#include "platform/engine/World.h"
#include "progress/TestStore.h"
#include "scene/AccessReport.h"
#include "services/EveryDay.h"
#include "services/Host.h"

namespace servicestest {

inline constexpr const char* kLastAccess = "PREF_LAST_ACCESS_DATE";

class ReportFixture : public testing::Test {
 protected:
  LocalHttpsServer server;
  progresstest::TempStore store;
  eng::FakeClock clock{progresstest::civilMicros(2021, 3, 10, 14, 23, 45)};
  FakeDevice device;
  FakeSdk sdk;
  eng::CurlHttpClient curl{clientOptions(server.caFile().string())};
  SettlingHttp http{curl};
  Vornel::Host host;
  std::string accessHost = server.host();
  std::unique_ptr<eng::World> world;
  Vornel::EveryDay* every = nullptr;

  static eng::CurlHttpOptions clientOptions(std::string caFile) {
    eng::CurlHttpOptions o;
    o.caFile = std::move(caFile);
    o.connectTimeoutSeconds = 5;
    o.timeoutSeconds = 10;
    return o;
  }

  void TearDown() override { endRun(); }

  // Wires the platform for a new World; the caller places EveryDay (or uses start()).
  void newWorld() {
    endRun();
    world = std::make_unique<eng::World>();
    sdk.world = http.world = world.get();
    host = {store.get(), &clock, &device, &sdk, &http, {}};
  }
  void start() {
    newWorld();
    every = &scene::PlaceEveryDay(*world, host, accessHost);
  }
  void restart() {
    endRun();
    store.reopen();
    http.attemptTimes.clear();
    http.results.clear();
    start();
  }
  void step(double seconds) { eng::FrameDriver(*world).stepSeconds(seconds); }
  bool stepUntil(const std::function<bool()>& pred, double seconds) {
    return eng::FrameDriver(*world).stepUntil(pred, static_cast<int>(seconds * 60));
  }
  bool reported() { return store->hasKey(kLastAccess); }
  std::vector<std::pair<std::string, std::string>> lastForm() const {
    const auto got = server.received();
    return got.empty() ? std::vector<std::pair<std::string, std::string>>{} : parseForm(got.back().body);
  }

 private:
  void endRun() {
    world.reset();
    every = nullptr;
    Vornel::EveryDay::forget();
  }
};

}  // namespace servicestest
