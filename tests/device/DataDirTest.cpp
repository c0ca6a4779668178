// Data folder lookup, path rejection and atomic text file writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "device/TempFolder.h"
#include "platform/device/DataDir.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using devtest::TempFolder;

// An explicit flag beats XDG_DATA_HOME, which beats HOME. The flag is taken as given, while the
// environment bases are extended: /x/data becomes /x/data/lumenshot and /h becomes
// /h/.local/share/lumenshot. An XDG value that is empty or relative counts as unset, so HOME
// decides.
TEST(DataDir, ResolvesFlagThenXdgThenHome) {
  struct Case {
    const char* name;
    std::string flag;
    std::map<std::string, std::string> env;
    fs::path expected;
  };
  const Case cases[] = {
      {"flag wins", "/tmp/custom", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/custom"},
      {"xdg", "", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/lumenshot"},
      {"empty xdg", "", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/lumenshot"},
      {"relative xdg is ignored", "", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/lumenshot"},
      {"home only", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/lumenshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Returns null for an unlisted name, as std::getenv does, which keeps "unset" and "set to an
    // empty string" apart.
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(eng::resolveDataDir(c.flag, env), c.expected);
  }
}

TEST(DataDir, WithoutEnvironmentFallsBackToTheUserEntry) {
  fs::path dir = eng::resolveDataDir({}, [](const char*) -> const char* { return nullptr; });
  // The fallback path depends on the machine, so only its shape can be checked.
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir.is_absolute());
  EXPECT_EQ(dir.filename(), "lumenshot");
}

TEST(DataDir, SafePathsStayInsideTheFolder) {
  // Only a component that is exactly ".." is refused, so "..." and "Saves/..x" pass as ordinary
  // names.
  for (const char* ok : {"Saves/stage1.json", "a.json", "./a.json", "a/./b.txt", "a//b.txt", "...", "Saves/..x"})
    EXPECT_TRUE(eng::isSafeRelativePath(ok)) << ok;
  // The path must also end in a file name, which rules out "Saves/", "." and "a/.".
  for (const char* bad : {"", "/etc/passwd", "../x.json", "Saves/../../x", "Saves/..", "..", "Saves/", ".", "a/."})
    EXPECT_FALSE(eng::isSafeRelativePath(bad)) << bad;
}

TEST(WriteTextFile, CreatesMissingFoldersAndReplacesWhole) {
  TempFolder root;
  const fs::path data = root / "data";
  ASSERT_TRUE(eng::writeTextFile(data, "Saves/stage3.json", "{\n  \"stageID\": 3\n}\n"));
  const fs::path file = data / "Saves" / "stage3.json";
  EXPECT_EQ(devtest::readAll(file), "{\n  \"stageID\": 3\n}\n");
  // Folders made along the way are open to their owner only, at both levels.
  EXPECT_EQ(devtest::modeOf(data), 0700u);
  EXPECT_EQ(devtest::modeOf(data / "Saves"), 0700u);

  ASSERT_TRUE(eng::writeTextFile(data, "Saves/stage3.json", "{}"));  // shorter: no old tail left
  EXPECT_EQ(devtest::readAll(file), "{}");
  EXPECT_FALSE(fs::exists(data / "Saves" / "stage3.json.tmp"));
}

TEST(WriteTextFile, RejectsPathsLeavingTheFolder) {
  TempFolder root;
  const fs::path data = root / "data";
  for (const char* bad : {"../escape.json", "Saves/../../escape.json", "/tmp/escape.json", ""}) {
    SCOPED_TRACE(bad);
    // A fresh sink per path ties the message to this path alone.
    eng::log::CaptureSink sink;
    EXPECT_FALSE(eng::writeTextFile(data, bad, "x"));
    EXPECT_TRUE(sink.contains("not a file path inside the data folder"));
  }
  // Joined to data, both "../escape.json" and "Saves/../../escape.json" would land here.
  EXPECT_FALSE(fs::exists(root / "escape.json"));
  EXPECT_FALSE(fs::exists(data));  // nothing was created for a rejected write
}

TEST(WriteTextFile, FailureIsReportedAndLeavesTheOldFile) {
  TempFolder root;
  eng::log::CaptureSink sink;
  // A regular file where the data folder should be makes creating Saves fail whatever the user's
  // permissions.
  devtest::writeAll(root / "blocker", "a file, not a folder");
  EXPECT_FALSE(eng::writeTextFile(root / "blocker", "Saves/stage1.json", "x"));
  EXPECT_TRUE(sink.contains("blocker"));

  fs::create_directories(root / "data" / "Saves" / "stage2.json");  // a folder in the way
  devtest::writeAll(root / "data" / "Saves" / "stage2.json" / "inside", "old");
  sink.clear();
  EXPECT_FALSE(eng::writeTextFile(root / "data", "Saves/stage2.json", "new"));
  // The sink was cleared, so this failure alone must log exactly one line.
  EXPECT_EQ(sink.lines().size(), 1u);
  EXPECT_EQ(devtest::readAll(root / "data" / "Saves" / "stage2.json" / "inside"), "old");
  // A failed write has to remove its temporary file too.
  EXPECT_FALSE(fs::exists(root / "data" / "Saves" / "stage2.json.tmp"));

  sink.clear();
  EXPECT_FALSE(eng::writeTextFile({}, "Saves/stage1.json", "x"));
  EXPECT_TRUE(sink.contains("no data folder"));
}

}  // namespace
