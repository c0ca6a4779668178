// solve: finds and verifies three-star throws for each stage document, prints them with the
// grade and the width of each throw's aim window, and can keep them in a solutions file.
#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/StageInfo.h"
#include "lib/RandomPlayer.h"
#include "lib/SolutionFile.h"
#include "lib/Solver.h"
#include "stage/Commands.h"
#include "stage/StageFile.h"

namespace stagetool {
namespace {

// Solves a list of stage documents, prints each solution, measures how often random play clears
// the stage, and can store the throws for later use. All documents are loaded first, then each one
// is solved, printed, played at random and added to the stored list. Shares and clear rates are
// collected by chapter on the way and turned into medians after the last stage. The chapter comes
// from dividing the stage id by this number: ids 0 to 15 fall in index 0, and id 16 starts index
// 1, printed as chapter 2.
constexpr int kStagesPerChapter = 16;

void printSolution(const std::string& file, const StageSolution& s) {
  if (!s.solved) {
    std::printf("%s: NOT SOLVED: %s (%.2f s)\n", file.c_str(), s.problem.c_str(), s.seconds);
    return;
  }
  // Stars stop at 3 while the grade is shown as it is, so grade 4 reads as 3 stars (grade 4).
  std::printf("%s: clear with %d stars (grade %d) in %zu throw%s, %d bulbs, %d pieces, %.2f s\n", file.c_str(),
              s.grade >= 3 ? 3 : s.grade, s.grade, s.throws.size(), s.throws.size() == 1 ? "" : "s", s.bulbs, s.pieces,
              s.seconds);
  // A negative share means there is no figure to show, so the line is left out.
  if (s.planShare >= 0)
    std::printf("  %.1f%% of the aim range starts a three-star plan\n", 100.0 * s.planShare);
  for (size_t i = 0; i < s.throws.size(); ++i) {
    const PlannedThrow& t = s.throws[i];
    // A throw in a dense span is described by how many aims across the span hold, with its own
    // window given beside that.
    if (t.inDenseSpan())
      std::printf("  throw %zu: aim %.4f,%.4f  angle %.2f deg  dense span: %d of %d aims from %.2f deg hold (window %.2f deg)  %d bounces\n",
                  i + 1, t.aim.x, t.aim.y, t.angle, t.denseAims, t.spanAims, t.spanFrom, t.window, t.reflections);
    else
      std::printf("  throw %zu: aim %.4f,%.4f  angle %.2f deg  window %.2f deg  %d bounces\n", i + 1, t.aim.x, t.aim.y,
                  t.angle, t.window, t.reflections);
  }
}

// The difficulty curve a designer reads: per chapter (16 stage ids each), the median share of
// the aim range that starts a three-star plan, or of the random player's games that clear;
// harder chapters have less.
void printChapterMedians(std::map<int, std::vector<float>>& shares, const char* what) {
  // With a single chapter there is no curve to compare, so nothing is printed.
  if (shares.size() < 2) return;
  for (auto& [chapter, list] : shares) {
    // Sorts the caller's lists in place. None is empty, since a chapter enters the map only when a
    // value is added to it.
    std::sort(list.begin(), list.end());
    size_t n = list.size();
    // An even count averages the middle two: 10, 20, 40 and 50 give 30.
    float median = n % 2 ? list[n / 2] : (list[n / 2 - 1] + list[n / 2]) * 0.5f;
    std::printf("chapter %d: median %.1f%% of %s (%zu stages)\n", chapter + 1, 100.0 * median, what, n);
  }
}

}  // namespace

int solve(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string out;
  float minWindow = -1;  // the solver's own: 2 degrees in the first chapter, 1 after
  bool share = true;
  int tries = 1000;  // the random player's games per stage
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--no-share") {
      share = false;
    } else if (args[i] == "--out" || args[i] == "--min-window" || args[i] == "--tries") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "lumenshot-stage solve: %s needs a value\n", args[i].c_str());
        return kExitUsage;
      }
      // A negative or unreadable number of tries becomes 0, which turns the random player off.
      if (args[i] == "--out") out = args[++i];
      else if (args[i] == "--tries") tries = std::max(0, std::atoi(args[++i].c_str()));
      else minWindow = std::strtof(args[++i].c_str(), nullptr);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: lumenshot-stage solve FILE... [--out SOLUTIONS.json] [--min-window DEG] [--no-share] [--tries N]\n");
    return kExitUsage;
  }
  // Every document is read before any is solved, so an unreadable file stops the command before
  // the long work starts.
  std::vector<std::string> docs;
  for (const std::string& f : files) {
    auto doc = readDocument(f);
    if (!doc) return kExitUsage;
    docs.push_back(*doc);
  }
  auto started = std::chrono::steady_clock::now();
  std::vector<StoredSolution> stored;
  std::map<int, std::vector<float>> shares, rates;  // by chapter
  int failed = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    SolveOptions options;
    options.minWindow = minWindow;
    options.planShare = share;
    StageSolution s = solveStage(docs[i], options);
    printSolution(files[i], s);
    if (!s.solved) ++failed;
    StageInfo info;
    // Parsed again for the stage id; readDocument has already parsed the same text once, so a
    // malformed document does not get this far.
    StageFile::Read(docs[i], info);
    if (tries > 0) {
      // Each stage starts from the same seed constant, which keeps the rates comparable from run
      // to run.
      RandomPlay r = playAtRandom(docs[i], tries, kRandomPlayerSeed);
      std::printf("  a random player clears it in %.1f%% of %d games\n", 100.0 * r.rate(), r.tries);
      // A negative id must be kept out: -1 / 16 is 0 in integer division and would count towards
      // the first chapter.
      if (info.stageID >= 0) rates[info.stageID / kStagesPerChapter].push_back(r.rate());
    }
    // Unsolved stages are stored as well, which keeps one entry per file in the order given.
    stored.push_back({baseName(files[i]), info.stageID, s.grade, s.ownBalls, s.bulbs, s.pieces, s.throws});
    if (s.planShare >= 0 && info.stageID >= 0) shares[info.stageID / kStagesPerChapter].push_back(s.planShare);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%zu of %zu stages cleared with three stars; solve took %.2f s\n", files.size() - failed, files.size(),
              seconds);
  printChapterMedians(shares, "the aim range starts a three-star plan");
  printChapterMedians(rates, "a random player's games clear");
  // The file is written even when some stages failed; the exit code then still reports the
  // failure.
  if (!out.empty()) {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << writeSolutions(stored);
    if (!file) {
      std::fprintf(stderr, "lumenshot-stage solve: cannot write '%s'\n", out.c_str());
      return kExitUsage;
    }
  }
  return failed ? kExitFailed : kExitOk;
}

}  // namespace stagetool
