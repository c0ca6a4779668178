// The editor's commands on the headless board: what a save writes, the save and load numbers,
// hints from the current aim, stepping through the catalogue, the two modes, and failed writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/StageDoc.h"
#include "editor/EditorFixture.h"
#include "pieces/ColorBar.h"
#include "pieces/Lights.h"
#include "pieces/StageSetter.h"
#include "platform/engine/Log.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"
#include "progress/UserData.h"
#include "scene/StageArranger.h"
#include "screens/ClearUI.h"
#include "stage/ModeManager.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"
#include "lib/StageChecks.h"

using boardtest::StageDoc;
using editortest::EditorFixture;

namespace {

eng::GameObject& place(headless::EditorGame& ed, objType kind, eng::Vec2 at) {
  return scene::addPiece(ed.world(), *ed.board().stageLoader, *ed.board().saveStage, kind, at);
}

void paint(eng::GameObject& piece, ColorType c) {
  scene::PieceProps p;
  ASSERT_TRUE(scene::readProps(piece, p));
  p.color = c;
  scene::applyProps(piece, p);
}

std::vector<std::string> twoStages() {
  return {StageDoc(0).balls({ColorType::red}).bulb(0, 2, ColorType::red).hint(0, 1).text(),
          StageDoc(1).balls({ColorType::blue}).bulb(-2, 3, ColorType::blue).bulb(2, 3, ColorType::blue).text()};
}

}  // namespace

// 1. An empty root with no balls: the id, the launcher, ballCount 0 and every list present and
//    empty; the Saves folder did not exist and is made.
TEST_F(EditorFixture, EmptyRootSavesIdLauncherAndEmptyLists) {
  open(twoStages(), 12);
  ASSERT_FALSE(std::filesystem::exists(folder().path() / "Saves"));
  ed().board().launcher->transform().setPosition({1.5f, -6.25f, 0});
  ed().stageMaker().SaveStage();

  auto info = saved(12);
  ASSERT_TRUE(info);
  StageInfo expected;
  expected.stageID = 12;
  expected.spawnPos = {1.5f, -6.25f, 0};
  EXPECT_EQ(*info, expected);
  const std::string text = devtest::readAll(fileOf(12));
  for (const char* key : {"\"ballTypeList\": []", "\"objStructList\": []", "\"hintDirList\": []"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
}

// 2. Bulb, battery, bulb in child order: three placements, two bulb colours in order.
TEST_F(EditorFixture, BulbBatteryBulbSavesThreePlacementsAndTwoColours) {
  open(twoStages(), 5);
  ed().modeManager().OnClickEdit();
  paint(place(ed(), objType::star, {-2, 3}), ColorType::yellow);
  place(ed(), objType::batery, {0, 0}).transform().setLocalRotationZ(30);
  paint(place(ed(), objType::star, {2, 3}), ColorType::blue);
  ed().stageMaker().SaveStage();

  auto info = saved(5);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->objStructList.size(), 3u);
  EXPECT_EQ(info->objStructList[0].thisType, objType::star);
  EXPECT_EQ(info->objStructList[1].thisType, objType::batery);
  EXPECT_EQ(info->objStructList[2].thisType, objType::star);
  EXPECT_EQ(info->objStructList[1].objRotate, (eng::Vec3{0, 0, 30}));
  EXPECT_EQ(info->objStructList[2].objPos, (eng::Vec3{2, 3, 0}));
  EXPECT_EQ(info->objStructList[0].objScale, (eng::Vec3{1, 1, 1}));
  EXPECT_EQ(info->starColorList, (std::vector<ColorType>{ColorType::yellow, ColorType::blue}));
}

// 3. Each kind's own data, the bar's drawn width (not its sizeX) and the root's balls.
TEST_F(EditorFixture, EveryKindWritesItsOwnData) {
  open(twoStages(), 3);
  ed().modeManager().OnClickEdit();
  ed().board().saveStageSetter->ballTypeList = {ColorType::red, ColorType::rainBow};
  eng::GameObject& bar = place(ed(), objType::box, {0, 1});
  scene::PieceProps p;
  scene::readProps(bar, p);
  p.color = ColorType::yellow;
  p.width = 3.5f;
  scene::applyProps(bar, p);
  bar.GetComponent<ColorBar>()->sizeX = 9.0f;  // stale field: the picture is what is drawn

  eng::GameObject& box = place(ed(), objType::triangle, {2, 1});
  scene::readProps(box, p);
  p.color = ColorType::blue;
  p.colourless = true;
  scene::applyProps(box, p);

  eng::GameObject& cage = place(ed(), objType::prison, {-2, 4});
  scene::readProps(cage, p);
  p.pairing = 4;
  scene::applyProps(cage, p);
  eng::GameObject& key = place(ed(), objType::key, {-2, -2});
  scene::readProps(key, p);
  p.color = ColorType::red;
  p.pairing = 4;
  scene::applyProps(key, p);
  ed().stageMaker().SaveStage();

  auto info = saved(3);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ballCount, 2);
  EXPECT_EQ(info->ballTypeList, (std::vector<ColorType>{ColorType::red, ColorType::rainBow}));
  ASSERT_EQ(info->boxStructList.size(), 1u);
  EXPECT_EQ(info->boxStructList[0], (boxStruct{ColorType::yellow, 3.5f, false}));
  ASSERT_EQ(info->triangleStructList.size(), 1u);
  EXPECT_EQ(info->triangleStructList[0].thisColor, ColorType::nonColor);  // white, as in play
  EXPECT_TRUE(info->triangleStructList[0].isNonColorBox);
  EXPECT_GT(info->triangleStructList[0].sizeX, 0.0f);  // its picture's width
  EXPECT_EQ(info->prisonIndexList, (std::vector<int32_t>{4}));
  ASSERT_EQ(info->keyStructList.size(), 1u);
  EXPECT_EQ(info->keyStructList[0], (keyStruct{ColorType::red, 4}));
}

