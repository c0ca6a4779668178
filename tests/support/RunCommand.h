// RunCommand: runs a shell command line for tests that drive the game's programs as a user
// would, and keeps its exit code and everything it printed (stdout and stderr together).
#pragma once
#include <string>

namespace testing_support {

struct CommandRun {
  int code = -1;       // the exit code; -1 when it could not run or did not exit normally
  std::string output;  // stdout and stderr
};

CommandRun runCommand(const std::string& command);

}  // namespace testing_support
