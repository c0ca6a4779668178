// Preference store: typed values, defaults, persistence across restarts, damaged files kept
// aside, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <set>
#include <type_traits>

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

// Passing 0 as the start to rfind allows a match at the first character only, which makes it a
// prefix test. "prefs.txt" therefore also catches prefs.txt.prev and the set-aside copies, while
// "prefs.txt.corrupt-" does not match "prefs.txt.prev.corrupt-". Directory order is unspecified,
// so callers must not rely on the order of the result.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  return found;
}

// Counts lines at Error level only. The tests that expect zero errors may still expect other log
// lines.
size_t errorCount(const eng::log::CaptureSink& sink) {
  size_t n = 0;
  for (const auto& line : sink.lines()) n += line.level == eng::log::Level::Error;
  return n;
}

// Keys and strings chosen to break a naive line/tab format.
const std::vector<std::string>& awkwardTexts() {
  // Several entries imitate the format's own header, trailer and entry lines. The string with an
  // embedded nul needs its explicit length of 7, or it would end at "nul".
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
  // There are fewer integers than texts, so the index wraps with % 6. Both int32_t extremes are in
  // the cycle.
  const int32_t ints[] = {0, 1, -1, INT32_MIN, INT32_MAX, 30};
  {
    PrefStore store(file);
    int i = 0;
    for (const std::string& text : awkwardTexts()) {
      store.setString("s:" + text, text);
      // i++ runs here, so the setBool below already sees the next index: the first text gets int 0
      // and, with i now 1, bool false. The reading loop must advance i at the same point or its
      // expectations shift.
      store.setInt("i:" + text, ints[i++ % 6]);
      store.setBool("b:" + text, i % 2 == 0);
    }
    EXPECT_TRUE(store.flush());
  }
  PrefStore again(file);
  int i = 0;
  for (const std::string& text : awkwardTexts()) {
    SCOPED_TRACE(eng::prefs::escape(text));
    // The defaults in this loop can't be mistaken for stored values: "?" is not among the texts,
    // 12345 is not among the ints, and the bool default is the opposite of the expected value. A
    // lost key therefore fails the check.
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
  // No conversion takes place between types. A stored 0 read as a bool would give false if it were
  // converted, so the default of true on the next line tells the two apart.
  EXPECT_EQ(store.getString("COIN", "d"), "d");
  EXPECT_TRUE(store.getBool("COIN", true));
  store.setBool("HAPTIC", true);
  EXPECT_EQ(store.getInt("HAPTIC", -4), -4);
  store.setString("COIN", "30");  // a set replaces the type too
  // The text "30" is not parsed as a number, and the integer stored earlier under this key is
  // gone.
  EXPECT_EQ(store.getInt("COIN", -1), -1);
  EXPECT_EQ(store.getString("COIN"), "30");
}

TEST(PrefStore, SetsAreVisibleAtOnceAndReachDiskOnlyOnFlush) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  // Declared after dir, so it is destroyed first and its final commit runs while the folder object
  // is still alive.
  PrefStore store(file);
  EXPECT_FALSE(store.pending());
  store.setInt("CURSOR", 4);
  EXPECT_EQ(store.getInt("CURSOR"), 4);
  EXPECT_TRUE(store.pending());
  EXPECT_FALSE(fs::exists(file));
  // A second store on the same path sees only what is on disk, so getting the default back shows
  // that the set has stayed in the first store's memory.
  EXPECT_EQ(PrefStore(file).getInt("CURSOR", -1), -1);

  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.pending());
  EXPECT_EQ(PrefStore(file).getInt("CURSOR", -1), 4);

  store.setInt("CURSOR", 4);  // unchanged value: nothing to write
  EXPECT_FALSE(store.pending());
  store.setInt("CURSOR", 5);
  // The value 5 is still pending, so a fresh reader finds the 4 from the last flush.
  EXPECT_EQ(PrefStore(file).getInt("CURSOR", -1), 4);
  EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp"));
}

