// Settings: environment first, then the data folder's settings.ini.
#include "platform/device/Settings.h"

#include <cstdlib>

#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  // Without this return a blank line would reach substr with npos as its start, which throws.
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::string settingFromText(std::string_view text, std::string_view key) {
  std::string found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    // Moves on before any test below can continue, so a skipped line cannot loop forever; a last
    // line without a newline leaves text empty and ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || trim(line.substr(0, eq)) != key) continue;
    // Only the first '=' splits, so "k = a=b" gives "a=b". The scan goes on, so a later "k ="
    // resets the result to empty.
    found = std::string(trim(line.substr(eq + 1)));
  }
  return found;
}

std::string readSetting(std::string_view fileKey, const char* envName, const std::filesystem::path& dataDir,
                        const EnvLookup& env) {
  const char* fromEnv = !envName ? nullptr : env ? env(envName) : std::getenv(envName);
  // A variable set to "" counts as unset and falls through to the file.
  if (fromEnv && *fromEnv) return fromEnv;
  if (dataDir.empty()) return {};
  const std::filesystem::path file = dataDir / kSettingsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  std::string text, why;
  // A few lines of settings; anything past the cap is no settings file.
  if (!std::filesystem::is_regular_file(file, ec) || fs::readFile(file, text, why, 64 * 1024) != fs::ReadStatus::Ok) {
    // A folder or other non-regular file never reaches readFile, so why is still empty and the
    // colon is left out.
    log::error("settings: cannot read ", file.string(), why.empty() ? "" : ": ", why);
    return {};
  }
  return settingFromText(text, fileKey);
}

}  // namespace eng
