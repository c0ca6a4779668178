// PrefStore: the game's persistent key-value store (32-bit ints, strings, bools by string key).
//
// One file in the user's data folder, format in PrefFile.h. Sets are visible to gets at once and
// reach the disk at the next flush(), which the engine calls at the end of every frame in which
// something changed and on shutdown; the destructor flushes too. A flush replaces the file
// atomically, so a crash or kill at any moment leaves the last committed state whole.
//
// Rules a caller can count on:
// - A get of an absent key, or of a key that holds another type, returns the given default
//   (an int key read with getString gives the default, never a conversion).
// - A set replaces the key's value and type.
// - Every commit first rewrites "<file>.prev" with the generation it replaces (by the same
//   atomic rule), so two good generations are on disk whenever two commits have happened.
// - A file that cannot be parsed or fails its checksum is renamed aside to
//   "<file>.corrupt-<UTC timestamp>" (never deleted) and the store carries on from the previous
//   generation. When that one is damaged too (or missing), it is set aside the same way and the
//   store keeps every entry line of either file that still passes its own check (the damaged
//   file's first), except that each key group given to the store comes whole from the newest
//   file that lost none of its lines (else from the newest, mended by the group's own rule).
//   One error line says what was recovered, from which file, and where the damaged files are kept.
//   A missing file beside a good previous generation resumes from that one. A recovered state is
//   committed at the next flush.
// - A current file that cannot be read (a folder, a link, a FIFO, no permission) is set aside
//   like a damaged one; links are never followed. A file that cannot be set aside is left
//   alone and the store then lives in memory only for this run, so nothing on disk is
//   overwritten. A damaged previous generation beside a good current one is logged once.
// - A file larger than kMaxFileBytes counts as damaged; nothing beyond the cap is read.
// - An empty path (no data folder) also means memory only, with one error line.
// - A folder that cannot be created or written logs an error and keeps values in memory; later
//   flushes retry (logging again only after a success in between).
// Main thread only, like the rest of the engine.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/PrefFile.h"

namespace eng {

class PrefStore {
 public:
  // Far above any real store (a finished game with every key is about 30 KB).
  static constexpr size_t kMaxFileBytes = size_t{4} << 20;

  explicit PrefStore(std::filesystem::path file, std::vector<prefs::KeyGroup> groups = {});
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  bool getBool(std::string_view key, bool def = false) const;
  void setInt(std::string_view key, int32_t value);
  void setString(std::string_view key, std::string_view value);
  void setBool(std::string_view key, bool value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Commits pending changes. Returns true when the file now holds every value set (also when
  // nothing was pending), false when they stay in memory only.
  bool flush();
  bool pending() const { return dirty_; }
  // False when this run keeps values in memory only (see the rules above).
  bool persistent() const { return persistent_; }
  // True when values set this run are not on disk and will not reach it: a data folder that
  // cannot be written (or is full), or a store that may not overwrite what it found.
  bool losing() const { return dirty_ && !file_.empty() && (failing_ || !persistent_); }
  // The values as the store holds them now, in the file's form ("" when it holds none): what a
  // recording of the run starts from, taken from what the bounded load read.
  std::string encodedState() const { return entries_.empty() ? std::string() : prefs::encode(entries_); }
  const std::filesystem::path& path() const { return file_; }
  // Where the generation before the last commit is kept.
  std::filesystem::path previousPath() const;

 private:
  void load();
  void salvageBoth(const std::string& currentBytes, const std::string* prevBytes, std::string& outcome);
  void keepPrevious();
  std::string setAside(const std::filesystem::path& file, const std::string& why);
  void set(std::string_view key, prefs::Value value);

  std::filesystem::path file_;
  std::vector<prefs::KeyGroup> groups_;
  prefs::Map entries_;
  std::string committed_;  // bytes of the good generation on disk, written to .prev next commit
  bool dirty_ = false;
  bool persistent_ = true;
  bool failing_ = false;      // last flush failed; quiet until one succeeds
  bool prevFailing_ = false;  // same for keeping the previous generation
};

}  // namespace eng