// 4. Complete after saving 12: the next save is 13, the root is empty, the save panel is back.
TEST_F(EditorFixture, CompleteAdvancesTheNumberAndEmptiesTheRoot) {
  open(twoStages(), 12);
  place(ed(), objType::star, {0, 2});
  place(ed(), objType::key, {1, 2});
  ed().stageMaker().SaveStage();
  ed().stageMaker().TestingEdit();
  EXPECT_TRUE(ed().editor().loadPanel->activeSelf());
  EXPECT_FALSE(ed().editor().savePanel->activeSelf());

  ed().stageMaker().Complete();
  EXPECT_EQ(ed().stageMaker().saveStageNum, 13);
  EXPECT_EQ(ed().stageSaver().StageNum, 13);
  EXPECT_TRUE(ed().rootPieces().empty());
  ed().step();
  EXPECT_TRUE(ed().board().saveStage->children().empty());
  EXPECT_FALSE(ed().editor().loadPanel->activeSelf());
  EXPECT_TRUE(ed().editor().savePanel->activeSelf());

  ed().stageMaker().SaveStage();
  ASSERT_TRUE(saved(13));
  EXPECT_TRUE(saved(13)->objStructList.empty());
  ASSERT_TRUE(saved(12));
  EXPECT_EQ(saved(12)->objStructList.size(), 2u);
}

// 5. Each hint starts again from the catalogue's document: its own hints plus the last aim only.
TEST_F(EditorFixture, TwoHintCallsKeepTheCatalogueHintsAndOnlyTheSecondDirection) {
  open(twoStages());
  ed().board().saveStageSetter->ballTypeList = {ColorType::red};
  ed().modeManager().OnClickEdit();
  ed().step();
  GuideLineDrawer& guide = *ed().board().guideLine;
  ed().stageSaver().StageNum = 0;

  guide.DrawGuide({-3, 4, 0});
  ASSERT_GE(guide.ReturnPointList().size(), 2u);
  ASSERT_TRUE(ed().stageSaver().saveHintDir());
  guide.DrawGuide({3, 2, 0});
  ASSERT_GE(guide.ReturnPointList().size(), 2u);
  const eng::Vec3 second = guide.ReturnPointList()[1] - guide.ReturnPointList()[0];
  ASSERT_TRUE(ed().stageSaver().saveHintDir());

  auto info = saved(0);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->hintDirList, (std::vector<eng::Vec3>{{0, 1, 0}, second}));
  EXPECT_EQ(info->objStructList.size(), 1u);  // the rest is the catalogue's document
}

// 6. No traced line, or a number the catalogue lacks: nothing written, and said so.
TEST_F(EditorFixture, HintNeedsATraceAndACatalogueStage) {
  open(twoStages());
  eng::log::CaptureSink log;
  ed().board().guideLine->InitHitPointList();
  EXPECT_FALSE(ed().stageSaver().saveHintDir());
  EXPECT_TRUE(log.contains("aim first"));

  ed().board().guideLine->hitPointList = {{0, 0, 0}, {0, 1, 0}};
  ed().stageSaver().StageNum = 2;
  EXPECT_FALSE(ed().stageSaver().saveHintDir());
  EXPECT_TRUE(log.contains("no stage 2"));
  EXPECT_FALSE(std::filesystem::exists(folder().path() / "Saves"));
}