TEST(PrefStore, DestructorCommitsPendingChanges) {
  TempFolder dir;
  { PrefStore(dir / "prefs.txt").setBool("ISFIRSTLAUNCH", false); }
  // The temporary store above dies at the end of its own statement. Nobody called flush, so its
  // destructor is the only way the value can have reached the file.
  PrefStore again(dir / "prefs.txt");
  EXPECT_TRUE(again.hasKey("ISFIRSTLAUNCH"));
  // The default is the opposite of the stored false, so a lost key would show up here as true.
  EXPECT_FALSE(again.getBool("ISFIRSTLAUNCH", true));
}

TEST(PrefStore, DeletionsPersist) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  {
    // None of these blocks calls flush. Each one relies on the closing brace to commit before the
    // next store opens the file.
    PrefStore store(file);
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setString("c", "x");
  }
  {
    PrefStore store(file);
    store.deleteKey("a");
    // Deleting an absent key must not disturb the others; b is checked after the restart.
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
  // Neither folder level exists yet. Opening the store on such a path is no error, and by the time
  // flush succeeds both levels must have been made with mode 0700.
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
  // The encoded lines come out in key order, so COIN is the first entry. The cases that cut the
  // file in half or near its end depend on this, because the COIN line must lie wholly before the
  // cut to be salvaged.
  eng::prefs::Map m{{"CURSOR", int32_t{12}}, {"COIN", int32_t{120}}, {"SOUND", false},
                    {"USERSTARDATA0", std::string("AAEAAAD/////AQAAAAAAAAAMAgAAAE")}};
  return eng::prefs::encode(m);
}

// Body plus a trailer with a correct checksum, for damage that the checksum cannot see.
std::string sealed(const std::string& body, size_t count) {
  // The sum covers the header and the entry lines but not the trailer itself. The count is
  // whatever the caller passes, so a body of one entry sealed with 2 has a matching checksum and a
  // wrong count.
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", eng::prefs::crc32(body));
  return body + "end\t" + std::to_string(count) + "\t" + crc + "\n";
}

std::string flippedByte(std::string s) {
  // Turns the first "120" into "920", which is still a well-formed integer, so only the checksums
  // can tell that it changed. The input must contain "120", since the result of find is used as an
  // index unchecked.
  s[s.find("120")] = '9';
  return s;
}

struct Damage {
  const char* name;
  std::string bytes;
  const char* reason;
  // The same -1 is the default passed to getInt in the test, so a case that leaves this field out
  // expects COIN to be absent.
  int32_t coin = -1;  // what survives of COIN (120) through its own line check; -1: nothing
};

