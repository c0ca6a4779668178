// The board background shows the picture of the chapter asked for.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"
#include "screens/BackGroundSetter.h"

// Checks that SetSprite gives the object's sprite renderer the picture listed at the chapter's
// index, and that an index outside the list throws.
TEST(BackGroundSetter, ShowsThePictureOfTheChapterAndRefusesOthers) {
  eng::World world;
  auto& bg = world.CreateObject("BackGround");
  auto& sprite = bg.AddComponent<eng::SpriteRenderer>();
  auto& setter = bg.AddComponent<BackGroundSetter>();
  // Five entries make 0 to 4 valid, so 5 is the first index past the end.
  for (int i = 0; i < 5; ++i) setter.chpaterBGSpriteList.push_back(eng::pictures::solid(4));

  // Ends on 4, the picture expected after the refusals.
  for (int chapter : {3, 0, 4}) {
    setter.SetSprite(chapter);
    EXPECT_EQ(sprite.sprite(), setter.chpaterBGSpriteList[static_cast<size_t>(chapter)]);
  }
  EXPECT_THROW(setter.SetSprite(5), std::out_of_range);
  EXPECT_THROW(setter.SetSprite(-1), std::out_of_range);
  EXPECT_EQ(sprite.sprite(), setter.chpaterBGSpriteList[4]);  // unchanged by the refusals
}
