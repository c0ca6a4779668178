// The run recorder yields to the progress store: it stops, once and saying so, before the disk
// is too full for the store to commit, and no recording (nor the folder of them) grows without
// bound. What it stopped at still reads as a script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/frontend/InputScript.h"
#include "app/frontend/RunRecorder.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using frontend::RunRecorder;

// A folder of its own for each test, removed with its contents when the test leaves scope, also
// after a failed ASSERT. The removal takes an error_code so that a failed delete does not throw
// from the destructor.
struct Folder {
  Folder() {
    // mkdtemp replaces the X's in this very buffer, so the string must be writable and path may be
    // taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "lumen-recorder-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp";
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Free bytes that fakeRoom reports. The value outlives a test, so a test that installs the probe
// sets it before open.
uint64_t gRoom = 0;
uint64_t fakeRoom(const fs::path&) { return gRoom; }

frontend::RunStart someStart(size_t prefsBytes = 0) {
  frontend::RunStart s;
  s.version = "1";
  s.catalogue = "abc";
  s.prefs = std::string(prefsBytes, 'p');
  s.screenWidth = 540, s.screenHeight = 960;
  return s;
}

// An empty file might load without error, so at least one step is asked for as well.
bool readsBack(const fs::path& file) {
  std::vector<frontend::ScriptStep> steps;
  std::string error;
  return frontend::loadInputScript(file, steps, error) && !steps.empty();
}

TEST(RunRecorder, StopsOnceWhenTheDiskNearsWhatTheStoreNeeds) {
  Folder dir;
  eng::log::CaptureSink log;
  RunRecorder rec;
  rec.setFreeRoomProbe(fakeRoom);
  // The 1000 matches the preference bytes given to someStart below. Starting 1 MiB above the
  // reserve lets the first 10,000 frames be recorded before the room drops to one byte under it.
  const uint64_t reserve = RunRecorder::storeReserve(1000);
  gRoom = reserve + (uint64_t{1} << 20);
  ASSERT_TRUE(rec.open(dir.path, "20270101-000000", someStart(1000)));
  for (int i = 0; i < 10'000; ++i) rec.frame(1.0f / 60);
  EXPECT_TRUE(rec.recording());
  gRoom = reserve - 1;  // another program filled the disk
  // The calls go on long after the room is gone, so a message written on each refused call would
  // push the count below past 1.
  for (int i = 0; i < 10'000; ++i) {
    rec.finger(1, frontend::PointerKind::Move, {1, 2});
    rec.frame(1.0f / 60);
  }
  EXPECT_FALSE(rec.recording());
  EXPECT_EQ(log.count("stopped recording"), 1u);
  EXPECT_TRUE(log.contains("the progress store comes first"));
  EXPECT_TRUE(readsBack(rec.path()));
}

TEST(RunRecorder, DoesNotStartOnADiskWithoutRoomForTheStore) {
  Folder dir;
  eng::log::CaptureSink log;
  RunRecorder rec;
  rec.setFreeRoomProbe(fakeRoom);
  gRoom = 64 << 10;  // a 64 KiB disk
  EXPECT_FALSE(rec.open(dir.path, "20270101-000000", someStart()));
  EXPECT_EQ(log.count("not recording this run"), 1u);
  // is_empty throws on a missing path, so this also needs open to have made the folder before it
  // refused.
  EXPECT_TRUE(fs::is_empty(dir.path / RunRecorder::kFolder));
}

TEST(RunRecorder, ARecordingStopsAtItsCapAndStillReads) {
  Folder dir;
  eng::log::CaptureSink log;
  RunRecorder rec;
  rec.setFreeRoomProbe(fakeRoom);
  // With unlimited room only the recording's own cap can stop it. The extra ten turns in the
  // loop's bound end the test even if the cap fails.
  gRoom = UINT64_MAX;
  ASSERT_TRUE(rec.open(dir.path, "20270101-000000", someStart()));
  const fs::path file = rec.path();
  for (uint64_t i = 0; rec.recording() && i < RunRecorder::kMaxLines + 10; ++i)
    rec.finger(123456, frontend::PointerKind::Move, {1234.56789f, 2345.67891f});
  EXPECT_FALSE(rec.recording());
  EXPECT_EQ(log.count("stopped recording"), 1u);
  EXPECT_LE(fs::file_size(file), RunRecorder::kMaxBytes);
  EXPECT_TRUE(readsBack(file));
}

// Oldest first, until both the count and the total size fit.
TEST(RunRecorder, PruningKeepsTheFolderUnderItsTotal) {
  Folder dir;
  const uint64_t sizes[] = {5000, 3000, 1000, 1000, 500};
  for (int i = 0; i < 5; ++i) std::ofstream(dir.path / ("run-2027010" + std::to_string(i) + ".replay")) << std::string(sizes[i], 'x');
  // The sizes add up to 10,500. Dropping 5000 leaves 5500 and dropping 3000 leaves 2500, which
  // fits in 2600, so three files stay. The count limit of 20 plays no part with five files.
  frontend::pruneRecordings(dir.path, 20, 2600);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"run-20270102.replay", "run-20270103.replay", "run-20270104.replay"}));
}

}  // namespace