// With no earlier generation to fall back on: the file is kept aside byte for byte, one error
// line names it and the reason, and the store carries on with what could be trusted.
TEST(PrefStore, DamagedFileIsKeptAsideAndLogged) {
  const std::string good = validFile();
  const std::string h = "lumenshot-prefs 1\n";
  // Bodies built on h use the first format, whose lines carry no check of their own, so nothing is
  // salvaged from them even where the COIN line reads well. The newer version case swaps only the
  // header, and both headers have the same length, so its entry lines keep valid checks and 120
  // survives.
  const Damage cases[] = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\x01 not a store at all", 29), "not a preference file"},
      {"empty file", "", "not a preference file"},
      {"cut in half", good.substr(0, good.size() / 2), "truncated", 120},
      {"cut before last line end", good.substr(0, good.size() - 1), "truncated", 120},
      {"trailer lost", good.substr(0, good.find("end\t")), "no trailer", 120},
      {"one byte changed", flippedByte(good), "checksum mismatch"},
      {"newer version", "lumenshot-prefs 3\n" + good.substr(h.size()), "unsupported version", 120},
      {"bytes after trailer", good + "i\tx\t1\n", "no trailer", 120},
      {"entry dropped, count kept", sealed(h + "i\tCOIN\t120\n", 2), "entry count mismatch"},
      {"duplicate key", sealed(h + "i\tCOIN\t1\ni\tCOIN\t2\n", 2), "duplicate key"},
      {"int out of range", sealed(h + "i\tCOIN\t2147483648\n", 1), "malformed value"},
      {"unknown type", sealed(h + "f\tCOIN\t1.5\n", 1), "malformed value"},
      {"bool not 0/1", sealed(h + "b\tSOUND\ttrue\n", 1), "malformed value"},
      {"bad escape", sealed(h + "s\tk\tbad\\q\n", 1), "malformed value"},
      {"missing field", sealed(h + "i\tCOIN\n", 1), "malformed entry line"},
      {"line check wrong", sealed("lumenshot-prefs 2\ni\tCOIN\t120\t00000000\n", 1), "entry line check mismatch"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the count of set-aside files below belongs to this case
    // alone.
    TempFolder dir;
    const fs::path file = dir / "prefs.txt";
    devtest::writeAll(file, c.bytes);

    // Must exist before the store, because loading and its error line happen in the constructor.
    eng::log::CaptureSink sink;
    PrefStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("COIN", -1), c.coin);

    auto kept = filesStartingWith(dir.path(), "prefs.txt.corrupt-");
    // ASSERT rather than EXPECT, since kept[0] is used right after.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(devtest::readAll(kept[0]), c.bytes);
    // The damaged file was moved, not copied, which leaves the path free for the next commit.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(errorCount(sink), 1u);
    const std::string line = sink.lines().back().text;
    EXPECT_NE(line.find(kept[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;

    store.setInt("COIN", 5);  // the store carries on
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(PrefStore(file).getInt("COIN"), 5);
  }
}

TEST(PrefStore, RepeatedDamageKeepsEveryCopy) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  eng::log::CaptureSink sink;
  for (int i = 0; i < 3; ++i) {
    // Each round writes different text, so a copy that replaced an earlier one would be noticed.
    devtest::writeAll(file, "junk " + std::to_string(i));
    PrefStore store(file);
  }
  auto kept = filesStartingWith(dir.path(), "prefs.txt.corrupt-");
  ASSERT_EQ(kept.size(), 3u);
  // A set makes the comparison independent of directory order.
  std::set<std::string> contents;
  for (const auto& k : kept) contents.insert(devtest::readAll(k));
  EXPECT_EQ(contents, (std::set<std::string>{"junk 0", "junk 1", "junk 2"}));
}

// --- generations ---------------------------------------------------------------------------

// A damaged previous save beside a good current one is said once, then replaced by the next
// commit; the current file is never touched for it.
TEST(PrefStore, ADamagedPreviousSaveIsLoggedOnce) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  {
    PrefStore s(file);
    s.setInt("COIN", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("COIN", 2);
    ASSERT_TRUE(s.flush());
  }
  const std::string current = devtest::readAll(file);
  devtest::writeAll(dir / "prefs.txt.prev", "lumenshot-prefs 2\ni\tCO");
  {
    eng::log::CaptureSink sink;
    PrefStore s(file);
    EXPECT_EQ(s.getInt("COIN"), 2);
    ASSERT_EQ(sink.count("prefs.txt.prev is damaged"), 1u);
    EXPECT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(devtest::readAll(file), current);
    s.setInt("COIN", 3);
    ASSERT_TRUE(s.flush());
  }
  eng::log::CaptureSink sink;
  PrefStore s(file);
  EXPECT_TRUE(sink.lines().empty());
  EXPECT_EQ(PrefStore(dir / "prefs.txt.prev").getInt("COIN"), 2);
}

// Two commits of a small store: a first start's progress, then one stage further.
struct TwoGenerations {
  TwoGenerations() {
    {
      PrefStore store(file);
      store.setInt("CURSOR", 3);
      store.setInt("COIN", 90);
      store.setBool("SOUND", false);
      store.setBool("ISFIRSTLAUNCH", false);
      store.setString("USERSTARDATA0", "AAEAAAD/////AQAAAAAAAAAMAgAAAE");
      store.setString("retentionStamp", "-8585045812854775808");
      store.setString("PREF_IDCU", "0123456789abcdef0123456789abcdef");
      EXPECT_TRUE(store.flush());
      // Has to be read between the two flushes, because the second one moves these bytes to
      // prefs.txt.prev.
      first = devtest::readAll(file);
      store.setInt("CURSOR", 4);
      store.setInt("COIN", 120);
      EXPECT_TRUE(store.flush());
    }
    // Read after the store is gone. Nothing was pending then, so its destructor must not have made
    // a third commit; the check that prevFile still equals first would fail if it had.
    current = devtest::readAll(file);
    EXPECT_EQ(devtest::readAll(prevFile), first);
    std::string why;
    EXPECT_TRUE(eng::prefs::decode(first, firstValues, why)) << why;
  }
  // Puts both files back as they were, with `damaged` in place of the current one.
  void restore(const std::string& damaged) {
    // The prefix also covers .prev and the .corrupt- copies, so one round leaves nothing for the
    // next to count. The names are collected before the first removal, so the folder is not
    // changed while it is being listed.
    for (const auto& e : filesStartingWith(dir.path(), "prefs.txt")) fs::remove(e);
    devtest::writeAll(file, damaged);
    devtest::writeAll(prevFile, first);
  }

  // Members are initialised in declaration order and the two paths below are built from dir, so it
  // has to stay ahead of them.
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  const fs::path prevFile = dir / "prefs.txt.prev";
  std::string first, current;
  eng::prefs::Map firstValues;
};

// Every value of `want` reads back from the store unchanged.
testing::AssertionResult holds(const PrefStore& store, const eng::prefs::Map& want) {
  // Only the keys in `want` are looked up; extra keys in the store go unnoticed.
  for (const auto& [key, value] : want) {
    bool same = std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Each default is chosen so that it can't equal the wanted value: ~v differs from v for
          // every integer (3 gives -4) and can't overflow as -v would for INT32_MIN, !v is the
          // other bool, and v + "?" is longer. A key held under another type therefore fails as
          // well.
          if constexpr (std::is_same_v<T, int32_t>) return store.hasKey(key) && store.getInt(key, ~v) == v;
          else if constexpr (std::is_same_v<T, bool>) return store.hasKey(key) && store.getBool(key, !v) == v;
          else return store.hasKey(key) && store.getString(key, v + "?") == v;
        },
        value);
    if (!same) return testing::AssertionFailure() << "key " << key << " lost or changed";
  }
  return testing::AssertionSuccess();
}

