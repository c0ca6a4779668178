// AppEventsLocal: initialisation that completes frames later, the JSON lines a person reads in
// events.log (appended across runs, parameters in order), and a log file that cannot be written.
#include "platform/device/AppEventsLocal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "progress/UserData.h"
#include "services/ServicesScene.h"

namespace {

// Reads to the end of the file. One that can't be opened gives an empty vector, and the newline
// after the last line adds no extra entry.
std::vector<std::string> linesOf(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AppEventsLocal, InitialisationEndsAfterItsFrames) {
  eng::World world;
  // The 2 is how many frames initialisation takes, and the true is its outcome.
  auto& sdk = world.AddSystem(std::make_unique<eng::AppEventsLocal>(eng::AppEventsLocal::Options{{}, 2, true}));
  int done = 0;
  sdk.init([&] { ++done; });
  eng::FrameDriver frames(world);
  frames.step();
  // One of the two frames has passed, so neither the flag nor the callback may have moved yet.
  // Counting calls rather than setting a bool would also show a callback that ran twice.
  EXPECT_FALSE(sdk.isInitialized());
  EXPECT_EQ(done, 0);
  frames.step();
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_EQ(done, 1);
}

TEST(AppEventsLocal, AFailingInitStillAnswers) {
  eng::World world;
  auto& sdk = world.AddSystem(std::make_unique<eng::AppEventsLocal>(eng::AppEventsLocal::Options{{}, 1, false}));
  bool answered = false;
  sdk.init([&] { answered = true; });
  eng::FrameDriver(world).step();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(sdk.isInitialized());
}

TEST(AppEventsLocal, EventLineKeepsParameterOrderAndEscapes) {
  EXPECT_EQ(eng::appEventJsonLine("clear", 1.0f, {{"retention", 0}, {"stage", 5}, {"starcount", 3}}),
            R"({"type":"event","name":"clear","valueToSum":1,"parameters":{"retention":0,"stage":5,"starcount":3}})");
  EXPECT_EQ(eng::appEventJsonLine("a\"b\\\n", 0.5f, {{"z", -1}, {"a", 2}}),
            R"({"type":"event","name":"a\"b\\\u000a","valueToSum":0.5,"parameters":{"z":-1,"a":2}})");
}

// A first start and a second one against the local SDK: what events.log shows.
TEST(AppEventsLocal, TwoStartsAsAPersonReadsThem) {
  servicestest::ServicesScene scene;
  auto log = scene.store.dir() / "events.log";
  // Each run has its own world, while the store, the clock and the log path live outside the loop.
  // That is how the second run finds the first one's saved data and adds to the same log.
  for (int run = 0; run < 2; ++run) {
    eng::World world;
    auto& sdk = world.AddSystem(std::make_unique<eng::AppEventsLocal>(eng::AppEventsLocal::Options{log, 2, true}));
    world.Batch([&] {
      auto& r = world.CreateObject("Retention").AddComponent<Retention>();
      r.prefStore = scene.store.get();
      r.clock = &scene.clock;
      auto& fb = world.CreateObject("FacebookManager").AddComponent<FacebookManager>();
      fb.Retention = &r;
      fb.appEvents = &sdk;
      world.CreateObject("UserData").AddComponent<UserData>().prefStore = scene.store.get();
    });
    // Three frames outlast the two that initialisation needs, so the activateApp line is written
    // before this run ends.
    eng::FrameDriver(world).step(3);
    // The static pointer is not part of the world and the first manager keeps it, so it is cleared
    // before the next run creates its own.
    FacebookManager::instance = nullptr;
    scene.store.reopen();
    // A whole day passes, which is why the second run's launch carries retention 1.
    scene.clock.advanceSeconds(86400);
  }
  EXPECT_EQ(linesOf(log), (std::vector<std::string>{
                              R"({"type":"event","name":"clear","valueToSum":1,"parameters":{"retention":0,"stage":0,"starcount":0}})",
                              R"({"type":"event","name":"launch","valueToSum":1,"parameters":{"retention":0}})",
                              R"({"type":"activateApp"})",
                              R"({"type":"event","name":"launch","valueToSum":1,"parameters":{"retention":1}})",
                              R"({"type":"activateApp"})",
                          }));
}

TEST(AppEventsLocal, AnUnwritableLogIsReportedOnceAndEventsGoOn) {
  progresstest::TempStore store;
  auto blocker = store.dir() / "file";
  std::ofstream(blocker) << "x";
  // A path below a regular file can't be created whatever the user's permissions, so the append
  // fails on every machine.
  eng::AppEventsLocal sdk({blocker / "events.log", 1, true});  // its folder is a file
  eng::log::CaptureSink sink;
  sdk.logAppEvent("try", 1.0f, {{"stage", 1}});
  sdk.logAppEvent("try", 1.0f, {{"stage", 2}});
  EXPECT_EQ(sink.count("cannot append"), 1u);
  EXPECT_EQ(sdk.sent().size(), 2u);
}

}  // namespace
