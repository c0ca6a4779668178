// hint: adds a hint direction to a stage document the way the editor's hint command does: the
// first segment of the guide line of a verified solution's first throw, appended behind the
// hints the document already holds (the last one is the arrow the hint button shows).
#include <cstdio>
#include <fstream>

#include "core/StageInfo.h"
#include "lib/SolutionFile.h"
#include "lib/Solver.h"
#include "stage/Commands.h"
#include "stage/StageFile.h"

namespace stagetool {
namespace {

// The stored first throw for this file, when a solutions file has one that still clears.
std::optional<eng::Vec2> storedFirstAim(const std::string& solutions, const std::string& file, const std::string& doc) {
  auto text = readDocument(solutions, /*stage=*/false);
  if (!text) return std::nullopt;
  try {
    for (const StoredSolution& s : readSolutions(*text)) {
      if (s.file != baseName(file) || s.throws.empty()) continue;
      std::vector<eng::Vec2> aims;
      for (const PlannedThrow& t : s.throws) aims.push_back(t.aim);
      RealBoard real(doc);
      RealBoard::Result r = real.play(aims);
      if (r.cleared && r.grade >= 3) return aims.front();
      std::fprintf(stderr, "lumenshot-stage hint: the stored throws of '%s' no longer clear with three stars\n",
                   file.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumenshot-stage hint: '%s' is not a solutions file: %s\n", solutions.c_str(), e.what());
  }
  return std::nullopt;
}

}  // namespace

int hint(const std::vector<std::string>& args) {
  std::string file, solutions;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--solutions" && i + 1 < args.size()) solutions = args[++i];
    else if (file.empty()) file = args[i];
    else file.clear(), i = args.size();
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: lumenshot-stage hint FILE [--solutions SOLUTIONS.json]\n");
    return kExitUsage;
  }
  auto doc = readDocument(file);
  if (!doc) return kExitUsage;
  std::optional<eng::Vec2> aim;
  if (!solutions.empty()) aim = storedFirstAim(solutions, file, *doc);
  if (!aim) {
    StageSolution s = solveStage(*doc);
    if (!s.solved) {
      std::printf("%s: no hint: %s\n", file.c_str(), s.problem.c_str());
      return kExitFailed;
    }
    aim = s.throws.front().aim;
  }
  RealBoard real(*doc);
  std::vector<eng::Vec3> path = real.traceFirst(*aim);
  if (path.size() < 2) {
    std::printf("%s: no hint: the first throw traces no path\n", file.c_str());
    return kExitFailed;
  }
  // As the editor does: the document as it is now, plus the new direction, written whole.
  StageInfo info;
  StageFile::Read(*doc, info);
  eng::Vec3 d = path[1] - path[0];
  info.hintDirList.push_back({d.x, d.y, 0.0f});
  std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
  outFile << StageFile::Write(info);
  if (!outFile) {
    std::fprintf(stderr, "lumenshot-stage hint: cannot write '%s'\n", file.c_str());
    return kExitUsage;
  }
  std::printf("%s: hint %zu is (%.4f, %.4f)\n", file.c_str(), info.hintDirList.size(), d.x, d.y);
  return kExitOk;
}

}  // namespace stagetool
