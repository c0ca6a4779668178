// The stage tool's commands; each takes the arguments after its name and returns the exit code.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace stagetool {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // it ran, and a stage did not pass
constexpr int kExitUsage = 2;

int play(const std::vector<std::string>& args);
int validate(const std::vector<std::string>& args);
int solve(const std::vector<std::string>& args);
int render(const std::vector<std::string>& args);
int hint(const std::vector<std::string>& args);
int scan(const std::vector<std::string>& args);
int daily(const std::vector<std::string>& args);
int code(const std::vector<std::string>& args);
int decode(const std::vector<std::string>& args);

// Shared helpers.
// The whole file, or nullopt with a message on stderr; a stage document must also read as one.
std::optional<std::string> readDocument(const std::string& path, bool stage = true);
// A bare file name that is not here but is one of the shipped stage documents names that one:
// share/games/lumenshot/stages of the prefix the tool is installed in.
std::string shippedOrAsGiven(const std::string& path);
std::filesystem::path shippedStagesDir();
// "X,Y" as two floats.
std::optional<eng::Vec2> parsePoint(const std::string& text);
// The file name without its folders.
std::string baseName(const std::string& path);

}  // namespace stagetool
