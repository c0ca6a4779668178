// validate: checks stage documents before they ship; one line per document, the faults below it.
#include <cstdio>

#include "lib/StageChecks.h"
#include "stage/Commands.h"

namespace stagetool {

// Only faults count towards the exit code; warnings are printed and change nothing.
int validate(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: lumenshot-stage validate FILE...\n");
    return kExitUsage;
  }
  int failed = 0;
  for (const std::string& file : args) {
    auto doc = readDocument(file);
    // An unreadable document ends the run at once with the usage code: the files after it are not
    // checked and no summary is printed, though earlier results are already out.
    if (!doc) return kExitUsage;
    std::vector<std::string> faults = checkStage(*doc);
    std::printf("%s: %s\n", file.c_str(), faults.empty() ? "ok" : "FAILED");
    for (const std::string& f : faults) std::printf("  %s\n", f.c_str());
    for (const std::string& w : stageWarnings(*doc)) std::printf("  warning: %s\n", w.c_str());
    if (!faults.empty()) ++failed;
  }
  std::printf("%zu of %zu documents valid\n", args.size() - failed, args.size());
  return failed ? kExitFailed : kExitOk;
}

}  // namespace stagetool
