// The stage tool's commands; each takes the arguments after its name and returns the exit code.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace stagetool {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

int play(const std::vector<std::string>& args);

// Shared helpers.
// The whole file, or nullopt with a message on stderr.
std::optional<std::string> readDocument(const std::string& path);
// "X,Y" as two floats.
std::optional<eng::Vec2> parsePoint(const std::string& text);

}  // namespace stagetool
