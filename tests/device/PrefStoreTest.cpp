// Preference store: typed values, defaults, persistence across restarts, damaged files kept
// aside, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <set>

#include "device/TempFolder.h"
#include "platform/device/PrefFile.h"
#include "platform/device/PrefFlush.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/World.h"
#include "platform/engine/Log.h"

namespace {

using devtest::TempFolder;
using eng::PrefStore;
namespace fs = std::filesystem;

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  return found;
}

size_t errorCount(const eng::log::CaptureSink& sink) {
  size_t n = 0;
  for (const auto& line : sink.lines()) n += line.level == eng::log::Level::Error;
  return n;
}

// Keys and strings chosen to break a naive line/tab format.
const std::vector<std::string>& awkwardTexts() {
  static const std::vector<std::string> texts = {
      "", "CURSOR", "USERSTARDATA0", "tab\tinside", "new\nline", "cr\r\nlf", "back\\slash", "\\n",
      std::string("nul\0mid", 7), "\x01\x7f", "caf\xc3\xa9 \xf0\x9f\x99\x82", "end\t0\t00000000",
      "lumenshot-prefs 1", "i\tk\t5", std::string(2000, 'k'),
  };
  return texts;
}

TEST(PrefStore, EveryTypeRoundTripsThroughARestart) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  const int32_t ints[] = {0, 1, -1, INT32_MIN, INT32_MAX, 30};
  {
    PrefStore store(file);
    int i = 0;
    for (const std::string& text : awkwardTexts()) {
      store.setString("s:" + text, text);
      store.setInt("i:" + text, ints[i++ % 6]);
      store.setBool("b:" + text, i % 2 == 0);
    }
    EXPECT_TRUE(store.flush());
  }
  PrefStore again(file);
  int i = 0;
  for (const std::string& text : awkwardTexts()) {
    SCOPED_TRACE(eng::prefs::escape(text));
    EXPECT_EQ(again.getString("s:" + text, "?"), text);
    EXPECT_EQ(again.getInt("i:" + text, 12345), ints[i++ % 6]);
    EXPECT_EQ(again.getBool("b:" + text, i % 2 != 0), i % 2 == 0);
  }
}

TEST(PrefStore, AbsentOrOtherTypeKeysGiveTheDefault) {
  TempFolder dir;
  PrefStore store(dir / "prefs.txt");
  EXPECT_FALSE(store.hasKey("COIN"));
  EXPECT_EQ(store.getInt("COIN"), 0);
  EXPECT_EQ(store.getInt("COIN", 7), 7);
  EXPECT_EQ(store.getString("USERSTARDATA0"), "");
  EXPECT_EQ(store.getString("PREF_LAST_ACCESS_DATE", "new"), "new");
  EXPECT_FALSE(store.getBool("SOUND"));
  EXPECT_TRUE(store.getBool("SOUND", true));

  store.setInt("COIN", 0);
  EXPECT_TRUE(store.hasKey("COIN"));  // a stored zero is still a key
  EXPECT_EQ(store.getString("COIN", "d"), "d");
  EXPECT_TRUE(store.getBool("COIN", true));
  store.setBool("HAPTIC", true);
  EXPECT_EQ(store.getInt("HAPTIC", -4), -4);
  store.setString("COIN", "30");  // a set replaces the type too
  EXPECT_EQ(store.getInt("COIN", -1), -1);
  EXPECT_EQ(store.getString("COIN"), "30");
}

TEST(PrefStore, SetsAreVisibleAtOnceAndReachDiskOnlyOnFlush) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  PrefStore store(file);
  EXPECT_FALSE(store.pending());
  store.setInt("CURSOR", 4);
  EXPECT_EQ(store.getInt("CURSOR"), 4);
  EXPECT_TRUE(store.pending());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(PrefStore(file).getInt("CURSOR", -1), -1);

  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.pending());
  EXPECT_EQ(PrefStore(file).getInt("CURSOR", -1), 4);

  store.setInt("CURSOR", 4);  // unchanged value: nothing to write
  EXPECT_FALSE(store.pending());
  store.setInt("CURSOR", 5);
  EXPECT_EQ(PrefStore(file).getInt("CURSOR", -1), 4);
  EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp"));
}

