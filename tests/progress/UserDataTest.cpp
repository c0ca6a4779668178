// UserData: the start step on an empty and on a used store, best-only clears with their coins,
// keys and events, the stored order of the records, and damaged records that must not take
// the ones after them down.
#include "progress/UserData.h"

#include <gtest/gtest.h>

#include "core/VaskUtil.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "progress/SettingStatusView.h"
#include "services/FakeAppEvents.h"
#include "services/ServicesScene.h"
#include "stage/StageLoader.h"

namespace {

using Records = std::vector<starMatchStageStruct>;
using Calls = std::vector<std::string>;

// Reads the static switches at the moment of the call, so a refresh made before they are loaded
// would record the old values.
struct PanelSpy final : SettingStatusView {
  std::vector<std::pair<bool, bool>> shown;  // (sound, haptic) at each refresh
  void SetSettingStatus() override { shown.emplace_back(UserData::isOnSound, UserData::isOnHaptic); }
};

// One game scene over a store that persists between starts.
struct Harness {
  servicestest::ServicesScene scene;
  servicestest::FakeAppEvents sdk;
  PanelSpy panel;
  // These objects belong to the scene's world. The pointers are null until start runs and are
  // replaced by each further start, so fetch user again after a restart.
  StageLoader* loader = nullptr;
  UserData* user = nullptr;
  eng::Text* coinText = nullptr;
  eng::Text* coinTextAtSkin = nullptr;

  Harness() { sdk.initialized = true; }

