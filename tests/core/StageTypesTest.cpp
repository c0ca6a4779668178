// Shared stage types: the integer values of the enumerations are part of every stage document
// and star record, and a fresh StageInfo is the empty stage the readers start from.
#include <gtest/gtest.h>

#include "core/ColorType.h"
#include "core/StageInfo.h"
#include "core/objType.h"
#include "core/starMatchStageStruct.h"

namespace {

TEST(StageTypes, EnumerationValuesAreTheStoredNumbers) {
  const std::pair<ColorType, int> colors[] = {{ColorType::red, 0}, {ColorType::yellow, 1}, {ColorType::blue, 2},
                                              {ColorType::nonColor, 3}, {ColorType::rainBow, 4}};
  for (auto [c, n] : colors) EXPECT_EQ(static_cast<int>(c), n);
  const std::pair<objType, int> kinds[] = {{objType::star, 0},   {objType::box, 1}, {objType::triangle, 2},
                                           {objType::prison, 3}, {objType::key, 4}, {objType::batery, 5}};
  for (auto [k, n] : kinds) EXPECT_EQ(static_cast<int>(k), n);
}

TEST(StageTypes, FreshStageInfoIsTheEmptyStageAndEqualityIsFieldByField) {
  StageInfo s;
  EXPECT_EQ(s.stageID, 0);
  EXPECT_EQ(s.spawnPos, eng::Vec3(0, 0, 0));
  EXPECT_EQ(s.ballCount, 0);
  EXPECT_TRUE(s.ballTypeList.empty() && s.objStructList.empty() && s.starColorList.empty() &&
              s.boxStructList.empty() && s.triangleStructList.empty() && s.prisonIndexList.empty() &&
              s.keyStructList.empty() && s.hintDirList.empty());
  // A difference deep in a nested record makes two stages unequal.
  StageInfo a, b;
  a.objStructList = b.objStructList = {objectStruct{objType::key, {1, 2, 0}, {}, {1, 1, 1}}};
  EXPECT_EQ(a, b);
  b.objStructList[0].objScale.z = 2;
  EXPECT_NE(a, b);
  EXPECT_EQ((starMatchStageStruct{}), (starMatchStageStruct{0, 0}));
}

}  // namespace
