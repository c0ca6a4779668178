// lumenshot-stage: the stage designers' tool. Each command reads stage documents and works on
// the real game scene headless. Exit codes: 0 ran, 2 bad arguments or an unreadable document.
#include <cstdio>
#include <string>
#include <vector>

#include "stage/Commands.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: lumenshot-stage <command> ...\n"
               "  play FILE --aim X,Y [--aim X,Y ...]   throw one ball per aim point, print the result as JSON\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    usage();
    return stagetool::kExitUsage;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "play") return stagetool::play(args);
  if (command == "--help" || command == "-h" || command == "help") {
    usage();
    return 0;
  }
  std::fprintf(stderr, "lumenshot-stage: unknown command '%s'\n", command.c_str());
  usage();
  return stagetool::kExitUsage;
}