TEST(PrefStore, EachCommitKeepsTheGenerationBeforeIt) {
  TwoGenerations g;
  EXPECT_EQ(devtest::modeOf(g.prevFile), 0600u);
  PrefStore store(g.file);
  EXPECT_EQ(store.previousPath(), g.prevFile);
  store.setInt("COIN", 150);
  ASSERT_TRUE(store.flush());
  // The third commit pushes the second into prefs.txt.prev byte for byte, and the first generation
  // is no longer there.
  EXPECT_EQ(devtest::readAll(g.prevFile), g.current);
  EXPECT_EQ(store.getInt("COIN"), 150);
}

// One flipped byte anywhere, a cut at any length (0 is the empty file): the store comes back
// with the previous generation, whole; the damaged file stays aside; one error line says so.
TEST(PrefStore, AnyDamageToTheFileRecoversThePreviousGeneration) {
  TwoGenerations g;
  std::vector<std::pair<std::string, std::string>> damage;
  // No mask is zero, so each flip really changes its byte: 'l' (0x6c) becomes 0x6d, 0xec or 0x93.
  // With the cuts added below, a file of N bytes gives 4N cases.
  for (size_t i = 0; i < g.current.size(); ++i)
    for (unsigned char mask : {0x01, 0x80, 0xff}) {
      std::string bytes = g.current;
      bytes[i] = static_cast<char>(bytes[i] ^ mask);
      damage.emplace_back("byte " + std::to_string(i) + " ^ " + std::to_string(mask), bytes);
    }
  // Stops one short of the full size, so the longest cut loses just the final line end.
  for (size_t n = 0; n < g.current.size(); ++n) damage.emplace_back("cut at " + std::to_string(n), g.current.substr(0, n));

  for (const auto& [name, bytes] : damage) {
    SCOPED_TRACE(name);
    g.restore(bytes);
    eng::log::CaptureSink sink;
    {
      PrefStore store(g.file);
      ASSERT_TRUE(holds(store, g.firstValues));
      // The current file held 4, so 3 can only come from the previous generation.
      EXPECT_EQ(store.getInt("CURSOR"), 3);
    }
    auto kept = filesStartingWith(g.dir.path(), "prefs.txt.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(devtest::readAll(kept[0]), bytes);
    ASSERT_EQ(errorCount(sink), 1u);
    EXPECT_TRUE(sink.contains("carried on from the previous save"));
    EXPECT_TRUE(sink.contains(kept[0].string()));
    // The recovered generation was committed on the way out and loads cleanly now.
    eng::log::CaptureSink quiet;
    // Uses a sink of its own, because the first one already holds the recovery line. A clean load
    // must log nothing at all, not merely no error.
    EXPECT_TRUE(holds(PrefStore(g.file), g.firstValues));
    EXPECT_TRUE(quiet.lines().empty());
  }
}

TEST(PrefStore, MissingFileBesideAGoodPreviousGenerationResumesFromIt) {
  TwoGenerations g;
  fs::remove(g.file);
  eng::log::CaptureSink sink;
  PrefStore store(g.file);
  EXPECT_TRUE(holds(store, g.firstValues));
  // An absent file with a good previous generation is reported, but not as an error; there is
  // nothing to set aside.
  EXPECT_EQ(errorCount(sink), 0u);
  EXPECT_TRUE(sink.contains("is missing; carried on from the previous save"));
}

// Both generations damaged: every line that still passes its own check is kept, the damaged
// file's own first, and both files stay aside.
TEST(PrefStore, BothGenerationsDamagedKeepEveryLineThatStillChecksOut) {
  TwoGenerations g;
  std::string current = g.current, first = g.first;
  // "i\tCOIN\t" is 7 characters long, so this hits the first digit and 120 becomes 920 while the
  // line's check stays as it was. The next line does the same past the 9 characters of
  // "i\tCURSOR\t", making 3 into 8.
  current[current.find("i\tCOIN\t120") + 7] = '9';  // the current COIN line fails its check
  first[first.find("i\tCURSOR\t3") + 9] = '8';      // and the previous CURSOR line
  g.restore(current);
  // Has to follow restore, which puts the undamaged first generation back in this place.
  devtest::writeAll(g.prevFile, first);

  eng::log::CaptureSink sink;
  PrefStore store(g.file);
  EXPECT_EQ(store.getInt("CURSOR"), 4);  // from the damaged current file
  EXPECT_EQ(store.getInt("COIN"), 90);   // only the previous file's line survived
  eng::prefs::Map rest = g.firstValues;
  // CURSOR and COIN were checked above against mixed sources; the remaining five values are the
  // same in both generations.
  rest.erase("CURSOR");
  rest.erase("COIN");
  EXPECT_TRUE(holds(store, rest));

  ASSERT_EQ(errorCount(sink), 1u);
  // Six lines of the current file pass, all but COIN, and the previous file adds its COIN, which
  // makes 7. Keys already held are not counted a second time.
  EXPECT_TRUE(sink.contains("recovered 7 values that passed their own check"));
  auto keptCurrent = filesStartingWith(g.dir.path(), "prefs.txt.corrupt-");
  auto keptPrev = filesStartingWith(g.dir.path(), "prefs.txt.prev.corrupt-");
  ASSERT_EQ(keptCurrent.size(), 1u);
  ASSERT_EQ(keptPrev.size(), 1u);
  EXPECT_EQ(devtest::readAll(keptCurrent[0]), current);
  EXPECT_EQ(devtest::readAll(keptPrev[0]), first);
  EXPECT_TRUE(sink.contains(keptCurrent[0].string()) && sink.contains(keptPrev[0].string()));
}

TEST(PrefStore, TruncatedFileWithNoPreviousGenerationKeepsTheLinesBeforeTheCut) {
  TwoGenerations g;
  // In key order COIN, CURSOR and ISFIRSTLAUNCH come before PREF_IDCU. The cut falls exactly
  // between two lines, so three whole entries remain and no trailer.
  const std::string cut = g.current.substr(0, g.current.find("s\tPREF_IDCU"));
  g.restore(cut);
  // restore also writes the previous generation, which would otherwise be used instead of the
  // salvaged lines.
  fs::remove(g.prevFile);
  eng::log::CaptureSink sink;
  PrefStore store(g.file);
  EXPECT_EQ(store.getInt("COIN"), 120);
  EXPECT_EQ(store.getInt("CURSOR"), 4);
  EXPECT_FALSE(store.getBool("ISFIRSTLAUNCH", true));
  EXPECT_FALSE(store.hasKey("PREF_IDCU"));
  EXPECT_TRUE(sink.contains("there is no previous save; recovered"));
}

// Stores written before entries carried their own check still load; they are rewritten in the
// new form at the next commit.
TEST(PrefStore, FirstFormatStillLoads) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  devtest::writeAll(file, sealed("lumenshot-prefs 1\ni\tCOIN\t120\nb\tSOUND\t0\n", 2));
  eng::log::CaptureSink sink;
  PrefStore store(file);
  // The older format is not treated as damage, so loading it logs nothing.
  EXPECT_TRUE(sink.lines().empty());
  EXPECT_EQ(store.getInt("COIN"), 120);
  EXPECT_FALSE(store.getBool("SOUND", true));
  store.setInt("COIN", 130);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(devtest::readAll(file).rfind("lumenshot-prefs 2\n", 0), 0u);
  // Opens the previous generation as a store in its own right. It still gives 120, so the commit
  // kept the old file while writing the new form.
  EXPECT_EQ(PrefStore(store.previousPath()).getInt("COIN"), 120);
}

