// AtomicFile: the few file-system steps every saved file goes through, so a crash at any
// moment leaves either the old file or the new one, never a mix. POSIX only (no SDL here).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace eng::fs {

// Creates `dir` and any missing parents with `mode` (existing folders keep theirs).
// On failure returns false and puts a readable reason into `why`.
bool makeDirs(const std::filesystem::path& dir, mode_t mode, std::string& why);

// Writes `content` to a fresh "<file>.tmp" beside `file` (a stale one, or a link planted under
// that name, is removed first, never written through), fsyncs it, renames it over `file` and fsyncs
// the folder. The folder must exist. The new file gets exactly `mode` when `exactMode` is set,
// else `mode` filtered by the umask. On failure the old file is untouched and `why` says why.
// `syncFolder` false leaves the rename to the next folder sync, for a caller that replaces a
// second file in the same folder right after.
bool replaceFile(const std::filesystem::path& file, std::string_view content, mode_t mode,
                 bool exactMode, std::string& why, bool syncFolder = true);

// Appends `data` to `file`, creating it with exactly `mode`; an existing file is set to `mode`
// too. Never follows a link in the file's place and refuses anything but a plain file there.
bool appendFile(const std::filesystem::path& file, std::string_view data, mode_t mode, std::string& why);

// Sets a plain file's mode to exactly `mode` without following a link in its place; false
// (with `why`) when it is missing, not a plain file or cannot be changed.
bool makePrivate(const std::filesystem::path& file, mode_t mode, std::string& why);

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads a whole file of at most `maxBytes` bytes. Missing means no such file can exist there
// (a first run), TooLarge that it holds more (nothing beyond the cap is read, so /dev/zero
// costs no more than a file of the cap's size), Failed anything else (no permission, a folder
// in its place, a read error); `why` then names the file and the reason.
// `plainOnly`: a link in the file's place is not followed and anything but a plain file
// (a FIFO, a device) is Failed without being read.
ReadStatus readFile(const std::filesystem::path& file, std::string& out, std::string& why,
                    size_t maxBytes = SIZE_MAX, bool plainOnly = false);

}  // namespace eng::fs
