// FacebookManager: SDK start-up and activations, the hide and resume rules, the three events
// with their parameters in order, and events whose retention day cannot be known.
#include "services/FacebookManager.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "services/FakeAppEvents.h"
#include "services/ServicesScene.h"

namespace {

using servicestest::FakeAppEvents;
using Calls = std::vector<std::string>;

class FacebookManagerTest : public ::testing::Test {
 protected:
  FacebookManager& create() {
    scene.addRetention();
    return scene.addFacebookManager(sdk);
  }
  servicestest::ServicesScene scene;
  FakeAppEvents sdk;
};

TEST_F(FacebookManagerTest, StartsTheSdkAndActivatesOnceItIsUp) {
  FacebookManager& fb = create();
  EXPECT_EQ(FacebookManager::instance, &fb);
  EXPECT_EQ(sdk.calls, (Calls{"init+hide"}));
  sdk.finishInit(true);
  EXPECT_EQ(sdk.calls, (Calls{"init+hide", "activate"}));
}

TEST_F(FacebookManagerTest, AnSdkAlreadyUpIsOnlyActivated) {
  sdk.initialized = true;
  create();
  EXPECT_EQ(sdk.calls, (Calls{"activate"}));
}

TEST_F(FacebookManagerTest, AFailedStartLogsADebugLineAndDoesNotRetry) {
  create();
  eng::log::CaptureSink sink;
  sdk.finishInit(false);
  EXPECT_TRUE(sink.contains("Failed to Initialize"));
  EXPECT_EQ(sdk.calls, (Calls{"init+hide"}));
}

TEST_F(FacebookManagerTest, TheFirstOfItsKindStaysTheInstance) {
  FacebookManager& first = create();
  FakeAppEvents other;
  scene.addFacebookManager(other);
  EXPECT_EQ(FacebookManager::instance, &first);
  scene.world().Destroy(&first.gameObject());
  eng::FrameDriver(scene.world()).step();
  EXPECT_EQ(FacebookManager::instance, nullptr);
}

TEST_F(FacebookManagerTest, SdkScreensStopGameTime) {
  create();
  ASSERT_TRUE(sdk.hide);
  sdk.hide(false);
  EXPECT_EQ(scene.world().time().timeScale, 0.0f);
  sdk.hide(true);
  EXPECT_EQ(scene.world().time().timeScale, 1.0f);
}

TEST_F(FacebookManagerTest, ReturningFromTheBackground) {
  FacebookManager& fb = create();
  fb.OnApplicationPause(true);  // going there does nothing
  EXPECT_EQ(sdk.calls, (Calls{"init+hide"}));
  fb.OnApplicationPause(false);  // still not up: initialise again, no hide callback this time
  EXPECT_EQ(sdk.calls, (Calls{"init+hide", "init"}));
  sdk.finishInit(true);  // both attempts end: one activation each
  EXPECT_EQ(sdk.calls, (Calls{"init+hide", "init", "activate", "activate"}));
  fb.OnApplicationPause(false);
  EXPECT_EQ(sdk.calls.back(), "activate");
  EXPECT_EQ(sdk.calls.size(), 5u);
}

TEST_F(FacebookManagerTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
  FacebookManager& fb = create();
  scene.world().Destroy(&fb.gameObject());
  eng::FrameDriver(scene.world()).step();
  sdk.finishInit(true);
  sdk.hide(false);
  EXPECT_EQ(sdk.calls, (Calls{"init+hide"}));
  EXPECT_EQ(scene.world().time().timeScale, 1.0f);
}

TEST_F(FacebookManagerTest, EventsCarryTheirParametersInOrder) {
  FacebookManager& fb = create();
  scene.clock.advanceSeconds(2 * 86400);
  fb.LaunchApp();
  fb.TryStage(0);
  fb.TryStage(0);
  fb.ClearStage(4, 3);
  fb.ClearStage(-1, 0);
  // the day was counted at creation (0) and stays for the run
  EXPECT_EQ(sdk.events(), (Calls{
                              "event launch 1.0 retention=0",
                              "event try 1.0 retention=0 stage=1",
                              "event try 1.0 retention=0 stage=1",
                              "event clear 1.0 retention=0 stage=5 starcount=3",
                              "event clear 1.0 retention=0 stage=0 starcount=0",
                          }));
}

TEST_F(FacebookManagerTest, TheDayIsCountedOnFirstUseWhenNotYet) {
  Retention r;  // never created in a scene: day still -1
  r.prefStore = scene.store.get();
  r.clock = &scene.clock;
  scene.store->setString("retentionStamp", "-8585921476854775808");  // 2021-01-01 local midnight, UTC
  scene.clock.setNowUtcMicros(progresstest::civilMicros(2021, 1, 4, 12));
  FacebookManager& fb = scene.addFacebookManager(sdk);
  fb.Retention = &r;
  fb.LaunchApp();
  EXPECT_EQ(sdk.events(), (Calls{"event launch 1.0 retention=3"}));
  EXPECT_EQ(r.day, 3);
}

TEST_F(FacebookManagerTest, AnUnknownDayDropsTheEventWithAnErrorAndNeverThrows) {
  Retention unwired;  // no store or clock: its day cannot be counted
  FacebookManager& fb = scene.addFacebookManager(sdk);
  fb.Retention = &unwired;
  eng::log::CaptureSink sink;
  EXPECT_NO_THROW(fb.ClearStage(2, 3));
  EXPECT_NO_THROW(fb.TryStage(2));
  EXPECT_TRUE(sink.contains("\"clear\" not sent"));
  EXPECT_TRUE(sink.contains("\"try\" not sent"));
  EXPECT_TRUE(sdk.events().empty());
}

// A garbled day zero is stamped afresh (with its own line), and the events go out as day 0.
TEST_F(FacebookManagerTest, AGarbledDayZeroIsStampedAfreshAndTheEventsGoOut) {
  scene.store->setString("retentionStamp", "garbled");
  eng::log::CaptureSink sink;
  FacebookManager& fb = create();
  fb.ClearStage(-1, 0);
  fb.LaunchApp();
  EXPECT_EQ(sdk.events(), (Calls{"event clear 1.0 retention=0 stage=0 starcount=0", "event launch 1.0 retention=0"}));
  EXPECT_EQ(sink.count("stamping today as day zero"), 1u);
}

}  // namespace
