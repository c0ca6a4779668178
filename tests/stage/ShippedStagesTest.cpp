// The shipped stage documents: embedded in file-name order, each one readable and well formed
// (typed lists match the pieces of their kind, everything on the board).
#include "stage/ShippedStages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scene/BoardGeometry.h"
#include "stage/StageFile.h"

namespace {

// Comparisons are strict, so a point exactly on a wall or floor line counts as off the board. Only
// x and y are looked at; z may hold anything.
bool onBoard(const eng::Vec3& p) {
  return p.x > board::kWallLeftX && p.x < board::kWallRightX && p.y > board::kFloorY && p.y < board::kWallTopY;
}

size_t countOf(const StageInfo& s, objType kind) {
  return static_cast<size_t>(std::count_if(s.objStructList.begin(), s.objStructList.end(),
                                           [&](const objectStruct& o) { return o.thisType == kind; }));
}

TEST(ShippedStages, EmbeddedInFileNameOrder) {
  auto stages = ShippedStages();
  ASSERT_FALSE(stages.empty());
  EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end(),
                             [](const ShippedStage& a, const ShippedStage& b) { return a.name < b.name; }));
  auto catalogue = ShippedCatalogue();
  // This must stop the test on a mismatch, because the loop below indexes both lists with the same
  // i.
  ASSERT_EQ(catalogue.size(), stages.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ(catalogue[i].stageInfo, stages[i].text);
    EXPECT_EQ(catalogue[i].starCount, -1);
  }
}

TEST(ShippedStages, EveryDocumentIsAWellFormedStage) {
  for (const ShippedStage& doc : ShippedStages()) {
    SCOPED_TRACE(std::string(doc.name));
    StageInfo s;
    // An unreadable document ends the whole test here, so the documents after it go unchecked in
    // that run.
    ASSERT_NO_THROW(StageFile::Read(doc.text, s));
    // The count is stored apart from the list, so the two can disagree. A negative count becomes a
    // huge size_t and fails here too.
    EXPECT_EQ(static_cast<size_t>(s.ballCount), s.ballTypeList.size());
    EXPECT_FALSE(s.ballTypeList.empty());
    EXPECT_EQ(s.starColorList.size(), countOf(s, objType::star));
    EXPECT_EQ(s.boxStructList.size(), countOf(s, objType::box));
    EXPECT_EQ(s.triangleStructList.size(), countOf(s, objType::triangle));
    EXPECT_EQ(s.prisonIndexList.size(), countOf(s, objType::prison));
    EXPECT_EQ(s.keyStructList.size(), countOf(s, objType::key));
    EXPECT_TRUE(onBoard(s.spawnPos));
    for (const objectStruct& o : s.objStructList) {
      EXPECT_TRUE(onBoard(o.objPos)) << o.objPos.x << "," << o.objPos.y;
      // The reader keeps any 32-bit kind, so the range 0 to 5 has to be enforced here.
      EXPECT_GE(static_cast<int>(o.thisType), 0);
      EXPECT_LE(static_cast<int>(o.thisType), 5);
    }
    // Only this direction is checked: a key whose pairPrisonIndex matches no prison still passes.
    for (int32_t prison : s.prisonIndexList)  // every prison can be opened
      EXPECT_TRUE(std::any_of(s.keyStructList.begin(), s.keyStructList.end(),
                              [&](const keyStruct& k) { return k.pairPrisonIndex == prison; }));
  }
}

}  // namespace
