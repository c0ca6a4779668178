// StageList: fresh records per call, grades joined by stageID (not position), the stage select
// filled once and refilled after, and a broken document stopping the matching where it stands.
#include "stage/StageList.h"

#include <gtest/gtest.h>

#include "core/VaskUtil.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/formats/JsonReader.h"
#include "progress/UserData.h"
#include "stage/StageFile.h"

namespace {

// Stands in for the stage select panel: records what the catalogue hands it.
struct FakeSelect : StageStarReceiver {
  int setDataCalls = 0;
  int refillCalls = 0;
  // The cursor is read inside the call, so the value tells whether the stored cursor was already
  // loaded when the select was filled; -100 means no fill happened.
  int cursorAtFirstFill = -100;
  void SetData() override {
    ++setDataCalls;
    cursorAtFirstFill = UserData::cursorStage;
  }
  void SetStageStarInfo() override { ++refillCalls; }
};

// Two ball types, which is the size the fresh-record test expects after clearing an earlier copy.
std::string doc(int id) { return "{\"stageID\": " + std::to_string(id) + ", \"ballTypeList\": [0, 2]}"; }

class StageListTest : public ::testing::Test {
 protected:
  StageListTest() : store(""), object(world.CreateObject("StageList")) {
    // UserData goes on before StageList because the Start test relies on that order.
    userData = &object.AddComponent<UserData>();
    userData->prefStore = &store;
    list = &object.AddComponent<StageList>();
    list->userData = userData;
    list->stageSellect = &select;
  }
  // Every entry begins at grade -1 while the select's slots begin at 99, so a slot that the
  // matching never wrote can be told from one it set to "no record".
  void setDocs(std::initializer_list<std::string> docs) {
    for (const auto& d : docs) list->stageList.push_back({d, -1});
    select.stageStarCountList.assign(list->stageList.size(), 99);
  }
  // Parses straight through StageFile, bypassing the list, to give an expected value that keeping
  // cannot influence.
  static std::unique_ptr<StageInfo> parsedCopy(const std::string& text) {
    auto info = std::make_unique<StageInfo>();
    StageFile::Read(text, *info);
    return info;
  }
  std::vector<int> entryGrades() const {
    std::vector<int> out;
    for (const auto& e : list->stageList) out.push_back(e.starCount);
    return out;
  }

