// A shipped stage through the editor: loaded into the editor's root, one piece moved, saved and
// read back. Everything but the moved piece comes back as the catalogue holds it, hints
// included. Two fields are rewritten by rule: a colourless bar or box is saved white (it turns
// white when it starts), and a colour box's width is its picture's (the builder ignores it).
#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/StageSetter.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/StageArranger.h"
#include "stage/ModeManager.h"
#include "stage/ShippedStages.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"

using editortest::EditorFixture;

namespace {

constexpr eng::Vec3 kMove{0.75f, -0.5f, 0};

// What the editor writes for the catalogue's record, by the two rules above.
StageInfo asTheEditorWrites(StageInfo info, float colorBoxWidth) {
  for (boxStruct& b : info.boxStructList)
    if (b.isNonColorBox) b.thisColor = ColorType::nonColor;
  for (boxStruct& b : info.triangleStructList) {
    if (b.isNonColorBox) b.thisColor = ColorType::nonColor;
    b.sizeX = colorBoxWidth;
  }
  return info;
}

float colorBoxPictureWidth(headless::EditorGame& ed) {
  eng::GameObject& box = scene::addPiece(ed.world(), *ed.board().stageLoader, *ed.board().stageRoot,
                                         objType::triangle, {0, 0});
  const float w = box.GetComponent<eng::SpriteRenderer>()->size().x;
  ed.world().Destroy(&box);
  return w;
}

eng::GameObject* firstPiece(headless::EditorGame& ed) {
  for (eng::GameObject* o : ed.rootPieces())
    if (o->GetComponent<ObjectType>()) return o;
  return nullptr;
}

class ShippedRoundTrip : public EditorFixture, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(ShippedRoundTrip, MovedPieceAndEverythingElseUnchanged) {
  const int index = GetParam();
  open({});
  auto original = ed().game().services().stageList->GetStageInfo(index);
  ASSERT_TRUE(original);
  ASSERT_FALSE(original->objStructList.empty());
  const float boxWidth = colorBoxPictureWidth(ed());

  ed().stageMaker().loadStageNum = index;
  ed().stageMaker().saveStageNum = original->stageID;
  ed().stageMaker().MoidfiyStage();
  ed().step(3);  // started, cages closed on their bulbs
  eng::GameObject* piece = firstPiece(ed());
  ASSERT_NE(piece, nullptr);
  piece->transform().setPosition(piece->transform().position() + kMove);
  ed().stageMaker().SaveStage();

  auto back = saved(original->stageID);
  ASSERT_TRUE(back);
  StageInfo expected = asTheEditorWrites(*original, boxWidth);
  expected.objStructList[0].objPos = expected.objStructList[0].objPos + kMove;
  EXPECT_EQ(back->objStructList[0].objPos, expected.objStructList[0].objPos);
  EXPECT_EQ(back->hintDirList, expected.hintDirList);
  EXPECT_EQ(*back, expected);
}

INSTANTIATE_TEST_SUITE_P(Editor, ShippedRoundTrip,
                         ::testing::Range(0, static_cast<int>(ShippedStages().size())),
                         [](const ::testing::TestParamInfo<int>& p) { return "stage" + std::to_string(p.param); });

// After test throws the designer lays the root out again: bulbs unlit, balls back, same record.
TEST_F(EditorFixture, RebuildUndoesThrowsAndKeepsTheRecord) {
  open({});
  ed().modeManager().OnClickEdit();
  ed().stageMaker().loadStageNum = 0;
  ed().stageMaker().saveStageNum = 0;
  ed().stageMaker().MoidfiyStage();
  ed().step();
  ASSERT_GE(ed().game().throwAt({0.26f, 5}).size(), 2u);
  StageSetter& judge = *ed().board().saveStageSetter;
  ASSERT_FALSE(judge.lightList.empty());
  ASSERT_TRUE(judge.lightList.front()->isClear);
  StageInfo before;
  ASSERT_TRUE(ed().stageSaver().BuildRecord(before));

  ASSERT_TRUE(scene::rebuildRoot(ed().stageSaver(), *ed().board().stageLoader, *ed().editor().scratchCatalogue));
  ed().step();
  StageInfo after;
  ASSERT_TRUE(ed().stageSaver().BuildRecord(after));
  EXPECT_EQ(after, before);
  for (const Lights* l : judge.lightList) EXPECT_FALSE(l->isClear);
  EXPECT_EQ(ed().game().ballsLeft(), static_cast<int>(before.ballTypeList.size()));
  EXPECT_EQ(ed().board().stageLoader->stageList, ed().game().services().stageList);
}
