// The page's link fragment, read once: the stage code and the daily date it names, anything
// else left out, and a huge value cut so it costs nothing yet still reads as too long.
#include <gtest/gtest.h>

#include <string>

#include "stage/LaunchRequest.h"
#include "stage/StageCode.h"

namespace {

TEST(LaunchRequest, ReadsTheFragmentsParts) {
  struct Case {
    std::string fragment, stageCode, daily;
  };
  const Case cases[] = {
      {"", "", ""},
      {"#", "", ""},
      {"#stage=AQID", "AQID", ""},
      {"stage=AQID", "AQID", ""},
      {"#daily=2027-01-02", "", "2027-01-02"},
      {"#stage=AQID&daily=2027-01-02", "AQID", "2027-01-02"},
      // Malformed dates still ask for the daily (which opens today's and says so), cut short.
      {"#daily=2027-1-2", "", "2027-1-2"},
      {"#daily=2027-01-02x", "", "2027-01-02x"},
      {"#daily=" + std::string(100, '9'), "", std::string(LaunchRequest::kMaxDailyChars, '9')},
      {"#stage=", "", ""},
      {"#level=AQID&stage", "", ""},
      {"#stage=one&stage=two", "two", ""},
  };
  for (const Case& c : cases) {
    const LaunchRequest r = LaunchRequest::FromFragment(c.fragment);
    EXPECT_EQ(r.stageCode, c.stageCode) << c.fragment;
    EXPECT_EQ(r.daily, c.daily) << c.fragment;
  }
}

TEST(LaunchRequest, AHugeCodeIsCutButStillTooLong) {
  const LaunchRequest r = LaunchRequest::FromFragment("#stage=" + std::string(10 * StageCode::kMaxChars, 'A'));
  EXPECT_EQ(r.stageCode.size(), StageCode::kMaxChars + 1);
  EXPECT_EQ(StageCode::Decode(r.stageCode).fault, StageCode::Fault::tooLong);
}

}  // namespace
