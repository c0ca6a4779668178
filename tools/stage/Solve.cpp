// solve: finds and verifies three-star throws for each stage document, prints them with the
// grade and the width of each throw's aim window, and can keep them in a solutions file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/StageInfo.h"
#include "lib/SolutionFile.h"
#include "lib/Solver.h"
#include "stage/Commands.h"
#include "stage/StageFile.h"

namespace stagetool {
namespace {

void printSolution(const std::string& file, const StageSolution& s) {
  if (!s.solved) {
    std::printf("%s: NOT SOLVED: %s (%.2f s)\n", file.c_str(), s.problem.c_str(), s.seconds);
    return;
  }
  std::printf("%s: clear with %d stars (grade %d) in %zu throw%s, %d bulbs, %d pieces, %.2f s\n", file.c_str(),
              s.grade >= 3 ? 3 : s.grade, s.grade, s.throws.size(), s.throws.size() == 1 ? "" : "s", s.bulbs, s.pieces,
              s.seconds);
  for (size_t i = 0; i < s.throws.size(); ++i) {
    const PlannedThrow& t = s.throws[i];
    std::printf("  throw %zu: aim %.4f,%.4f  angle %.2f deg  window %.2f deg  %d bounces\n", i + 1, t.aim.x, t.aim.y,
                t.angle, t.window, t.reflections);
  }
}

}  // namespace

int solve(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string out;
  float minWindow = -1;  // the solver's own: 2 degrees in the first chapter, 1 after
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" || args[i] == "--min-window") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "lumenshot-stage solve: %s needs a value\n", args[i].c_str());
        return kExitUsage;
      }
      if (args[i] == "--out") out = args[++i];
      else minWindow = std::strtof(args[++i].c_str(), nullptr);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: lumenshot-stage solve FILE... [--out SOLUTIONS.json] [--min-window DEG]\n");
    return kExitUsage;
  }
  std::vector<std::string> docs;
  for (const std::string& f : files) {
    auto doc = readDocument(f);
    if (!doc) return kExitUsage;
    docs.push_back(*doc);
  }
  auto started = std::chrono::steady_clock::now();
  std::vector<StoredSolution> stored;
  int failed = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    SolveOptions options;
    options.minWindow = minWindow;
    StageSolution s = solveStage(docs[i], options);
    printSolution(files[i], s);
    if (!s.solved) ++failed;
    StageInfo info;
    StageFile::Read(docs[i], info);
    stored.push_back({baseName(files[i]), info.stageID, s.grade, s.ownBalls, s.bulbs, s.pieces, s.throws});
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%zu of %zu stages cleared with three stars; solve took %.2f s\n", files.size() - failed, files.size(),
              seconds);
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
