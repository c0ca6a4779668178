// Settings: the few values that differ per deployment (the publisher's endpoint host), taken
// from the environment or from "settings.ini" in the data folder; the environment wins.
//
//   # settings.ini
//   access_host = reports.example.net
//
// Lines are "key = value" (spaces around either side trimmed); lines starting with '#' or ';'
// and blank lines are skipped; "[section]" lines are ignored. The last line for a key wins.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device/DataDir.h"

namespace eng {

constexpr const char* kSettingsFileName = "settings.ini";

// The value of environment variable `envName` (nullptr: none) when set and not empty, else of `fileKey` in
// dataDir/settings.ini, else "". A file that exists but cannot be read logs an error.
std::string readSetting(std::string_view fileKey, const char* envName, const std::filesystem::path& dataDir,
                        const EnvLookup& env = nullptr);

// The value of `key` in settings text, or "" when absent.
std::string settingFromText(std::string_view text, std::string_view key);

}  // namespace eng
