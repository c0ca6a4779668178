// PrefStore: load with quarantine of damaged files, typed access, atomic flush.
#include "platform/device/PrefStore.h"

#include <ctime>
#include <system_error>

#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// "<file>.corrupt-<stamp>", with "-2", "-3"... when a file of that name is already kept.
std::filesystem::path asideName(const std::filesystem::path& file) {
  std::string base = file.string();
  base += ".corrupt-";
  base += utcStamp();
  std::string name = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec) && !ec; ++n) {
    name = base;
    name += '-';
    name += std::to_string(n);
  }
  return name;
}

template <class T>
const T* find(const prefs::Map& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

PrefStore::~PrefStore() { flush(); }

void PrefStore::load() {
  if (file_.empty()) {
    persistent_ = false;
    // Asked for by tools and tests that must never touch a player's progress.
    log::debug("preferences: no file given; keeping values in memory only");
    return;
  }
  std::string content, why;
  fs::ReadStatus status = fs::readFile(file_, content, why);
  if (status == fs::ReadStatus::Missing) return;
  if (status == fs::ReadStatus::Failed) {
    persistent_ = false;
    log::error("preferences: ", why, "; keeping values in memory only and leaving the file as it is");
    return;
  }
  if (prefs::decode(content, entries_, why)) return;
  entries_.clear();
  setAside(why);
}

void PrefStore::setAside(const std::string& why) {
  std::filesystem::path aside = asideName(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    persistent_ = false;
    log::error("preferences: ", file_.string(), " is damaged (", why, ") and could not be set aside (",
               ec.message(), "); starting on defaults in memory only, the file is left as it is");
    return;
  }
  log::error("preferences: ", file_.string(), " is damaged (", why, "); kept it as ", aside.string(),
             " and starting on defaults");
}

int32_t PrefStore::getInt(std::string_view key, int32_t def) const {
  const auto* v = find<int32_t>(entries_, key);
  return v ? *v : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  const auto* v = find<std::string>(entries_, key);
  return v ? *v : std::string(def);
}

bool PrefStore::getBool(std::string_view key, bool def) const {
  const auto* v = find<bool>(entries_, key);
  return v ? *v : def;
}

void PrefStore::setInt(std::string_view key, int32_t value) { set(key, value); }
void PrefStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
void PrefStore::setBool(std::string_view key, bool value) { set(key, value); }

void PrefStore::set(std::string_view key, prefs::Value value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    if (it->second == value) return;
    it->second = std::move(value);
  }
  dirty_ = true;
}

bool PrefStore::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PrefStore::deleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void PrefStore::deleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

bool PrefStore::flush() {
  if (!dirty_) return true;
  if (!persistent_) return false;
  std::string why;
  const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : ".";
  bool ok = fs::makeDirs(dir, kFolderMode, why) &&
            fs::replaceFile(file_, prefs::encode(entries_), kFileMode, true, why);
  if (!ok) {
    if (!failing_) log::error("preferences: cannot save ", file_.string(), ": ", why, "; keeping values in memory");
    failing_ = true;
    return false;
  }
  if (failing_) log::info("preferences: saved ", file_.string(), " again");
  failing_ = false;
  dirty_ = false;
  return true;
}

}  // namespace eng