  // The components start at the first frame, as in the game.
  UserData& start() {
    // UserData's start sends events that carry the retention day, so both components are in place
    // before it.
    scene.addRetention();
    scene.addFacebookManager(sdk);
    // All references are set inside the batch, before the single frame below runs the start step
    // that uses them.
    scene.world().Batch([&] {
      auto& loaderObj = scene.world().CreateObject("StageLoader");
      loader = &loaderObj.AddComponent<StageLoader>();
      loaderObj.SetActive(false);  // only its StageNum is read here
      user = &scene.world().CreateObject("UserData").AddComponent<UserData>();
      coinText = &scene.world().CreateObject("coinText").AddComponent<eng::Text>();
      coinTextAtSkin = &scene.world().CreateObject("coinTextAtSkin").AddComponent<eng::Text>();
      user->prefStore = scene.store.get();
      user->stageLoader = loader;
      user->settingPannel = &panel;
      user->coinText = coinText;
      user->coinTextAtSkin = coinTextAtSkin;
    });
    eng::FrameDriver(scene.world()).step();
    return *user;
  }
  // Records stored as by an earlier run, a started scene, and the catalogue's load.
  UserData& startWith(const Records& records, int coins = 0) {
    auto& s = *scene.store;
    // Each record has its own key, numbered from 0, and a separate key holds the count: three
    // records fill USERSTARDATA0 to USERSTARDATA2 with a count of 3.
    for (size_t i = 0; i < records.size(); ++i)
      s.setString("USERSTARDATA" + std::to_string(i), VaskUtil::SerializeObjToString(records[i]));
    s.setInt("USERSTARDATACOUNT", static_cast<int32_t>(records.size()));
    s.setInt("CURSOR", static_cast<int32_t>(records.size()));
    s.setInt("COIN", coins);
    // Marks the store as used; a first launch would also send the clear event for stage 0.
    s.setBool("ISFIRSTLAUNCH", false);
    // Has to come before start: reopening builds a new PrefStore, and start hands its address to
    // UserData. The reference s is not used after this point.
    scene.store.reopen();
    start();
    user->LoadStarCountList();
    // Drops the launch event sent by start, so a test sees only the events its own calls cause.
    sdk.calls.clear();
    return *user;
  }
  // Decodes the records straight from the store rather than from userStarDataList, so a test can
  // check memory and store separately.
  Records stored() {
    Records out;
    int n = scene.store->getInt("USERSTARDATACOUNT");
    for (int i = 0; i < n; ++i)
      out.push_back(VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(
          scene.store->getString("USERSTARDATA" + std::to_string(i))));
    return out;
  }
};

TEST(UserData, FirstStartThenSecondStart) {
  Harness first;
  first.start();
  EXPECT_EQ(UserData::cursorStage, 0);
  EXPECT_EQ(first.user->userCoin, 0);
  EXPECT_EQ(first.coinText->text(), "0");
  // the panel is refreshed with the loaded switches, before any event
  EXPECT_EQ(first.panel.shown, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_EQ(first.sdk.events(), (Calls{"event clear 1.0 retention=0 stage=0 starcount=0", "event launch 1.0 retention=0"}));
  // The default is true, so a key that was never written fails here just like one left true.
  EXPECT_FALSE(first.scene.store->getBool("ISFIRSTLAUNCH", true));
  EXPECT_TRUE(first.user->userStarDataList.empty()) << "the records load with the catalogue, not here";

  // The same store, next start: only "launch"; the stored values come back.
  auto& s = *first.scene.store;
  s.setBool("SOUND", false);
  s.setInt("CURSOR", 4);
  s.setInt("COIN", 70);
  first.scene.restart();
  first.sdk.calls.clear();
  first.panel.shown.clear();
  // An alias, not a second harness: the next start has to run over the same store.
  Harness& second = first;
  second.start();
  EXPECT_EQ(second.sdk.events(), (Calls{"event launch 1.0 retention=0"}));
  EXPECT_EQ(UserData::cursorStage, 4);
  EXPECT_FALSE(UserData::isOnSound);
  EXPECT_TRUE(UserData::isOnHaptic);
  EXPECT_EQ(second.panel.shown, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_EQ(second.coinTextAtSkin->text(), "70");
}

// Stars are the balls left, but at least one. The gain is the stars above the stage's old best,
// and each pays ten coins: in case 3, three stars against one gain 2, so 100 coins become 120.
TEST(UserData, ClearsAreBestOnlyWithTenCoinsPerStarGained) {
  struct Case {
    const char* what;
    Records before;
    int matchID, ballsLeft;
    int gain;       // getCoinCount
    Records after;  // stored order afterwards
  };
  const Case cases[] = {
      {"1. first clear with 0 balls left is one star", {}, 5, 0, 1, {{5, 1}}},
      {"2. first clear with 3 after another stage", {{1, 2}}, 5, 3, 3, {{1, 2}, {5, 3}}},
      {"3. improvement 1 to 3 moves the record to the end", {{5, 1}, {6, 2}}, 5, 3, 2, {{6, 2}, {5, 3}}},
      {"4. a repeat earns nothing", {{5, 2}, {6, 2}}, 5, 2, 0, {{5, 2}, {6, 2}}},
      {"5. a worse result earns nothing", {{5, 3}}, 5, 1, 0, {{5, 3}}},
      {"6. no upper limit", {}, 9, 7, 7, {{9, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    UserData& user = h.startWith(c.before, 100);
    // The event's stage is StageNum plus one, not matchID, which is why case 6 clears match 9 and
    // still expects stage=5.
    h.loader->StageNum = 4;
    // Empties the pending writes, so that pending below can only report what SaveStarCountList
    // wrote.
    ASSERT_TRUE(h.scene.store->flush());
    user.SaveStarCountList(c.matchID, c.ballsLeft);

    EXPECT_EQ(user.GetThisCoinCount(), c.gain);
    EXPECT_EQ(user.userCoin, 100 + 10 * c.gain);
    EXPECT_EQ(h.coinText->text(), std::to_string(100 + 10 * c.gain));
    EXPECT_EQ(user.userStarDataList, c.after);
    EXPECT_EQ(h.stored(), c.after);
    // The cursor follows the number of records, so a first clear raises it and an improvement does
    // not: case 2 goes from 1 to 2, case 3 stays at 2.
    EXPECT_EQ(UserData::cursorStage, static_cast<int>(c.after.size()));
    if (c.gain == 0) {
      EXPECT_FALSE(h.scene.store->pending()) << "nothing may be written";
      EXPECT_TRUE(h.sdk.events().empty());
    } else {
      // A clear that gains stars leaves its record at the end of the list, so back is the stage
      // just cleared.
      int stars = c.after.back().starCount;
      EXPECT_EQ(h.sdk.events(), (Calls{"event clear 1.0 retention=0 stage=5 starcount=" + std::to_string(stars)}));
      EXPECT_EQ(h.scene.store->getInt("COIN"), 100 + 10 * c.gain);
      EXPECT_EQ(h.scene.store->getInt("CURSOR"), static_cast<int>(c.after.size()));
    }
  }
}

// Stage 2 leaves the middle of the list and is appended with its new stars. Stage 3 therefore
// moves from key 2 to key 1, and the count stays 3; writing only the improved record would leave
// stage 3 stored twice or lost.
TEST(UserData, AnImprovementRewritesEveryRecordKeyAndSurvivesARestart) {
  Harness h;
  UserData& user = h.startWith({{1, 3}, {2, 1}, {3, 2}});
  std::string key0 = h.scene.store->getString("USERSTARDATA0");
  user.SaveStarCountList(2, 3);
  EXPECT_EQ(h.scene.store->getString("USERSTARDATA0"), key0);
  EXPECT_EQ(h.scene.store->getString("USERSTARDATA1"), VaskUtil::SerializeObjToString(starMatchStageStruct{3, 2}));
  EXPECT_EQ(h.scene.store->getString("USERSTARDATA2"), VaskUtil::SerializeObjToString(starMatchStageStruct{2, 3}));
  EXPECT_EQ(h.scene.store->getInt("USERSTARDATACOUNT"), 3);

  h.scene.restart();
  h.start();
  h.user->LoadStarCountList();
  EXPECT_EQ(h.user->userStarDataList, (Records{{1, 3}, {3, 2}, {2, 3}}));
}

TEST(UserData, AbsentOrEmptyRecordKeysReadAsZeroRecords) {
  Harness h;
  UserData& user = h.startWith({{1, 3}});
  // Key 1 is made empty and key 2 was never written. Both yield a zero record that keeps its place
  // in the list, unlike a damaged record, which is dropped.
  h.scene.store->setInt("USERSTARDATACOUNT", 3);
  h.scene.store->setString("USERSTARDATA1", "");
  user.LoadStarCountList();
  EXPECT_EQ(user.userStarDataList, (Records{{1, 3}, {0, 0}, {0, 0}}));
}

TEST(UserData, ADamagedRecordIsSkippedAndTheOnesAfterItSurviveTheNextClear) {
  const char* damage[] = {
      "@@not-base64@@",                                                             // bad Base64
      "AAEAAAD/////AQAAAAAAAAAM",                                                   // a message cut short
      "AAEAAAD/////AQAAAAAAAAAMAgAAAAFMBQEAAAABWAEAAAABYQAIAgAAAAEAAAAL",             // a record of another class
  };
  for (const char* bad : damage) {
    SCOPED_TRACE(bad);
    Harness h;
    h.startWith({{1, 3}, {2, 2}, {3, 1}, {4, 2}});
    // startWith has already loaded the four intact records, so the load below must also replace
    // the list rather than add to it.
    h.scene.store->setString("USERSTARDATA1", bad);
    eng::log::CaptureSink sink;
    h.user->LoadStarCountList();
    EXPECT_TRUE(sink.contains("USERSTARDATA1 cannot be decoded, skipped"));
    EXPECT_EQ(h.user->userStarDataList, (Records{{1, 3}, {3, 1}, {4, 2}}));

    // The shortened list is written from key 0 again: {3, 1} replaces the damaged text under key
    // 1, and the new record brings the count back to 4.
    h.user->SaveStarCountList(5, 2);
    EXPECT_EQ(h.stored(), (Records{{1, 3}, {3, 1}, {4, 2}, {5, 2}}));
  }
}

// A garbled day zero is stamped afresh at start, so the clear is recorded and its event goes out.
TEST(UserData, AGarbledDayZeroCostsNoClearAndNoEvent) {
  Harness h;
  // Stored before startWith, because the start inside it is where the stamp is read and replaced.
  h.scene.store->setString("retentionStamp", "garbled");
  UserData& user = h.startWith({});
  user.SaveStarCountList(1, 3);
  EXPECT_EQ(h.stored(), (Records{{1, 3}}));
  EXPECT_EQ(user.userCoin, 30);
  ASSERT_EQ(h.sdk.events().size(), 1u);
  // Searching back from position 0 makes rfind a prefix test, so the stage and star fields are
  // left open.
  EXPECT_EQ(h.sdk.events()[0].rfind("event clear 1.0 retention=0 ", 0), 0u) << h.sdk.events()[0];
}

}  // namespace

namespace {

// The refusals a purchase must make whatever asks for it: each leaves coins, skins and the
// store as they were.
TEST(UserData, APurchaseThatCannotBeMadeChangesNothing) {
  // The rows run with 100 coins and skins 0 and 1 owned. The two unknown skins cost only 10, so
  // the price cannot be what refuses them. Subtracting a price of -50 would raise the coins to
  // 150.
  const struct {
    const char* why;
    int skin;
    int32_t price;
  } refused[] = {
      {"coins short by one", 3, 101}, {"already owned", 1, 10}, {"the plain ball", 0, 0},
      {"no such skin", 9, 10},        {"negative skin", -1, 10}, {"negative price", 4, -50},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.why);
    Harness h;
    // Bit n stands for skin n, so this value, 3, means that skins 0 and 1 are owned.
    h.scene.store->setInt("SKINOWNED", 1 | 1 << 1);
    UserData& user = h.startWith({}, 100);
    // With nine skins the valid numbers are 0 to 8, which makes 9 the first one out of range.
    user.skinCount = 9;
    h.scene.store->flush();
    EXPECT_FALSE(user.BuySkin(r.skin, r.price));
    EXPECT_EQ(user.userCoin, 100);
    EXPECT_EQ(user.ownedSkins, 1 | 1 << 1);
    EXPECT_EQ(user.skinInUse, 0);
    EXPECT_FALSE(h.scene.store->pending()) << "nothing written";
    EXPECT_EQ(h.coinText->text(), "100");
  }
  Harness h;
  UserData& user = h.startWith({}, 100);
  user.skinCount = 9;
  EXPECT_TRUE(user.BuySkin(3, 100)) << "exactly the price is enough";
  EXPECT_EQ(user.userCoin, 0);
  EXPECT_FALSE(user.UseSkin(5)) << "only an owned skin can be worn";
  // BuySkin puts the new skin on at once, and the refused UseSkin leaves it there.
  EXPECT_EQ(user.skinInUse, 3);
}

}  // namespace