TEST(PrefStore, DestructorCommitsPendingChanges) {
  TempFolder dir;
  { PrefStore(dir / "prefs.txt").setBool("ISFIRSTLAUNCH", false); }
  PrefStore again(dir / "prefs.txt");
  EXPECT_TRUE(again.hasKey("ISFIRSTLAUNCH"));
  EXPECT_FALSE(again.getBool("ISFIRSTLAUNCH", true));
}

TEST(PrefStore, DeletionsPersist) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  {
    PrefStore store(file);
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setString("c", "x");
  }
  {
    PrefStore store(file);
    store.deleteKey("a");
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasKey("a"));
  }
  {
    PrefStore store(file);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("b"), 2);
    store.deleteAll();
  }
  PrefStore store(file);
  EXPECT_FALSE(store.hasKey("b"));
  EXPECT_FALSE(store.hasKey("c"));
}

TEST(PrefStore, CreatesPrivateFolderAndFile) {
  TempFolder dir;
  const fs::path file = dir / "share" / "lumenshot" / "prefs.txt";
  PrefStore store(file);
  store.setInt("COIN", 10);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(devtest::modeOf(file), 0600u);
  EXPECT_EQ(devtest::modeOf(dir / "share"), 0700u);
  EXPECT_EQ(devtest::modeOf(file.parent_path()), 0700u);
}

// --- damaged files -------------------------------------------------------------------------

std::string validFile() {
  eng::prefs::Map m{{"CURSOR", int32_t{12}}, {"COIN", int32_t{120}}, {"SOUND", false},
                    {"USERSTARDATA0", std::string("AAEAAAD/////AQAAAAAAAAAMAgAAAE")}};
  return eng::prefs::encode(m);
}

// Body plus a trailer with a correct checksum, for damage that the checksum cannot see.
std::string sealed(const std::string& body, size_t count) {
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", eng::prefs::crc32(body));
  return body + "end\t" + std::to_string(count) + "\t" + crc + "\n";
}

std::string flippedByte(std::string s) {
  s[s.find("120")] = '9';
  return s;
}

struct Damage {
  const char* name;
  std::string bytes;
  const char* reason;
};