// 7. Stepping stays in the catalogue; at either end the board is left as it is.
struct StepCase {
  const char* name;
  int from;
  bool next;
  int expected;
  bool rebuilt;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class EditorSteps : public EditorFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EditorSteps, StaysInsideTheCatalogue) {
  const StepCase& c = GetParam();
  open(twoStages());
  StageLoader& loader = *ed().board().stageLoader;
  loader.StageNum = c.from;
  loader.LoadStage();
  ed().step();
  eng::GameObject* before = ed().board().stageRoot->children().front().get();
  eng::log::CaptureSink log;
  if (c.next)
    ed().stageMaker().NextStage();
  else
    ed().stageMaker().PreStage();
  EXPECT_EQ(loader.StageNum, c.expected);
  EXPECT_EQ(before->isDestroyed(), c.rebuilt);
  EXPECT_FALSE(log.contains("ERROR")) << "no failed build";
  ed().step();
  EXPECT_EQ(ed().board().stageSetter->stageID, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSteps,
                         ::testing::Values(StepCase{"previous_at_first", 0, false, 0, false},
                                           StepCase{"next_at_last", 1, true, 1, false},
                                           StepCase{"next_from_first", 0, true, 1, true},
                                           StepCase{"previous_from_last", 1, false, 0, true}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

// 8. Edit mode: 7-point line, the editor's root and its balls (three extra on id 8); a throw
//    lights an arranged bulb and records nothing as a play clear. Play mode: 3 points, stage 0.
TEST_F(EditorFixture, ModesSwitchLineRootAndJudge) {
  open(twoStages());
  eng::GameObject& bulb = place(ed(), objType::star, {boardtest::kSlotX, 2});
  ed().board().saveStageSetter->stageID = 8;
  ed().board().saveStageSetter->ballTypeList = {ColorType::red};
  ed().modeManager().OnClickEdit();
  EXPECT_EQ(ed().board().guideLine->DrawPointCount, 7);
  EXPECT_FALSE(ed().editor().selectCanvas->activeSelf());
  EXPECT_TRUE(ed().editor().editCanvas->activeSelf());
  EXPECT_TRUE(ed().board().saveStage->activeSelf());
  EXPECT_EQ(ed().board().ballSpawner->spawnBallColorTypeList,
            (std::vector<ColorType>{ColorType::red, ColorType::nonColor, ColorType::nonColor, ColorType::nonColor}));

  ed().step();
  auto path = ed().game().throwAt({boardtest::kSlotX, 5});
  ASSERT_GE(path.size(), 3u);
  EXPECT_TRUE(bulb.GetComponent<Lights>()->isClear);
  EXPECT_EQ(ed().game().ballsLeft(), 3);
  EXPECT_TRUE(ed().game().services().userData->userStarDataList.empty());
  EXPECT_FALSE(ed().board().stageSetter->clearUI->gameObject().activeSelf());
}

TEST_F(EditorFixture, PlayModePlaysTheCatalogueFromTheFirstStage) {
  open(twoStages());
  ed().modeManager().OnClickPlay();
  ed().step();
  EXPECT_EQ(ed().board().guideLine->DrawPointCount, 3);
  EXPECT_TRUE(ed().editor().playCanvas->activeSelf());
  EXPECT_FALSE(ed().board().saveStage->activeSelf());
  EXPECT_EQ(ed().board().stageSetter->lightList.size(), 1u);
  auto path = ed().game().throwAt({boardtest::kSlotX - 0.26f, 5});
  ASSERT_GE(path.size(), 2u);
  EXPECT_TRUE(ed().game().outcome().cleared);
}

// 9. Test saves, then builds the catalogue's stage of that number into the play root.
TEST_F(EditorFixture, TestSavesThenBuildsTheCatalogueStage) {
  open(twoStages(), 1);
  place(ed(), objType::batery, {0, 0});
  ed().stageMaker().TestStage();
  ed().step();
  ASSERT_TRUE(saved(1));
  EXPECT_EQ(saved(1)->objStructList.size(), 1u);
  EXPECT_TRUE(ed().board().stageRoot->activeSelf());
  EXPECT_FALSE(ed().board().saveStage->activeSelf());
  EXPECT_EQ(ed().board().stageSetter->lightList.size(), 2u);  // catalogue stage 1's bulbs
}

TEST_F(EditorFixture, TestOfANumberBeyondTheCatalogueSavesAndLeavesTheBoard) {
  open(twoStages(), 9);
  ed().modeManager().OnClickEdit();
  place(ed(), objType::batery, {0, 0});
  eng::log::CaptureSink log;
  ed().stageMaker().TestStage();
  ed().step();
  EXPECT_TRUE(saved(9));
  EXPECT_TRUE(log.contains("no stage 9 to test"));
  EXPECT_TRUE(ed().board().saveStage->activeSelf());
  EXPECT_EQ(ed().rootPieces().size(), 1u);
}

// 10. A failed write loses nothing: a piece that cannot be saved, or a folder that cannot be
//     written, leaves the older file whole; a good save replaces it completely.
TEST_F(EditorFixture, FailedSaveLeavesTheOlderFileAndAGoodOneReplacesIt) {
  open(twoStages(), 7);
  place(ed(), objType::star, {0, 2});
  ed().stageMaker().SaveStage();
  const std::string first = devtest::readAll(fileOf(7));

  eng::GameObject& stray = ed().world().CreateObject("Stray", ed().board().saveStage);
  eng::log::CaptureSink log;
  EXPECT_FALSE(ed().stageSaver().SaveStageData());
  EXPECT_TRUE(log.contains("\"Stray\" has no kind marker"));
  EXPECT_EQ(devtest::readAll(fileOf(7)), first);

  ed().world().Destroy(&stray);
  place(ed(), objType::batery, {1, 1});
  EXPECT_TRUE(ed().stageSaver().SaveStageData());
  ASSERT_TRUE(saved(7));
  EXPECT_EQ(saved(7)->objStructList.size(), 2u);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder().path() / "Saves"))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"stage7.json"}) << "no temporary file left behind";
}

