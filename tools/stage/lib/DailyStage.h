// DailyStage: a stage made from a calendar date alone, the same on every build. Candidates are
// drawn with our own integer generator seeded from the date's text (fixed position grid, fixed
// turns, no libm in what decides) from the kinds of pieces the chapters use, then proved:
// placement first (cheap), the board's own checks, the plan search, the share of aims that
// start a plan, the first-throw scan; the first candidate that passes everything is kept.
// The weekday sets the difficulty: Monday like the first chapter, Sunday like the fifth.
#pragma once
#include <memory>
#include <string>

#include "lib/Solver.h"
#include "stage/DailyDate.h"
#include "stage/DailyJob.h"

namespace stagetool {

// What the chapters' stages measure, per weekday (throws of the three-star plan and the share
// of the aim range that starts one).
struct DailyBand {
  const char* like;  // "chapter 1" .. "chapter 5", for the tool's report
  int minThrows, maxThrows;
  float minShare, maxShare;  // 0 to 1
  // A plan one throw short of minThrows still fits with a first throw as hard to find as the
  // chapter's shortest stages: a share in this range. Both 0: never.
  float shortMinShare = 0, shortMaxShare = 0;
  // The band a plan of `throws` is held to.
  DailyBand forThrows(int throws) const;
};
const DailyBand& dailyBand(int weekday);

// The screen a candidate passes before its fine proof: coarser samples, fewer states kept, no
// measuring on the real scene. It never keeps a candidate, it only turns most of them away for
// a fraction of the full proof; its windows go into `memo` for the fine proof to reuse.
SolveOptions dailyScreenOptions(WindowMemo* memo);

// A daily stage's own id: the date as YYYYMMDD. Outside the catalogue's ids, so it gets the
// extra balls and keys no star record of the 80 stages.
int dailyStageID(const DailyDate& date);

struct DailyProof {
  DailyDate date;
  std::string document;  // empty only if every candidate and the fallback failed
  StageSolution solution;
  int candidates = 0;  // drawn, the kept one included
  int proved = 0;      // of those, how many reached the plan search
  bool inBand = false;  // false: the band was widened after too many misses
  bool fallback = false;
  double seconds = 0;
};

// One of a date's candidates on its own (index from 0, as the maker tries them; the last
// index is the small stage of last resort). Candidates do not depend on one another, so they
// may be proved in any order or side by side: the date's stage is the one of the lowest index
// that passes.
struct DailyCandidate {
  std::string document;  // empty: turned away
  StageSolution solution;
  bool searched = false;  // reached the plan search
  bool inBand = false;
  bool fallback = false;
};
DailyCandidate proveDailyCandidate(const DailyDate& date, int index);
// The index of the stage of last resort: no date has more candidates.
int dailyLastCandidate();
// 0 to 1 once `decided` candidates are turned away or kept (for a progress cue).
float dailyProgress(int decided);

// Makes the stage a candidate at a time, so a front-end can step it between frames.
class DailyMaker {
 public:
  explicit DailyMaker(const DailyDate& date);
  // Tries one candidate; true once the stage is made.
  bool step();
  bool done() const { return done_; }
  // 0 to 1: how far through the candidate budget it is (for a progress cue).
  float progress() const;
  const DailyProof& proof() const { return proof_; }

 private:
  DailyProof proof_;
  bool done_ = false;
  double spent_ = 0;
};

// The whole making in one call.
DailyProof makeDailyStage(const DailyDate& date);

// The maker as the game steps it (DailyEntry), one candidate a step.
std::unique_ptr<DailyJob> makeDailyJob(const DailyDate& date);

// The maker on a thread of its own, which the game only asks how far it is: a candidate can
// take longer than many frames. Ending the job early waits for the candidate under way.
std::unique_ptr<DailyJob> makeDailyJobOnThread(const DailyDate& date);

}  // namespace stagetool
