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
// - A file that cannot be parsed or fails its checksum is renamed aside to
//   "<file>.corrupt-<UTC timestamp>" (never deleted), one error line says where, and the store
//   starts empty. A file that exists but cannot be read, or cannot be set aside, is left alone:
//   the store then lives in memory only for this run, so nothing saved on disk is overwritten.
// - An empty path (no data folder) also means memory only, with one error line.
// - A folder that cannot be created or written logs an error and keeps values in memory; later
//   flushes retry (logging again only after a success in between).
// Main thread only, like the rest of the engine.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device/PrefFile.h"

namespace eng {

class PrefStore {
 public:
  explicit PrefStore(std::filesystem::path file);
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
  const std::filesystem::path& path() const { return file_; }

 private:
  void load();
  void setAside(const std::string& why);
  void set(std::string_view key, prefs::Value value);

  std::filesystem::path file_;
  prefs::Map entries_;
  bool dirty_ = false;
  bool persistent_ = true;
  bool failing_ = false;  // last flush failed; quiet until one succeeds
};

}  // namespace eng
