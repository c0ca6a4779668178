// The daily stage of a week, made as the game makes it: the same bytes as the digests kept
// from the native build (the browser build is held to the same list), a board that passes the
// shipped stages' checks, a plan that gives three stars when thrown through fingers on the real
// scene, no first throw a finger could find that clears a stage whose plan takes more, and
// the weekday's difficulty.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "core/StageInfo.h"
#include "lib/DailyStage.h"
#include "lib/FirstThrowScan.h"
#include "lib/StageChecks.h"
#include "platform/formats/Md5.h"
#include "stage/StageFile.h"

namespace {

std::map<std::string, std::string> digests() {
  std::ifstream in(LUMEN_DAILY_DIGESTS);
  std::map<std::string, std::string> out;
  std::string date, hex;
  while (in >> date >> hex) out[date] = hex;
  return out;
}

class DailyWeek : public ::testing::TestWithParam<const char*> {};

TEST_P(DailyWeek, MadeStageIsTheKeptOneAndHoldsEveryRule) {
  const DailyDate date = *DailyDate::parse(GetParam());
  stagetool::DailyMaker maker(date);
  float progress = 0;
  while (!maker.step()) {
    EXPECT_GE(maker.progress(), progress);
    progress = maker.progress();
  }
  const stagetool::DailyProof& p = maker.proof();
  ASSERT_FALSE(p.document.empty());
  std::printf("%s: %d candidates, %zu throws, share %.1f%%, %.2f s\n", GetParam(), p.candidates,
              p.solution.throws.size(), 100.0 * p.solution.planShare, p.seconds);

  const auto kept = digests();
  ASSERT_TRUE(kept.count(GetParam())) << "no digest kept for " << GetParam();
  EXPECT_EQ(eng::md5::hex(p.document), kept.at(GetParam())) << p.document;

  EXPECT_EQ(stagetool::checkStage(p.document), std::vector<std::string>{});
  StageInfo info;
  StageFile::Read(p.document, info);
  EXPECT_EQ(info.stageID, stagetool::dailyStageID(date));
  EXPECT_EQ(info.ballTypeList.size(), p.solution.throws.size()) << "the fewest throws are the three-star ones";
  EXPECT_FALSE(info.hintDirList.empty());

  std::vector<eng::Vec2> aims;
  for (const stagetool::PlannedThrow& t : p.solution.throws) aims.push_back(t.aim);
  stagetool::RealBoard real(p.document);
  const stagetool::RealBoard::Result r = real.play(aims);
  EXPECT_TRUE(r.cleared);
  EXPECT_GE(r.grade, 3);
  EXPECT_EQ(r.thrown, static_cast<int>(aims.size()));

  if (aims.size() > 1) {
    const stagetool::FirstThrowScan scan = stagetool::scanFirstThrows(p.document);
    EXPECT_FALSE(scan.findable()) << "widest one-throw clear " << scan.widest << ", " << scan.densest << " of "
                                  << scan.span;
  }
  const stagetool::DailyBand band = stagetool::dailyBand(date.weekday()).forThrows(static_cast<int>(aims.size()));
  if (p.inBand) {
    EXPECT_GE(static_cast<int>(aims.size()), band.minThrows);
    EXPECT_LE(static_cast<int>(aims.size()), band.maxThrows);
    EXPECT_GE(p.solution.planShare, band.minShare);
    EXPECT_LE(p.solution.planShare, band.maxShare);
  }
}

// Monday to Sunday: every band once.
INSTANTIATE_TEST_SUITE_P(Week, DailyWeek,
                         ::testing::Values("2027-01-04", "2027-01-05", "2027-01-06", "2027-01-07", "2027-01-08",
                                           "2027-01-09", "2027-01-10"),
                         [](const auto& p) { return std::string(p.param).substr(5, 2) + "_" + std::string(p.param).substr(8); });

// The desktop's maker on its own thread makes the same stage as the stepped one, and a job
// dropped while it works ends without a stage and without harm.
TEST(DailyStage, MakerOnAThreadMakesTheKeptStageAndStopsWhenDropped) {
  const DailyDate date = *DailyDate::parse("2027-01-04");
  auto job = stagetool::makeDailyJobOnThread(date);
  while (!job->step()) {
    EXPECT_GE(job->progress(), 0.0f);
    EXPECT_LE(job->progress(), 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(job->progress(), 1.0f);
  EXPECT_EQ(eng::md5::hex(job->document()), digests().at("2027-01-04"));

  auto dropped = stagetool::makeDailyJobOnThread(*DailyDate::parse("2027-01-10"));
  EXPECT_FALSE(dropped->step());
  EXPECT_EQ(dropped->document(), "");
  dropped.reset();
}

// The browser shares a date's candidates among workers and keeps the passing one of lowest
// index: each candidate must come out the same proved alone, in any order.
TEST(DailyStage, CandidatesProvedAloneAndBackwardsGiveTheMakersStage) {
  const DailyDate date = *DailyDate::parse("2027-01-19");
  const stagetool::DailyProof made = stagetool::makeDailyStage(date);
  ASSERT_GE(made.candidates, 3) << "pick a date the maker tries a few candidates on";
  for (int i = made.candidates - 1; i >= 0; --i) {
    const stagetool::DailyCandidate c = stagetool::proveDailyCandidate(date, i);
    if (i + 1 < made.candidates) {
      EXPECT_TRUE(c.document.empty()) << "candidate " << i << " passed alone but not in the maker";
    } else {
      EXPECT_EQ(c.document, made.document);
      EXPECT_TRUE(c.inBand);
    }
  }
  EXPECT_TRUE(stagetool::proveDailyCandidate(date, stagetool::dailyLastCandidate()).fallback);
}

TEST(DailyStage, DatesADayApartGetDifferentStages) {
  const auto kept = digests();
  ASSERT_GE(kept.size(), 366u);
  std::map<std::string, std::string> seen;
  for (const auto& [date, hex] : kept) EXPECT_TRUE(seen.emplace(hex, date).second) << date << " repeats " << seen[hex];
}

}  // namespace
