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

// One generation of the file as found on disk.
struct Generation {
  enum class State { Missing, Unreadable, Good, Damaged } state = State::Missing;
  std::string bytes, why;
  prefs::Map entries;
};

Generation readGeneration(const std::filesystem::path& file) {
  Generation g;
  switch (fs::readFile(file, g.bytes, g.why, PrefStore::kMaxFileBytes, true)) {
    case fs::ReadStatus::Missing: g.state = Generation::State::Missing; return g;
    case fs::ReadStatus::Failed: g.state = Generation::State::Unreadable; return g;
    case fs::ReadStatus::TooLarge: g.why = "larger than " + std::to_string(PrefStore::kMaxFileBytes) + " bytes"; break;
    case fs::ReadStatus::Ok:
      if (prefs::decode(g.bytes, g.entries, g.why)) { g.state = Generation::State::Good; return g; }
      g.entries.clear();
      break;
  }
  g.state = Generation::State::Damaged;
  return g;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file, std::vector<prefs::KeyGroup> groups)
    : file_(std::move(file)), groups_(std::move(groups)) {
  load();
}

PrefStore::~PrefStore() { flush(); }

std::filesystem::path PrefStore::previousPath() const {
  std::filesystem::path p = file_;
  p += ".prev";
  return p;
}

// The current file first; when it fails its check, the generation before it; when that fails
// too, every entry line of either that still checks out. Damaged files are only ever renamed.
void PrefStore::load() {
  if (file_.empty()) {
    persistent_ = false;
    // Asked for by tools and tests that must never touch a player's progress.
    log::debug("preferences: no file given; keeping values in memory only");
    return;
  }
  using State = Generation::State;
  Generation current = readGeneration(file_);
  const std::filesystem::path prevFile = previousPath();
  if (current.state == State::Good) {
    entries_ = std::move(current.entries);
    committed_ = std::move(current.bytes);
    // Replaced by the next commit anyway; said once so a failing disk does not go unnoticed.
    if (Generation prev = readGeneration(prevFile); prev.state == State::Damaged || prev.state == State::Unreadable)
      log::warn("preferences: the previous save ", prevFile.string(), " is damaged (", prev.why,
                "); the next save replaces it");
    return;
  }
  Generation prev = readGeneration(prevFile);
  if (current.state == State::Missing && prev.state == State::Missing) return;  // first run

  const std::string report =
      file_.string() + (current.state == State::Missing ? " is missing" : setAside(file_, current.why));
  if (prev.state == State::Good) {
    entries_ = std::move(prev.entries);
    committed_ = std::move(prev.bytes);
    dirty_ = true;  // the next commit puts the recovered generation back in place
    const std::string line = log::concat("preferences: ", report, "; carried on from the previous save ",
                                         prevFile.string(), " (", entries_.size(), " values)");
    if (current.state == State::Missing) log::warn(line);  // set aside by a run that ended before committing
    else log::error(line);
    return;
  }
  std::string prevReport;
  if (prev.state == State::Missing) prevReport = "there is no previous save";
  else if (prev.state == State::Unreadable) {
    persistent_ = false;  // an older generation we cannot judge is not to be overwritten
    prevReport = "the previous save cannot be read (" + prev.why + ")";
  } else {
    prevReport = "the previous save " + prevFile.string() + setAside(prevFile, prev.why);
  }
  std::string outcome;
  salvageBoth(current.state == State::Damaged ? current.bytes : std::string(),
              prev.state == State::Damaged ? &prev.bytes : nullptr, outcome);
  dirty_ = !entries_.empty();
  if (!persistent_) outcome += "; keeping values in memory only this run";
  log::error("preferences: ", report, "; ", prevReport, "; ", outcome);
}

// Every sound line of either file, the current one's first; each key group whole from the
// newest file that lost none of its lines, else from the newest and mended.
void PrefStore::salvageBoth(const std::string& currentBytes, const std::string* prevBytes, std::string& outcome) {
  struct Source {
    const char* name;
    prefs::Sieved sieved;
  };
  std::vector<Source> sources;
  if (!currentBytes.empty()) sources.push_back({"the current save", prefs::sieve(currentBytes)});
  if (prevBytes) sources.push_back({"the previous save", prefs::sieve(*prevBytes)});
  size_t dropped = 0;
  for (const Source& s : sources) {
    dropped += s.sieved.dropped;
    for (const auto& [key, value] : s.sieved.entries) entries_.emplace(key, value);
  }
  std::string groupsReport;
  for (const prefs::KeyGroup& group : groups_) {
    const Source* from = nullptr;
    for (const Source& s : sources)
      if (!from && !s.sieved.mayHaveLost(group)) from = &s;
    const bool whole = from != nullptr;
    if (!from && !sources.empty()) from = &sources.front();
    std::erase_if(entries_, [&](const auto& e) { return group.holds(e.first); });
    if (!from) continue;
    for (const auto& [key, value] : from->sieved.entries)
      if (group.holds(key)) entries_.emplace(key, value);
    groupsReport += "; " + group.name + " from " + from->name + (whole ? "" : ", which lost some of its lines");
    if (group.mend)
      if (std::string mended = group.mend(entries_); !mended.empty()) groupsReport += " (" + mended + ")";
  }
  outcome = entries_.empty() ? "starting on defaults"
                             : "recovered " + std::to_string(entries_.size()) + " values that passed their own check";
  if (dropped) outcome += " (" + std::to_string(dropped) + " damaged lines left behind)";
  outcome += groupsReport;
}

// Renames a damaged file out of the way and returns what happened, for the log line.
std::string PrefStore::setAside(const std::filesystem::path& file, const std::string& why) {
  std::filesystem::path aside = asideName(file);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (!ec) return " is damaged (" + why + "); kept it as " + aside.string();
  persistent_ = false;
  return " is damaged (" + why + ") and could not be set aside (" + ec.message() + "); the file is left as it is";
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
  std::string next = prefs::encode(entries_);
  bool ok = fs::makeDirs(dir, kFolderMode, why);
  if (ok && !committed_.empty()) keepPrevious();
  ok = ok && fs::replaceFile(file_, next, kFileMode, true, why);
  if (!ok) {
    if (!failing_) log::error("preferences: cannot save ", file_.string(), ": ", why, "; keeping values in memory");
    failing_ = true;
    return false;
  }
  if (failing_) log::info("preferences: saved ", file_.string(), " again");
  failing_ = false;
  dirty_ = false;
  committed_ = std::move(next);
  return true;
}

// The generation about to be replaced goes to .prev first, so a kill between the two writes
// leaves two good copies. Failing here does not stop the commit itself: the older .prev (or
// none) is still a whole generation. The commit's own folder sync makes this rename durable too.
void PrefStore::keepPrevious() {
  std::string why;
  if (fs::replaceFile(previousPath(), committed_, kFileMode, true, why, false)) {
    prevFailing_ = false;
    return;
  }
  if (!prevFailing_) log::error("preferences: cannot keep the previous save: ", why, "; saving without it");
  prevFailing_ = true;
}

}  // namespace eng