TEST(PrefStore, OversizedFileIsSetAsideUnread) {
  TempFolder dir;
  const fs::path file = dir / "prefs.txt";
  // The comma expression writes the file first and then yields its path. resize_file extends it to
  // one byte over the limit, so the header is valid and size is what the log names.
  fs::resize_file((devtest::writeAll(file, "lumenshot-prefs 2\n"), file), PrefStore::kMaxFileBytes + 1);
  eng::log::CaptureSink sink;
  PrefStore store(file);
  EXPECT_TRUE(sink.contains("larger than"));
  EXPECT_EQ(filesStartingWith(dir.path(), "prefs.txt.corrupt-").size(), 1u);
}

// --- file system failures ------------------------------------------------------------------

TEST(PrefStore, UnwritableFolderKeepsValuesInMemoryAndRetries) {
  TempFolder dir;
  const fs::path blocker = dir / "data";
  // A regular file in the parent's place makes creating the folder fail whatever the user's
  // rights, where a permission bit would not stop root.
  devtest::writeAll(blocker, "a file where the folder should be");
  const fs::path file = blocker / "prefs.txt";

  eng::log::CaptureSink sink;
  PrefStore store(file);
  store.setInt("COIN", 40);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.getInt("COIN"), 40);
  // The failed change stays pending, which is what lets a later flush write it without another
  // set.
  EXPECT_TRUE(store.pending());
  EXPECT_EQ(errorCount(sink), 1u);
  EXPECT_TRUE(sink.contains(file.string()));

  store.setInt("COIN", 50);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(errorCount(sink), 1u);  // once per failing streak, not once per frame

  fs::remove(blocker);
  // No set comes before this call. It makes the folder and writes the latest value, 50.
  EXPECT_TRUE(store.flush());
  EXPECT_TRUE(sink.contains("saved"));
  EXPECT_EQ(PrefStore(file).getInt("COIN"), 50);
}