  // Members are built in declaration order, so this sink is already capturing when the store is
  // constructed, and world exists before object is created from it.
  eng::log::CaptureSink quiet;  // the store reports running in memory only
  eng::PrefStore store;
  eng::World world;
  eng::GameObject& object;
  UserData* userData = nullptr;
  StageList* list = nullptr;
  FakeSelect select;
};

TEST_F(StageListTest, GetStageInfoReturnsAFreshRecordPerCallAndNothingForMinusOne) {
  setDocs({doc(10), doc(11)});
  EXPECT_EQ(list->GetStageInfo(-1), nullptr);
  auto a = list->GetStageInfo(1);
  auto b = list->GetStageInfo(1);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(a->stageID, 11);
  a->ballTypeList.clear();  // the caller owns it: changes do not reach the next read
  EXPECT_EQ(list->GetStageInfo(1)->ballTypeList.size(), 2u);
  EXPECT_EQ(list->GetStageCount(), 2);
}

// The editor rewrites an entry and builds it again: by default the rewrite is what comes out.
// A kept catalogue hands out copies of the first parse until it is switched off.
TEST_F(StageListTest, KeptRecordsAreCopiesOfTheFirstParseAndSwitchingOffReadsAnew) {
  // Entry 1 lacks its closing brace, so every read of it must fail.
  setDocs({doc(10), "{\"stageID\": 2", doc(12)});
  list->stageList[0].stageInfo = doc(20);
  EXPECT_EQ(list->GetStageInfo(0)->stageID, 20);

  list->keepParsed(true);
  auto first = list->GetStageInfo(0);
  // Clearing the caller's record must leave the kept one whole; the second read is compared with
  // an independent parse to show it.
  first->ballTypeList.clear();
  auto again = list->GetStageInfo(0);
  EXPECT_NE(first.get(), again.get());
  EXPECT_EQ(*again, *StageListTest::parsedCopy(doc(20)));
  // Index 3 is one past the three entries: keeping must not loosen the range check either.
  for (int call = 0; call < 2; ++call) {  // a broken document is never kept
    EXPECT_THROW(list->GetStageInfo(1), eng::JsonError);
    EXPECT_THROW(list->GetStageInfo(3), std::out_of_range);
  }
  // Entry 0 was kept as 20, so the rewrite to 30 stays hidden; entry 2 is read here for the first
  // time and still parses normally.
  list->stageList[0].stageInfo = doc(30);
  EXPECT_EQ(list->GetStageInfo(0)->stageID, 20);
  EXPECT_EQ(list->GetStageInfo(2)->stageID, 12);

  list->keepParsed(false);
  EXPECT_EQ(list->GetStageInfo(0)->stageID, 30);
  // Switching on again must start from the current text: 30, not the 20 kept earlier.
  list->keepParsed(true);
  EXPECT_EQ(list->GetStageInfo(0)->stageID, 30);
}

TEST_F(StageListTest, GetStageInfoRefusesIndexesOutsideAndNamesTheBrokenDocument) {
  // The second document is well-formed JSON with the wrong type for stageID, so the error must
  // name both the entry's index and the field.
  setDocs({doc(0), "{\"stageID\": \"one\"}"});
  EXPECT_THROW(list->GetStageInfo(2), std::out_of_range);
  // Only -1 means "no stage" and gives null; other negative indexes throw.
  EXPECT_THROW(list->GetStageInfo(-2), std::out_of_range);
  try {
    list->GetStageInfo(1);
    FAIL() << "no error";
  } catch (const eng::JsonError& e) {
    EXPECT_STREQ(e.what(), "stage document 1: stageID: expected an integer, found a string");
  }
}

TEST(StageListMatchKey, FirstRecordOfTheKeyWinsAndMissingIsMinusOne) {
  struct Case {
    int key;
    std::vector<starMatchStageStruct> records;
    int grade;
  };
  // Key 7 has grades 0 and 3 and must give 0: a grade of 0 counts as found, and the search does
  // not go on to a better one. Key -3 shows that a negative key is matched like any other.
  const Case cases[] = {
      {4, {{4, 2}, {4, 3}}, 2}, {9, {{4, 2}}, -1}, {0, {}, -1}, {7, {{1, 1}, {7, 0}, {7, 3}}, 0}, {-3, {{-3, 5}}, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(StageList::MatchKey(c.key, c.records), c.grade) << c.key;
}

TEST_F(StageListTest, NoRecordsGiveMinusOneEverywhereAndTheFirstMatchingFills) {
  setDocs({doc(0), doc(1), doc(2)});
  // Called directly, with no frame stepped, so the matching is tested apart from Start.
  list->MatchStageIdToStarCount();
  EXPECT_EQ(select.stageStarCountList, (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(entryGrades(), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(select.setDataCalls, 1);
  EXPECT_EQ(select.refillCalls, 0);
  EXPECT_TRUE(list->isLoad);
}

TEST_F(StageListTest, GradesFollowTheStageIdAndLaterMatchingsRefill) {
  setDocs({doc(10), doc(5), doc(7), doc(5)});  // id 5 twice: both show its grade
  // The only record is first in its list but belongs to the third document; joining by position
  // would put the 2 in slot 0.
  userData->userStarDataList = {{7, 2}};
  list->MatchStageIdToStarCount();
  EXPECT_EQ(select.stageStarCountList, (std::vector<int>{-1, -1, 2, -1}));

  userData->userStarDataList.push_back({5, 3});  // the judge has recorded a clear of id 5
  list->MatchStageIdToStarCount();
  EXPECT_EQ(select.stageStarCountList, (std::vector<int>{-1, 3, 2, 3}));
  EXPECT_EQ(entryGrades(), (std::vector<int>{-1, 3, 2, 3}));
  EXPECT_EQ(select.setDataCalls, 1);  // refilled, not rebuilt
  EXPECT_EQ(select.refillCalls, 1);
  EXPECT_EQ(list->stageList[1].stageInfo, doc(5));  // the document itself stays
}

TEST_F(StageListTest, ABrokenDocumentStopsTheMatchingThereAndTheSelectIsNotTold) {
  setDocs({doc(0), doc(1), "{\"stageID\": 2", doc(3)});
  // Stage 3 has a record too, so its slot staying at 99 proves the loop ended at entry 2 rather
  // than skipping it.
  userData->userStarDataList = {{0, 1}, {1, 2}, {3, 3}};
  EXPECT_THROW(list->MatchStageIdToStarCount(), eng::JsonError);
  EXPECT_EQ(select.stageStarCountList, (std::vector<int>{1, 2, 99, 99}));
  EXPECT_EQ(entryGrades(), (std::vector<int>{1, 2, -1, -1}));
  EXPECT_EQ(select.setDataCalls, 0);
  EXPECT_FALSE(list->isLoad);
}

TEST_F(StageListTest, AStageSelectListShorterThanTheCatalogueFailsInsteadOfOverrunning) {
  setDocs({doc(0), doc(1), doc(2)});
  // Two slots for three documents: the write for the third must throw before the select is told.
  select.stageStarCountList.resize(2);
  EXPECT_THROW(list->MatchStageIdToStarCount(), std::out_of_range);
  EXPECT_EQ(select.setDataCalls, 0);
}

TEST_F(StageListTest, StartLoadsTheStoredRecordsAfterTheProgressStoreStarted) {
  setDocs({doc(0), doc(1), doc(2)});
  store.setInt("CURSOR", 2);
  store.setInt("USERSTARDATACOUNT", 2);
  // Stored in the order 1, 0, so the expected 2, 3, -1 also checks the join by id after loading.
  store.setString("USERSTARDATA0", VaskUtil::SerializeObjToString(starMatchStageStruct{1, 3}));
  store.setString("USERSTARDATA1", VaskUtil::SerializeObjToString(starMatchStageStruct{0, 2}));
  eng::FrameDriver(world).step();
  EXPECT_EQ(select.stageStarCountList, (std::vector<int>{2, 3, -1}));
  EXPECT_EQ(select.setDataCalls, 1);
  EXPECT_EQ(select.cursorAtFirstFill, 2);  // UserData, created first, started first
}

TEST_F(StageListTest, AMissingSceneReferenceIsReportedByTheEngineNotACrash) {
  setDocs({doc(0)});
  list->stageSellect = nullptr;
  eng::log::CaptureSink log;
  // The step must return normally, leaving the failure visible only in the log.
  eng::FrameDriver(world).step();
  EXPECT_TRUE(log.contains("stageSellect is not set"));
}

}  // namespace
