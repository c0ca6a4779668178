// Both generations of the store damaged: what the game starts from must be a state it once
// saved. Coins come with the skins they bought from one file; the star records with their
// count, which is recounted from the records present when it is lost.
#include <gtest/gtest.h>

#include <set>

#include "core/VaskUtil.h"
#include "device/TempFolder.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"
#include "progress/UserData.h"

namespace {

namespace fs = std::filesystem;
using devtest::TempFolder;

constexpr int kRecords = 12;

void writeProgress(eng::PrefStore& s, int coins, int owned, int worn) {
  s.setInt("COIN", coins);
  s.setInt("SKINOWNED", owned);
  s.setInt("SKININUSE", worn);
  for (int i = 0; i < kRecords; ++i)
    s.setString("USERSTARDATA" + std::to_string(i), VaskUtil::SerializeObjToString(starMatchStageStruct{100 + i, 3}));
  s.setInt("USERSTARDATACOUNT", kRecords);
  s.setInt("CURSOR", kRecords);
  s.setBool("SOUND", true);
  s.setString("retentionStamp", "-8585000000000000000");
}

// Changes one byte of the value of key's line, so only that line fails its own check.
std::string damageLine(std::string bytes, const std::string& key) {
  size_t at = bytes.find("\t" + key + "\t");
  EXPECT_NE(at, std::string::npos) << key;
  at += key.size() + 2;
  bytes[at] = bytes[at] == '9' ? '8' : '9';
  return bytes;
}

// The end cut off so that the lines of these keys (the last ones) and the trailer are gone.
std::string cutFrom(const std::string& bytes, const std::string& key) {
  return bytes.substr(0, bytes.find("\t" + key + "\t") - 1);
}

struct Case {
  const char* name;
  std::string (*current)(const std::string&);
  std::string (*previous)(const std::string&);
  int coins, owned, worn, records;
  const char* coinsFrom;
};

std::string coinLine(const std::string& b) { return damageLine(b, "COIN"); }
std::string soundLine(const std::string& b) { return damageLine(b, "SOUND"); }
std::string ownedLine(const std::string& b) { return damageLine(b, "SKINOWNED"); }
std::string countLost(const std::string& b) { return cutFrom(b, "USERSTARDATACOUNT"); }
std::string recordLost(const std::string& b) { return cutFrom(b, "USERSTARDATA5"); }
std::string cut100(const std::string& b) { return b.substr(0, b.size() - 100); }

TEST(StoreSalvage, BothGenerationsDamagedGiveAStateThatWasSaved) {
  // The previous save: 360 coins, the plain ball. The current one: a skin bought for 300.
  const Case cases[] = {
      {"coins lost now, another line before", coinLine, soundLine, 360, 1, 0, kRecords, "the previous save"},
      {"another line now, coins before", soundLine, coinLine, 60, 5, 2, kRecords, "the current save"},
      {"coins now, the skin before: neither whole", coinLine, ownedLine, 0, 5, 2, kRecords, "the current save"},
      {"the record count cut off both", countLost, countLost, 60, 5, 2, kRecords, "the current save"},
      // The trailer, the day-zero stamp and the count go, and the end of USERSTARDATA9.
      {"the last 100 bytes of both", cut100, cut100, 60, 5, 2, kRecords - 1, "the current save"},
      // USERSTARDATA5 sorts after 0, 1, 10, 11, 2, 3 and 4: seven records are whole.
      {"records cut off both", recordLost, recordLost, 60, 5, 2, 7, "the current save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir / "prefs.dat";
    {
      eng::PrefStore s(file, UserData::StoreGroups());
      writeProgress(s, 360, 1, 0);
      ASSERT_TRUE(s.flush());
      s.setInt("COIN", 60);
      s.setInt("SKINOWNED", 5);
      s.setInt("SKININUSE", 2);
      ASSERT_TRUE(s.flush());
    }
    const fs::path prev = dir / "prefs.dat.prev";
    devtest::writeAll(file, c.current(devtest::readAll(file)));
    devtest::writeAll(prev, c.previous(devtest::readAll(prev)));

    eng::log::CaptureSink log;
    eng::PrefStore store(file, UserData::StoreGroups());
    EXPECT_EQ(store.getInt("COIN"), c.coins);
    EXPECT_EQ(store.getInt("SKINOWNED", 1), c.owned);
    EXPECT_EQ(store.getInt("SKININUSE"), c.worn);
    EXPECT_EQ(store.getInt("CURSOR"), kRecords);
    ASSERT_EQ(store.getInt("USERSTARDATACOUNT"), c.records);
    std::set<int> stages;
    for (int i = 0; i < c.records; ++i) {
      const auto r = VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(
          store.getString("USERSTARDATA" + std::to_string(i)));
      EXPECT_EQ(r.starCount, 3);
      stages.insert(r.stageId);
    }
    EXPECT_EQ(stages.size(), static_cast<size_t>(c.records)) << "every record read is a different stage's";
    ASSERT_EQ(log.count("preferences:"), 1u);
    const std::string line = log.lines().back().text;
    EXPECT_NE(line.find(std::string("coins and skins from ") + c.coinsFrom), std::string::npos) << line;
    EXPECT_NE(line.find("star records from"), std::string::npos) << line;
  }
}

// The same damage without the game's groups: each key from wherever it survived.
TEST(StoreSalvage, KeysOutsideAnyGroupComeFromWhereverTheySurvived) {
  TempFolder dir;
  const fs::path file = dir / "prefs.dat";
  {
    eng::PrefStore s(file, UserData::StoreGroups());
    writeProgress(s, 360, 1, 0);
    s.setBool("SOUND", false);
    ASSERT_TRUE(s.flush());
    s.setInt("COIN", 60);
    s.setBool("HAPTIC", false);
    ASSERT_TRUE(s.flush());
  }
  devtest::writeAll(file, coinLine(devtest::readAll(file)));
  devtest::writeAll(dir / "prefs.dat.prev", cut100(devtest::readAll(dir / "prefs.dat.prev")));
  eng::PrefStore store(file, UserData::StoreGroups());
  EXPECT_FALSE(store.getBool("HAPTIC", true)) << "only the current save has it";
  EXPECT_FALSE(store.getBool("SOUND", true));
  EXPECT_EQ(store.getString("retentionStamp"), "-8585000000000000000");
}

}  // namespace