// A folder, a link or a FIFO in the file's place is set aside like a damaged file (never read
// through, never removed) and the previous save carries on.
TEST(PrefStore, UnreadableFileIsSetAsideAndThePreviousSaveCarriesOn) {
  enum class Kind { Folder, LinkToAFile, Fifo };
  for (Kind kind : {Kind::Folder, Kind::LinkToAFile, Kind::Fifo}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempFolder dir;
    const fs::path file = dir / "prefs.txt";
    {
      PrefStore good(file);
      good.setInt("COIN", 360);
      ASSERT_TRUE(good.flush());
      good.setInt("COIN", 370);
      ASSERT_TRUE(good.flush());  // 360 is now the previous save
    }
    fs::remove(file);
    const fs::path secret = dir / "secret";
    devtest::writeAll(secret, eng::prefs::encode({{"COIN", int32_t{999999}}}));
    if (kind == Kind::Folder) {
      fs::create_directory(file);  // reading a folder fails even for root
      devtest::writeAll(file / "keep.me", "x");
    } else if (kind == Kind::LinkToAFile) {
      fs::create_symlink(secret, file);
    } else {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    eng::log::CaptureSink sink;
    {
      PrefStore store(file);  // a FIFO without a writer must not hold this up
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.getInt("COIN"), 360) << "the link's target is never read";
      EXPECT_EQ(errorCount(sink), 1u);
      store.setInt("COIN", 380);
      EXPECT_TRUE(store.flush());
    }
    const std::vector<fs::path> aside = filesStartingWith(dir.path(), "prefs.txt.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    if (kind == Kind::Folder) {
      EXPECT_EQ(devtest::readAll(aside[0] / "keep.me"), "x");
    }
    EXPECT_EQ(PrefStore(file).getInt("COIN"), 380);
    EXPECT_NE(devtest::readAll(secret).find("999999"), std::string::npos);
  }
}

