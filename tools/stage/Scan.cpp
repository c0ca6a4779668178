// scan: every first throw of each stage document on the real scene, every 0.05 degrees; prints
// the widest run of one-throw clears and the room-wide span holding the most of them. A stage
// whose plan takes more throws should have neither as findable as a window.
#include <cstdio>

#include "lib/FirstThrowScan.h"
#include "stage/Commands.h"

namespace stagetool {

int scan(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: lumenshot-stage scan FILE...\n");
    return kExitUsage;
  }
  int findable = 0;
  for (const std::string& file : args) {
    auto doc = readDocument(file);
    if (!doc) return kExitUsage;
    FirstThrowScan s = scanFirstThrows(*doc);
    std::printf("%s: %d first throws; widest one-throw clear %.2f deg from %.2f; %d of %d aims clear in the %.0f-deg "
                "span from %.2f%s\n",
                file.c_str(), s.thrown, s.widest, s.widestAt, s.densest, s.span, s.room, s.densestAt,
                s.findable() ? "  FINDABLE ONE-THROW CLEAR" : "");
    if (s.findable()) ++findable;
  }
  return findable ? kExitFailed : kExitOk;
}

}  // namespace stagetool
