// RunCommand: runs a shell command line for tests that drive the game's programs as a user
// would, and keeps its exit code and everything it printed (stdout and stderr together).
#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

struct CommandRun {
  int code = -1;       // the exit code; -1 when it could not run or did not exit normally
  std::string output;  // stdout and stderr
};

CommandRun runCommand(const std::string& command);

// In the sanitizer build a program's leak check stays off: at exit SDL, the session bus and the
// X libraries leave about a kilobyte of their own (none of it the game's, whose memory the
// in-process suites check). Put before a command line.
inline const std::string kNoSystemLeakCheck = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";

// A path or argument as one shell word (the tests' paths hold no quote).
inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& p);

}  // namespace testing_support