// Tools and tests ask for this on purpose; a front-end that finds no data folder says so itself.
TEST(PrefStore, NoFilePathMeansMemoryOnly) {
  eng::log::CaptureSink sink;
  // Braces are needed: with parentheses this line would declare a function instead of a store.
  PrefStore store{fs::path()};
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(errorCount(sink), 0u);
  EXPECT_TRUE(sink.contains("in memory only"));
  store.setString("PREF_IDCU", "0123");
  EXPECT_EQ(store.getString("PREF_IDCU"), "0123");
  EXPECT_FALSE(store.flush());
  // An empty path with the temp suffix added would be a file named .tmp in the working directory.
  EXPECT_FALSE(fs::exists(".tmp"));
}

}  // namespace

namespace {

// The engine commits the store at the end of a frame that changed it, and only then.
TEST(PrefFlushSystem, CommitsAtEndOfChangedFrames) {
  TempFolder dir;
  const auto file = dir.path() / "prefs.txt";
  eng::PrefStore store(file);
  // Declared after the store, so the world and the system that was given the store are destroyed
  // first.
  eng::World world;
  world.AddSystem(std::make_unique<eng::PrefFlush>(store));
  world.tick(0.01f);
  EXPECT_FALSE(std::filesystem::exists(file));
  store.setInt("CURSOR", 4);
  EXPECT_TRUE(store.pending());
  world.tick(0.01f);
  EXPECT_FALSE(store.pending());
  // The first store is still alive, so its destructor can't have written the value; the commit
  // came from tick.
  eng::PrefStore reread(file);
  EXPECT_EQ(reread.getInt("CURSOR"), 4);
}

}  // namespace
