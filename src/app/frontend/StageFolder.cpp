#include "app/frontend/StageFolder.h"

#include <algorithm>
#include <filesystem>

#include "platform/device/AtomicFile.h"

namespace frontend {

bool loadStageFolder(const std::string& dir, std::vector<std::string>& out, std::string& error) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  if (ec) {
    error = "cannot read the stage folder '" + dir + "': " + ec.message();
    return false;
  }
  if (files.empty()) {
    error = "no stage documents (*.json) in '" + dir + "'";
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string text, why;
    if (eng::fs::readFile(f, text, why) != eng::fs::ReadStatus::Ok) {
      error = "cannot read '" + f.string() + "': " + why;
      return false;
    }
    out.push_back(std::move(text));
  }
  return true;
}

}  // namespace frontend
