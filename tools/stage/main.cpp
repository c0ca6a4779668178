// lumenshot-stage: the stage designers' tool. Each command reads stage documents and works on
// the real game scene headless. Exit codes: 0 ran (and every stage passed), 1 a stage failed
// its check or has no three-star solution, 2 bad arguments or an unreadable document.
#include <cstdio>
#include <string>
#include <vector>

#include "lumen/Version.h"
#include "stage/Commands.h"

namespace {

// Goes to stderr, also when help was asked for, which keeps stdout for results. The lines are
// joined into a single format string with no arguments, so a percent sign in the text would have
// to be doubled. The commands listed here are matched by hand in main: a new one needs an entry in
// both places.
void usage() {
  std::fprintf(stderr,
               "usage: lumenshot-stage <command> ...\n"
               "  play FILE --aim X,Y [--aim X,Y ...]   throw one ball per aim point, print the result as JSON\n"
               "  validate FILE...                      check the record rules and the laid-out board\n"
               "  solve FILE... [--out SOLUTIONS.json] [--min-window DEG] [--no-share] [--tries N]\n"
               "                                        find and verify the fewest three-star throws a finger can find:\n"
               "                                        each in a window DEG wide (default 2 below stage id 16, 1 after)\n"
               "                                        or in a span that wide where half the aims or more hold;\n"
               "                                        --no-share skips the share of the aim range that starts a plan;\n"
               "                                        a random player's clear rate over N games (default 1000, 0: none);\n"
               "                                        LUMEN_SOLVE_DEBUG=1 prints the search levels\n"
               "  render FILE -o OUT.png [--width PX] [--solutions SOLUTIONS.json]\n"
               "  render --sheet OUT.png FILE... [--columns N] [--width PX] [--solutions SOLUTIONS.json]\n"
               "                                        draw the board, or an overview of many stages\n"
               "  hint FILE [--solutions SOLUTIONS.json] add the first throw of a verified solution as a hint\n"
               "  scan FILE...                          every first throw at 0.05 degrees: the widest one-throw clear\n"
               "                                        and the finger-wide span where most first throws clear\n"
               "  daily DATE [--out FILE]               make and prove the daily stage of DATE (YYYY-MM-DD): the document,\n"
               "                                        its plan, share, throws, candidates tried and time\n"
               "  daily --from DATE --days N [--sheet OUT.png] [--docs DIR]\n"
               "                                        the same for N dates from DATE, with the making figures\n"
               "  code FILE                             print the stage code of a document\n"
               "  decode CODE [--out FILE]              the document a stage code holds, printed or written to FILE\n"
               "  --version                             print the version\n"
               "A FILE named without a folder that is not here is taken from the shipped stages\n"
               "(stage000.json to stage079.json), installed in share/games/lumenshot/stages.\n");
}

}  // namespace

// Splits off the command and hands the rest to its handler, whose return value becomes the exit
// code of the process. For "render a.json -o b.png" the handler gets a.json, -o and b.png.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Must come before front() below, which is undefined on an empty vector.
  if (args.empty()) {
    usage();
    return stagetool::kExitUsage;
  }
  // A copy, not a reference: the erase on the next line moves the remaining arguments down, and a
  // reference would then name the wrong one.
  const std::string command = args.front();
  args.erase(args.begin());
  // Names are compared whole and with case, so "Play" or "pla" falls through to the unknown
  // command message. The options after the name are left for each command to parse.
  if (command == "play") return stagetool::play(args);
  if (command == "validate") return stagetool::validate(args);
  if (command == "solve") return stagetool::solve(args);
  if (command == "render") return stagetool::render(args);
  if (command == "hint") return stagetool::hint(args);
  if (command == "scan") return stagetool::scan(args);
  if (command == "daily") return stagetool::daily(args);
  if (command == "code") return stagetool::code(args);
  if (command == "decode") return stagetool::decode(args);
  // Recognised only in first place; after a command name it is passed on as one of that command's
  // arguments. The version goes to stdout, so a script can capture it.
  if (command == "--version") {
    std::printf("lumenshot-stage %s\n", lumen::kVersion);
    return 0;
  }
  // Prints the same text as a call without arguments, but asking for help counts as success and
  // returns 0.
  if (command == "--help" || command == "-h" || command == "help") {
    usage();
    return 0;
  }
  // Reached only when no name matched. The rejected word is printed before the long usage text,
  // and the exit code is the one for bad arguments, so a caller can tell a typing error from a
  // stage that failed.
  std::fprintf(stderr, "lumenshot-stage: unknown command '%s'\n", command.c_str());
  usage();
  return stagetool::kExitUsage;
}
