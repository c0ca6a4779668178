// DataDir: data folder lookup and atomic text file writes inside it.
#include "platform/device/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

// Picks the folder that saved data lives in, tightens its permissions and writes text files inside
// it. An empty path stands for having no folder: resolveDataDir returns it when no candidate is
// left, and the other functions check for it first. writeTextFile vets the relative path before
// touching the disk, then leaves folder creation and the atomic replacement to the fs helpers.
constexpr const char* kAppFolder = "lumenshot";

std::filesystem::path homeFromUserDatabase() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  // A user without an entry gives return code 0 and a null result, so both are checked. pw_dir
  // points into buf and is copied into the returned path before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !pw.pw_dir) return {};
  return pw.pw_dir;
}

std::filesystem::path absoluteOrEmpty(const char* value) {
  if (!value || !*value) return {};
  std::filesystem::path p(value);
  return p.is_absolute() ? p : std::filesystem::path();
}

}  // namespace

std::filesystem::path resolveDataDir(std::string_view explicitDir, const EnvLookup& env) {
  // An explicit folder is taken as given, even a relative one, unlike the environment values
  // below.
  if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
  auto lookup = [&](const char* name) { return env ? env(name) : std::getenv(name); };
  // The XDG rules say a relative value is to be ignored.
  if (auto xdg = absoluteOrEmpty(lookup("XDG_DATA_HOME")); !xdg.empty()) return xdg / kAppFolder;
  std::filesystem::path home = absoluteOrEmpty(lookup("HOME"));
  if (home.empty()) home = homeFromUserDatabase();
  if (home.empty()) {
    log::error("data folder: no --data-dir, XDG_DATA_HOME or home folder; nothing can be saved");
    return {};
  }
  return home / ".local" / "share" / kAppFolder;
}

bool isSafeRelativePath(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.back() == '/') return false;
  // System calls stop at the first NUL, so the file opened would have a shorter name than the one
  // checked here.
  if (relativePath.find('\0') != std::string_view::npos) return false;
  std::filesystem::path p(relativePath);
  if (p.is_absolute() || p.has_root_path()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return p.filename() != "." && !p.filename().empty();
}

void makeDataDirPrivate(const std::filesystem::path& dataDir) {
  struct stat st {};
  // Mode 0755 masked with 077 leaves 055 and goes on; 0700 leaves 0 and is done.
  if (dataDir.empty() || ::lstat(dataDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) == 0)
    return;
  std::error_code ec;
  // The folder may be one the user chose for other things too, so its mode is changed only if it
  // already holds saved data. A lookup error counts as not found.
  const bool ours = std::filesystem::exists(dataDir / "prefs.dat", ec) || std::filesystem::exists(dataDir / "prefs.dat.prev", ec) ||
                    std::filesystem::is_directory(dataDir / "replays", ec);
  if (!ours) return;
  if (::chmod(dataDir.c_str(), 0700) != 0) {
    log::warn("data folder: ", dataDir.string(), " is open to others and cannot be made private");
    return;
  }
  log::info("data folder: ", dataDir.string(), " made private to this user (it was open to others)");
}

bool writeTextFile(const std::filesystem::path& dataDir, std::string_view relativePath, std::string_view content) {
  if (dataDir.empty()) {
    log::error("cannot write ", relativePath, ": no data folder");
    return false;
  }
  if (!isSafeRelativePath(relativePath)) {
    log::error("cannot write \"", relativePath, "\": not a file path inside the data folder");
    return false;
  }
  // The check above matters here: joining an absolute path with / would discard dataDir
  // altogether.
  const std::filesystem::path target = dataDir / std::filesystem::path(relativePath);
  std::string why;
  if (!fs::makeDirs(target.parent_path(), 0700, why) || !fs::replaceFile(target, content, 0600, true, why)) {
    log::error("cannot write ", target.string(), ": ", why);
    return false;
  }
  return true;
}

}  // namespace eng
