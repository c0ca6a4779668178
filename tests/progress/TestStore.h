// Helpers shared by the progress and services tests: a preference store in a fresh folder,
// and civil dates as the microsecond counts eng::Clock speaks.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/PrefStore.h"

namespace progresstest {

class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumen-progress-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    reopen();
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  eng::PrefStore& operator*() { return *store_; }
  eng::PrefStore* operator->() { return store_.get(); }
  eng::PrefStore* get() { return store_.get(); }
  // Flushes and reads the file again, as the next run would.
  void reopen() {
    if (store_) store_->flush();
    store_.reset();
    store_ = std::make_unique<eng::PrefStore>(dir_ / "prefs.txt");
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::PrefStore> store_;
};

// Microseconds since 1970 of a civil reading (UTC or local, whichever the caller means).
inline int64_t civilMicros(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  using namespace std::chrono;
  auto days = sys_days{year{y} / month{mo} / day{d}}.time_since_epoch().count();
  return ((int64_t{days} * 24 + h) * 60 + mi) * 60'000'000LL + int64_t{s} * 1'000'000;
}

}  // namespace progresstest
