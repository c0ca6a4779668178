// UI tweens: slides of anchored positions (the menu panels), fades that keep the colour, and
// the end when the element's object goes.
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"
#include "ui/UiFixture.h"

using namespace eng;
using ui_test::UiScene;

// Runs tweens on UI elements and a sprite by stepping a world that has a Tweens system added, with
// fixed frame times so that progress can be worked out by hand. The tests look at a value midway,
// at the exact values once the duration has passed, and at what happens when the target is
// destroyed before the end.
TEST(UiTweens, PanelSlideMovesTheAnchoredPositionAndEndsOnTheValue) {
  UiScene s;
  auto& tweens = s.world.AddSystem(std::make_unique<Tweens>(s.world));
  auto& panel = s.node("Home", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  bool done = false;
  tweenAnchoredY(tweens, panel, 2208, 0.2f).setEase(Ease::Linear).onComplete([&] { done = true; });
  FrameDriver frames(s.world, 0.05f);
  frames.step(2);
  // Two frames of 0.05 s are half of the 0.2 s, which with linear easing is 1104.
  EXPECT_NEAR(panel.anchoredY(), 2208 * 0.5f, 1.0f);
  frames.step(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(panel.anchoredY(), 2208);
  EXPECT_NEAR(s.screenPointIn(panel.gameObject(), {0, 0}).y, 2208, 1e-2f) << "just above the screen";
}

TEST(UiTweens, AlphaFadesKeepTheColourAndColourTweensMoveAllChannels) {
  UiScene s;
  auto& tweens = s.world.AddSystem(std::make_unique<Tweens>(s.world));
  auto& backdrop = s.box("Backdrop", nullptr, {0, 0}, {100, 100}).gameObject().AddComponent<Image>();
  backdrop.setColor({0.2f, 0.3f, 0.4f, 0});
  tweenAlpha(tweens, backdrop, 180.0f / 255, 0.3f);
  GameObject& bulb = s.world.CreateObject("Bulb");
  auto& sprite = bulb.AddComponent<SpriteRenderer>();
  tweenColor(tweens, sprite, {1, 0, 0, 1}, 0.3f);
  // Five frames of 0.1 s run past both 0.3 s tweens, so the exact end values can be compared.
  FrameDriver(s.world, 0.1f).step(5);
  EXPECT_EQ(backdrop.color(), (Color{0.2f, 0.3f, 0.4f, 180.0f / 255}));
  EXPECT_EQ(sprite.color(), (Color{1, 0, 0, 1}));
}

TEST(UiTweens, DestroyingTheElementEndsItsTweenQuietly) {
  UiScene s;
  auto& tweens = s.world.AddSystem(std::make_unique<Tweens>(s.world));
  auto& button = s.box("Retry", nullptr, {0, -550}, {300, 100});
  bool done = false;
  Tween t = tweenAnchoredY(tweens, button, 0, 0.3f).onComplete([&] { done = true; });
  FrameDriver frames(s.world, 0.05f);
  frames.step(2);
  s.world.Destroy(&button.gameObject());
  // The object goes 0.1 s into a 0.3 s tween; these further 0.5 s would let a surviving tween
  // finish and set done.
  frames.step(10);
  EXPECT_FALSE(done);
  EXPECT_FALSE(t.isActive());
}
