// RunRecorder: every run of the game written down as it is played, so it can be played back
// exactly (lumenshot --replay FILE) and attached to a bug report. One file per run in the data
// folder's replays/, named by the local start time; the newest kKeep are kept, the oldest
// removed first. The file is an input script (InputScript.h) of exact values: the build's
// version and the catalogue's digest, the seed, clock and preference file the run started from,
// then each frame's pointer events and its delta.
//
// Recordings yield to the progress store: one stops, with one log line, before the disk's free
// room falls below what the store needs to commit, or at kMaxBytes (well inside what a replay
// reads); the folder as a whole is kept under kMaxTotalBytes by removing the oldest.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frontend/InputScript.h"
#include "platform/engine/Math.h"

namespace frontend {

struct RunStart {
  std::string version, catalogue;  // catalogue: MD5 of the stage documents in play order
  uint64_t seed = 0;
  int64_t clockMicros = 0;
  int32_t utcOffsetSeconds = 0;
  std::string prefs;  // the preference file's bytes at the start; empty: none
  int screenWidth = 0, screenHeight = 0;
};

class RunRecorder {
 public:
  static constexpr int kKeep = 20;
  static constexpr uint64_t kMaxBytes = kMaxScriptBytes - (uint64_t{1} << 20);
  static constexpr uint64_t kMaxLines = kMaxScriptSteps - 100'000;
  static constexpr uint64_t kMaxTotalBytes = uint64_t{64} << 20;
  // Free room left to the store: its two files written afresh, and a margin.
  static uint64_t storeReserve(uint64_t storeBytes) { return (uint64_t{1} << 20) + 3 * storeBytes; }
  static constexpr const char* kFolder = "replays";

  RunRecorder() = default;
  ~RunRecorder() { close(); }
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Starts a new file in dataDir/replays (removing the oldest beyond kKeep - 1); false, with a
  // logged warning, when it cannot be written: the game then runs unrecorded.
  bool open(const std::filesystem::path& dataDir, const std::string& stamp, const RunStart& start);
  bool recording() const { return file_ != nullptr; }
  // Stops at the next line when free room falls below this (tests set it to fake a full disk).
  void setFreeRoomProbe(uint64_t (*probe)(const std::filesystem::path&)) { freeRoom_ = probe; }
  const std::filesystem::path& path() const { return path_; }

  void finger(int id, PointerKind kind, eng::Vec2 screenPoint);
  void scroll(eng::Vec2 screenPoint, float screenPoints);
  void screen(int width, int height);
  void pause();
  void resume(int64_t micros);
  void frame(float dt);
  void close();

 private:
  void line(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool roomFor(uint64_t bytes);
  void stop(const std::string& why);
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int sinceFlush_ = 0;
  uint64_t written_ = 0, lines_ = 0, reserve_ = 0, sinceCheck_ = 0;
  uint64_t (*freeRoom_)(const std::filesystem::path&) = nullptr;
};

// Removes the oldest recordings in folder so that at most `keep` remain, together holding at
// most `maxBytes`.
void pruneRecordings(const std::filesystem::path& folder, int keep, uint64_t maxBytes = UINT64_MAX);
// Bytes an unprivileged writer may still put in the folder's file system (UINT64_MAX: unknown).
uint64_t freeRoomOf(const std::filesystem::path& folder);

}  // namespace frontend
