// DataDir: where the game keeps its files (preferences, stages saved by the editor), and the one
// safe way to write a text file there.
//
// The folder is, in order: the folder the front-end was given (--data-dir), else
// $XDG_DATA_HOME/lumenshot (when that is an absolute path), else $HOME/.local/share/lumenshot,
// else the home folder from the user database + "/.local/share/lumenshot".
#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace eng {

using EnvLookup = std::function<const char*(const char*)>;

// Empty when no folder can be found (no flag, no environment, no user entry); an error is logged.
// `env` replaces getenv in tests.
std::filesystem::path resolveDataDir(std::string_view explicitDir = {}, const EnvLookup& env = nullptr);

// True when `relativePath` names a file inside the data folder: not empty, not absolute, no ".."
// part, and ending in a file name.
bool isSafeRelativePath(std::string_view relativePath);

// Narrows an existing data folder to 0700 when it is ours: owned by this user and holding what
// the game writes (its preference file or recordings). Logs what it did; a folder of other
// things (a --data-dir that names someone's own folder) is left as it is.
void makeDataDirPrivate(const std::filesystem::path& dataDir);

// Writes `content` to dataDir/relativePath, private to the user: missing folders 0700, the file
// 0600. Replaces any old file atomically (temp file, fsync, rename, folder fsync). Returns false, with an error log
// line, on an unsafe path or any file-system failure; the old file is then untouched.
bool writeTextFile(const std::filesystem::path& dataDir, std::string_view relativePath, std::string_view content);

}  // namespace eng
