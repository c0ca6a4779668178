// The shipped stage documents as the package installs them, found from where the program runs:
// <prefix>/games/lumenshot-stage (or bin/) and <prefix>/share/games/lumenshot/stages.
#include <system_error>

#include "stage/Commands.h"

namespace stagetool {

std::filesystem::path shippedStagesDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return self.parent_path().parent_path() / "share" / "games" / "lumenshot" / "stages";
}

std::string shippedOrAsGiven(const std::string& path) {
  std::error_code ec;
  if (path.empty() || path.find('/') != std::string::npos || std::filesystem::exists(path, ec)) return path;
  const std::filesystem::path dir = shippedStagesDir();
  if (dir.empty()) return path;
  const std::filesystem::path shipped = dir / path;
  return std::filesystem::is_regular_file(shipped, ec) ? shipped.string() : path;
}

}  // namespace stagetool
