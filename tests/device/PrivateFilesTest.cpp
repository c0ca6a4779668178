// Files the game keeps in its data folder are the player's alone: created 0600 in 0700 folders
// whatever the umask, and never written through a link or a FIFO planted in their place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/TempFolder.h"
#include "platform/device/AppEventsLocal.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataDir.h"
#include "platform/device/DeviceFactsDesktop.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using devtest::TempFolder;

// A permissive umask for the test's length, so only the code's own modes count.
struct OpenUmask {
  OpenUmask() : saved(::umask(0)) {}
  ~OpenUmask() { ::umask(saved); }
  mode_t saved;
};

TEST(PrivateFiles, EverythingWrittenIsPrivateWhateverTheUmask) {
  OpenUmask open;
  TempFolder dir;
  const fs::path data = dir / "share" / "lumenshot";
  std::string why;
  ASSERT_TRUE(eng::fs::makeDirs(data, 0700, why)) << why;
  ASSERT_TRUE(eng::writeTextFile(data, "device-id", "0123\n"));
  ASSERT_TRUE(eng::writeTextFile(data, "Saves/stage3.json", "{}"));
  {
    eng::PrefStore prefs(data / "prefs.dat");
    prefs.setInt("COIN", 10);
    ASSERT_TRUE(prefs.flush());
    prefs.setInt("COIN", 20);
    ASSERT_TRUE(prefs.flush());
  }
  eng::AppEventsLocal events({data / "events.log"});
  events.activateApp();

  EXPECT_EQ(devtest::modeOf(dir / "share"), 0700u);
  size_t seen = 0;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    ++seen;
    EXPECT_EQ(devtest::modeOf(e.path()), e.is_directory() ? 0700u : 0600u) << e.path();
  }
  EXPECT_EQ(seen, 6u);  // device-id, Saves, its stage, prefs.dat and .prev, events.log
  EXPECT_EQ(devtest::modeOf(data), 0700u);
}

TEST(PrivateFiles, AnOlderOpenDeviceIdIsMadePrivateWhenRead) {
  TempFolder dir;
  devtest::writeAll(dir / "device-id", "0123456789abcdef0123456789abcdef\n");
  fs::permissions(dir / "device-id", fs::perms(0644));
  eng::DesktopDeviceFacts facts({dir.path(), "app", {}});
  EXPECT_EQ(facts.deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(devtest::modeOf(dir / "device-id"), 0600u);
}

TEST(PrivateFiles, AnOlderOpenLogIsMadePrivateOnTheNextLine) {
  TempFolder dir;
  const fs::path log = dir / "events.log";
  devtest::writeAll(log, "{\"type\":\"activateApp\"}\n");
  fs::permissions(log, fs::perms(0644));
  std::string why;
  ASSERT_TRUE(eng::fs::appendFile(log, "x\n", 0600, why)) << why;
  EXPECT_EQ(devtest::modeOf(log), 0600u);
  EXPECT_EQ(devtest::readAll(log), "{\"type\":\"activateApp\"}\nx\n");
}

// A link planted as events.log, or as a file's temp name, leaves its target untouched.
TEST(PrivateFiles, PlantedLinksAndFifosAreNeverWrittenThrough) {
  TempFolder dir;
  const fs::path outside = dir / "outside.txt";
  devtest::writeAll(outside, "someone else's file\n");
  const fs::path data = dir / "data";
  fs::create_directory(data);

  fs::create_symlink(outside, data / "events.log");
  {
    eng::log::CaptureSink sink;
    eng::AppEventsLocal events({data / "events.log"});
    events.activateApp();
    events.activateApp();
    EXPECT_EQ(sink.count("symbolic link"), 1u);  // once, not once per event
  }
  fs::create_symlink(outside, data / "device-id.tmp");
  EXPECT_TRUE(eng::writeTextFile(data, "device-id", "0123\n"));
  EXPECT_EQ(devtest::readAll(data / "device-id"), "0123\n");
  EXPECT_EQ(devtest::readAll(outside), "someone else's file\n");
  EXPECT_FALSE(fs::is_symlink(data / "device-id"));

  ASSERT_EQ(::mkfifo((data / "fifo.log").c_str(), 0600), 0);
  std::string why;
  EXPECT_FALSE(eng::fs::appendFile(data / "fifo.log", "x\n", 0600, why));  // returns, does not block
  EXPECT_NE(why.find("fifo.log"), std::string::npos) << why;
}

}  // namespace