TEST(PrefStore, DamagedFileIsKeptAsideLoggedAndReplacedByDefaults) {
  const std::string good = validFile();
  const std::string h = "lumenshot-prefs 1\n";
  const Damage cases[] = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\x01 not a store at all", 29), "not a preference file"},
      {"empty file", "", "not a preference file"},
      {"cut in half", good.substr(0, good.size() / 2), "truncated"},
      {"cut before last line end", good.substr(0, good.size() - 1), "truncated"},
      {"trailer lost", good.substr(0, good.find("end\t")), "no trailer"},
      {"one byte changed", flippedByte(good), "checksum mismatch"},
      {"newer version", "lumenshot-prefs 2\n" + good.substr(h.size()), "unsupported version"},
      {"bytes after trailer", good + "i\tx\t1\n", "no trailer"},
      {"entry dropped, count kept", sealed(h + "i\tCOIN\t120\n", 2), "entry count mismatch"},
      {"duplicate key", sealed(h + "i\tCOIN\t1\ni\tCOIN\t2\n", 2), "duplicate key"},
      {"int out of range", sealed(h + "i\tCOIN\t2147483648\n", 1), "malformed value"},
      {"unknown type", sealed(h + "f\tCOIN\t1.5\n", 1), "malformed value"},
      {"bool not 0/1", sealed(h + "b\tSOUND\ttrue\n", 1), "malformed value"},
      {"bad escape", sealed(h + "s\tk\tbad\\q\n", 1), "malformed value"},
      {"missing field", sealed(h + "i\tCOIN\n", 1), "malformed entry line"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir / "prefs.txt";
    devtest::writeAll(file, c.bytes);

    eng::log::CaptureSink sink;
    PrefStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.hasKey("COIN"));
    EXPECT_EQ(store.getInt("CURSOR"), 0);
    EXPECT_TRUE(store.getBool("SOUND", true));

    auto kept = filesStartingWith(dir.path(), "prefs.txt.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(devtest::readAll(kept[0]), c.bytes);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(errorCount(sink), 1u);
    const std::string line = sink.lines().back().text;
    EXPECT_NE(line.find(kept[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;

    store.setInt("COIN", 5);  // the store carries on as a fresh one
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(PrefStore(file).getInt("COIN"), 5);
  }
}

TEST(PrefStore, RepeatedDamageKeepsEveryCopy) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  eng::log::CaptureSink sink;
  for (int i = 0; i < 3; ++i) {
    devtest::writeAll(file, "junk " + std::to_string(i));
    PrefStore store(file);
  }
  auto kept = filesStartingWith(dir.path(), "prefs.txt.corrupt-");
  ASSERT_EQ(kept.size(), 3u);
  std::set<std::string> contents;
  for (const auto& k : kept) contents.insert(devtest::readAll(k));
  EXPECT_EQ(contents, (std::set<std::string>{"junk 0", "junk 1", "junk 2"}));
}

// --- file system failures ------------------------------------------------------------------

TEST(PrefStore, UnwritableFolderKeepsValuesInMemoryAndRetries) {
  TempFolder dir;
  const fs::path blocker = dir / "data";
  devtest::writeAll(blocker, "a file where the folder should be");
  const fs::path file = blocker / "prefs.txt";

  eng::log::CaptureSink sink;
  PrefStore store(file);
  store.setInt("COIN", 40);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.getInt("COIN"), 40);
  EXPECT_TRUE(store.pending());
  EXPECT_EQ(errorCount(sink), 1u);
  EXPECT_TRUE(sink.contains(file.string()));

  store.setInt("COIN", 50);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(errorCount(sink), 1u);  // once per failing streak, not once per frame

  fs::remove(blocker);
  EXPECT_TRUE(store.flush());
  EXPECT_TRUE(sink.contains("saved"));
  EXPECT_EQ(PrefStore(file).getInt("COIN"), 50);
}

TEST(PrefStore, UnreadableFileIsLeftAloneAndStoreRunsInMemory) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  fs::create_directory(file);  // reading a folder fails even for root
  devtest::writeAll(file / "keep.me", "x");

  eng::log::CaptureSink sink;
  {
    PrefStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(errorCount(sink), 1u);
    store.setInt("COIN", 1);
    EXPECT_EQ(store.getInt("COIN"), 1);
    EXPECT_FALSE(store.flush());
  }
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(devtest::readAll(file / "keep.me"), "x");
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.txt.corrupt-").empty());
}

// Tools and tests ask for this on purpose; a front-end that finds no data folder says so itself.
TEST(PrefStore, NoFilePathMeansMemoryOnly) {
  eng::log::CaptureSink sink;
  PrefStore store{fs::path()};
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(errorCount(sink), 0u);
  EXPECT_TRUE(sink.contains("in memory only"));
  store.setString("PREF_IDCU", "0123");
  EXPECT_EQ(store.getString("PREF_IDCU"), "0123");
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(fs::exists(".tmp"));
}

}  // namespace

namespace {

// The engine commits the store at the end of a frame that changed it, and only then.
TEST(PrefFlushSystem, CommitsAtEndOfChangedFrames) {
  TempFolder dir;
  const auto file = dir.path() / "prefs.txt";
  eng::PrefStore store(file);
  eng::World world;
  world.AddSystem(std::make_unique<eng::PrefFlush>(store));
  world.tick(0.01f);
  EXPECT_FALSE(std::filesystem::exists(file));
  store.setInt("CURSOR", 4);
  EXPECT_TRUE(store.pending());
  world.tick(0.01f);
  EXPECT_FALSE(store.pending());
  eng::PrefStore reread(file);
  EXPECT_EQ(reread.getInt("CURSOR"), 4);
}

}  // namespace
