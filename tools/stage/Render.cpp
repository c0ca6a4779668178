// render: one stage on the board to a PNG, or (--sheet) many stages into one overview picture
// for designers, numbered in the order given, with the first stored throw's guide line when a
// solutions file is named.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "lib/ContactSheet.h"
#include "lib/SolutionFile.h"
#include "stage/Commands.h"

namespace stagetool {
namespace {

constexpr const char* kUsage =
    "usage: lumenshot-stage render FILE -o OUT.png [--width PX] [--solutions SOLUTIONS.json]\n"
    "       lumenshot-stage render --sheet OUT.png FILE... [--columns N] [--width PX] [--solutions SOLUTIONS.json]\n";

// Maps each stored file name to its first aim. An empty path is no error: the map stays empty and
// ok stays true, so stages are drawn without a guide line. Only a file that can't be read or
// parsed clears ok.
std::map<std::string, eng::Vec2> firstAims(const std::string& path, bool* ok) {
  std::map<std::string, eng::Vec2> out;
  *ok = true;
  if (path.empty()) return out;
  auto text = readDocument(path, /*stage=*/false);
  if (!text) {
    *ok = false;
    return out;
  }
  try {
    // Entries without throws are passed over, since front() needs at least one; when a name occurs
    // twice the later entry wins.
    for (const StoredSolution& s : readSolutions(*text))
      if (!s.throws.empty()) out[s.file] = s.throws.front().aim;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumenshot-stage render: '%s' is not a solutions file: %s\n", path.c_str(), e.what());
    *ok = false;
  }
  return out;
}

}  // namespace

int render(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string out, sheet, solutions;
  int width = 0, columns = 10;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool takesValue = a == "-o" || a == "--sheet" || a == "--width" || a == "--columns" || a == "--solutions";
    if (!takesValue) {
      files.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "lumenshot-stage render: %s needs a value\n%s", a.c_str(), kUsage);
      return kExitUsage;
    }
    const std::string& v = args[++i];
    if (a == "-o") out = v;
    else if (a == "--sheet") sheet = v;
    else if (a == "--solutions") solutions = v;
    else if (a == "--width") width = std::atoi(v.c_str());
    else columns = std::atoi(v.c_str());
  }
  // The two modes exclude each other: -o takes exactly one file, --sheet one or more. Giving both
  // options matches neither and ends in the usage text.
  bool one = !out.empty() && sheet.empty() && files.size() == 1;
  bool many = out.empty() && !sheet.empty() && !files.empty();
  // A width of 0 passes because it stands for the mode's default, while columns must be at least
  // 1. atoi gives 0 for text without a number, so "--columns x" is refused here.
  if ((!one && !many) || width < 0 || columns <= 0) {
    std::fprintf(stderr, "%s", kUsage);
    return kExitUsage;
  }
  bool ok = true;
  auto aims = firstAims(solutions, &ok);
  if (!ok) return kExitUsage;
  std::vector<SheetEntry> entries;
  // Every document is read before anything is drawn, so one unreadable file ends the command with
  // no picture written.
  for (size_t i = 0; i < files.size(); ++i) {
    auto doc = readDocument(files[i]);
    if (!doc) return kExitUsage;
    // The label is the place on the command line counted from 1, so the third file is "3".
    SheetEntry e{std::to_string(i + 1), *doc, std::nullopt};
    auto it = aims.find(baseName(files[i]));
    if (it != aims.end()) e.firstAim = it->second;
    entries.push_back(std::move(e));
  }
  // With no width given, a single stage uses 621 and a sheet 200.
  bool written = one ? renderStagePng(entries.front(), width ? width : 621, out)
                     : renderSheetPng(entries, columns, width ? width : 200, sheet);
  if (!written) {
    std::fprintf(stderr, "lumenshot-stage render: cannot write '%s'\n", one ? out.c_str() : sheet.c_str());
    return kExitUsage;
  }
  std::printf("wrote %s\n", one ? out.c_str() : sheet.c_str());
  return kExitOk;
}

}  // namespace stagetool
