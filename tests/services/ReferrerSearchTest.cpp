// The install-source search: the 30-second budget for the SDK, the deferred app-link answer
// and how it reaches the report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/engine/Log.h"
#include "services/Referrer.h"

namespace servicestest {
namespace {

using ReferrerSearch = ReportFixture;

TEST_F(ReferrerSearch, SdkNeverUpEndsTheSearchAfterThirtySecondsAndReportsWithoutNetwork) {
  eng::log::CaptureSink log;
  sdk.initialized = false;
  start();
  step(0.02);
  EXPECT_TRUE(log.contains("find refer"));
  EXPECT_TRUE(log.contains("[ Invoke ] Referrer.FindReferrer"));

  step(29.5);
  EXPECT_TRUE(http.attemptTimes.empty()) << "the report waits for the search";
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 3));
  EXPECT_EQ(sdk.initializedChecks, 31) << "asked at 0, 1, ..., 30 s";
  ASSERT_EQ(http.attemptTimes.size(), 1u);
  EXPECT_GE(http.attemptTimes[0], 30.0 - 1e-6);
  EXPECT_LT(http.attemptTimes[0], 30.1);
  EXPECT_TRUE(sdk.fetchTimes.empty());
  EXPECT_NE(lastForm().back().first, "network");
  EXPECT_FALSE(store->hasKey("PREF_REFERRER")) << "the next start searches again";
}

TEST_F(ReferrerSearch, SdkComingUpLateIsAskedAtTheNextWholeSecond) {
  sdk.initialized = false;
  start();
  step(5.5);
  sdk.initialized = true;
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 3));
  ASSERT_EQ(sdk.fetchTimes.size(), 1u);
  EXPECT_NEAR(sdk.fetchTimes[0], 6.0, 0.05);
  // The report did not wait for the app-link answer, which has not come.
  EXPECT_EQ(sdk.linkQueries.size(), 1u);
  EXPECT_NE(lastForm().back().first, "network");
}

// An answer that names a link marks the install as Facebook's, even after the report went
// out; it is sent with the next day's report, and later starts do not search again.
TEST_F(ReferrerSearch, AppLinkAnswerIsStoredAndSentTheNextDay) {
  start();
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  EXPECT_NE(lastForm().back().first, "network");
  sdk.answerLinks("https://fb.example/applink?target=lumenshot");
  EXPECT_EQ(store->getInt("PREF_REFERRER", -1), 1);

  eng::log::CaptureSink log;
  clock.advanceSeconds(24 * 3600);
  restart();
  step(0.02);
  EXPECT_TRUE(log.contains("No refer"));
  ASSERT_TRUE(stepUntil([&] { return server.requestCount() == 2; }, 5));
  EXPECT_EQ(lastForm().back(), std::make_pair(std::string("network"), std::string("facebook")));
  EXPECT_TRUE(sdk.fetchTimes.size() == 1) << "no second search once a source is stored";
}

TEST_F(ReferrerSearch, AnswerWithoutLinkStoresNothing) {
  start();
  ASSERT_TRUE(stepUntil([&] { return reported(); }, 5));
  sdk.answerLinks("");
  EXPECT_FALSE(store->hasKey("PREF_REFERRER"));
}

TEST_F(ReferrerSearch, AnswerAfterTheServiceIsGoneIsDropped) {
  start();
  step(0.1);
  ASSERT_EQ(sdk.linkQueries.size(), 1u);
  world.reset();
  sdk.answerLinks("https://fb.example/applink");
  EXPECT_FALSE(store->hasKey("PREF_REFERRER"));
}

}  // namespace
}  // namespace servicestest