TEST_F(EditorFixture, UnwritableDataFolderFailsWithAMessage) {
  open(twoStages(), 2);
  const auto blocker = folder().path() / "not-a-folder";
  devtest::writeAll(blocker, "x");
  ed().stageSaver().dataDir = blocker;
  eng::log::CaptureSink log;
  EXPECT_FALSE(ed().stageSaver().SaveStageData());
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(devtest::readAll(blocker), "x");
}

// 10b. At the stage bounds a save goes through; one past them is refused with the reason the
//      game would give, and the good save it would have replaced stays whole.
TEST_F(EditorFixture, ASavePastTheBoundsIsRefusedAndKeepsTheGoodOne) {
  struct Case {
    const char* name;
    void (*fill)(headless::EditorGame&, size_t);
    size_t atTheBound;
    const char* says;
  };
  const Case cases[] = {
      {"balls", [](headless::EditorGame& ed, size_t n) { ed.board().saveStageSetter->ballTypeList.assign(n, ColorType::red); },
       StageFile::kMaxBalls, "ballTypeList"},
      {"pieces",
       [](headless::EditorGame& ed, size_t n) {
         while (ed.board().saveStage->children().size() < n)
           place(ed, objType::batery, {0, static_cast<float>(ed.board().saveStage->children().size()) * 0.01f});
       },
       StageFile::kMaxPieces, "objStructList"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(twoStages(), 9);
    c.fill(ed(), c.atTheBound);
    ASSERT_TRUE(ed().stageSaver().SaveStageData()) << ed().stageSaver().lastRefusal;
    EXPECT_TRUE(ed().stageSaver().lastRefusal.empty());
    const std::string good = devtest::readAll(fileOf(9));
    c.fill(ed(), c.atTheBound + 1);
    eng::log::CaptureSink log;
    EXPECT_FALSE(ed().stageSaver().SaveStageData());
    EXPECT_NE(ed().stageSaver().lastRefusal.find(c.says), std::string::npos) << ed().stageSaver().lastRefusal;
    EXPECT_NE(ed().stageSaver().lastRefusal.find("the previous save is kept"), std::string::npos);
    EXPECT_EQ(log.count("not saved"), 1u);
    EXPECT_EQ(devtest::readAll(fileOf(9)), good);
  }
}

// 11. The stage tool's checks run before every save; what they find is kept for the panel and
//     logged, and the work in progress is saved all the same. A clean stage has no findings.
TEST_F(EditorFixture, SaveShowsTheStageToolFindingsAndStillSaves) {
  open(twoStages(), 4);
  ed().stageSaver().checkStage = stagetool::checkStage;
  ed().modeManager().OnClickEdit();
  const std::vector<std::string>& found = ed().stageSaver().lastFindings;
  auto has = [&](const std::string& s) {
    return std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.find(s) != std::string::npos; });
  };
  place(ed(), objType::star, {-2, 3});
  eng::log::CaptureSink log;
  ed().stageMaker().SaveStage();
  EXPECT_TRUE(has("no ball"));
  EXPECT_TRUE(log.contains("no ball"));
  ASSERT_TRUE(saved(4));

  ed().board().saveStageSetter->ballTypeList = {ColorType::red};
  place(ed(), objType::star, {-2, 3.2f});  // on top of the first
  ed().stageMaker().SaveStage();
  EXPECT_TRUE(has("overlaps"));
  ASSERT_TRUE(saved(4));
  EXPECT_EQ(saved(4)->objStructList.size(), 2u);

  ed().stageSaver().Remove();
  place(ed(), objType::star, {0, 3});
  ed().stageMaker().SaveStage();
  EXPECT_TRUE(found.empty()) << found.front();
}
