// Camera projection and sprites: placement through the camera, tint, stretched (sliced)
// drawing that keeps the corners, flips and rotation.
#include <gtest/gtest.h>

#include "render/RenderFixture.h"

using namespace eng;
using render_test::DrawScene;
using render_test::near;

TEST(Camera, WorldToScreenAndBack) {
  DrawScene s(90, 160);  // size 10: 8 pixels per unit, centre at (45, 80)
  Vec2 screen{90, 160};
  struct Case {
    Vec3 camPos;
    float camRot;
    Vec2 world, expected;
  } cases[] = {
      {{0, 0, -10}, 0, {0, 0}, {45, 80}},
      {{0, 0, -10}, 0, {1, 2}, {53, 96}},
      {{2, -1, -10}, 0, {2, -1}, {45, 80}},
      {{0, 0, -10}, 90, {0, 1}, {53, 80}},  // camera turned left: world up points screen right
  };
  for (const Case& c : cases) {
    s.camera->transform().setLocalPosition(c.camPos);
    s.camera->transform().setLocalRotationZ(c.camRot);
    Vec2 p = s.camera->worldToScreenPoint({c.world, 0}, screen);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    Vec3 back = s.camera->screenToWorldPoint(p, screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_EQ(back.z, 0);
  }
  // The World's screen is the default, and a larger size shows more of the world.
  s.camera->transform().setLocalPosition({0, 0, -10});
  s.camera->transform().setLocalRotationZ(0);
  EXPECT_NEAR(s.camera->worldToScreenPoint({1, 0, 0}).x, 53, 1e-3f);
  s.camera->setOrthographicSize(20);
  EXPECT_NEAR(s.camera->worldToScreenPoint({1, 0, 0}).x, 49, 1e-3f);
}

TEST(Camera, MainPrefersTheTaggedActiveCamera) {
  World w;
  EXPECT_EQ(Camera::main(w), nullptr);
  Camera& other = w.CreateObject("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(w), &other);
  GameObject& m = w.CreateObject("Main");
  m.setTag("MainCamera");
  Camera& main = m.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(w), &main);
  m.SetActive(false);
  EXPECT_EQ(Camera::main(w), &other);
}

TEST(SpriteRender, TintPlacementAndBackground) {
  DrawScene s(90, 160);
  s.camera->setBackgroundColor({0, 0, 0.5f, 1});
  s.sprite("Bulb", {2, 0}, {1, 0, 0, 1});  // 2 x 2 units = 16 x 16 px centred at (61, 80)
  s.render();
  EXPECT_TRUE(near(s.at(61, 80), {1, 0, 0, 1}));
  EXPECT_TRUE(near(s.at(54, 73), {1, 0, 0, 1}));
  EXPECT_TRUE(near(s.at(51, 80), {0, 0, 0.5f, 1})) << "left of the sprite";
  EXPECT_TRUE(near(s.at(10, 10), {0, 0, 0.5f, 1}));

  // Half alpha blends over the background.
  s.world.Find("Bulb")->GetComponent<SpriteRenderer>()->setColor({1, 0, 0, 0.5f});
  s.render();
  EXPECT_TRUE(near(s.at(61, 80), {0.5f, 0, 0.25f, 1}, 0.01f));
}

TEST(SpriteRender, SlicedSpritesKeepTheirCornersWhenStretched) {
  DrawScene s(90, 160);
  auto pic = pictures::roundedRect(64, 64, 24);  // border 25 px; 100 px per unit: 0.25 units
  auto& bar = s.sprite("Bar", {0, 0}, Color::white(), 0, pic);
  bar.setSize({8, 1});
  const DrawList& list = s.build();
  ASSERT_EQ(list.commands.size(), 9u);
  // The bottom-left corner cell: 0.25 units = 2 px on each side, whatever the stretch.
  const DrawQuad& corner = list.commands[0].quad;
  EXPECT_NEAR(corner.axisU.x, 2.0f, 1e-3f);
  EXPECT_NEAR(corner.axisV.y, 2.0f, 1e-3f);  // raster y runs down
  EXPECT_NEAR(corner.u1, 25.0f / 64, 1e-5f);
  // The middle cell stretches: 8 - 0.5 units wide.
  EXPECT_NEAR(list.commands[4].quad.axisU.x, 7.5f * 8, 1e-3f);

  // Simple mode draws the picture at its own size (0.64 units) and ignores the set size.
  bar.setDrawMode(SpriteDrawMode::Simple);
  EXPECT_NEAR(bar.size().x, 0.64f, 1e-5f);
  ASSERT_EQ(s.build().commands.size(), 1u);
  EXPECT_NEAR(s.list.commands[0].quad.axisU.x, 0.64f * 8, 1e-3f);
}

TEST(SpriteRender, RotationAndFlipTurnThePicture) {
  DrawScene s(90, 160);
  // An arrow pointing up, 4.8 x 6.4 units (38 x 51 px): its head is wide, its shaft narrow.
  auto& arrow = s.sprite("Arrow", {0, 0}, Color::white(), 0, pictures::arrow(96, 128));
  arrow.setDrawMode(SpriteDrawMode::Simple);
  arrow.transform().setLocalScale({5, 5, 1});
  // Probes in the arrow's own frame (pixels, y up): beside the shaft under the head, and
  // beside the shaft near the tail.
  const Vec2 head{-12, 8}, tail{-12, -18};
  auto lit = [&](Vec2 local, float deg) {
    Vec2 p = rotateDeg(local, deg);
    return s.at(static_cast<int>(45 + p.x), static_cast<int>(80 - p.y)).r > 0.9f;
  };
  s.render();
  EXPECT_TRUE(lit(head, 0));
  EXPECT_FALSE(lit(tail, 0));
  arrow.transform().setLocalRotationZ(90);
  s.render();
  EXPECT_TRUE(lit(head, 90)) << "turned left, the head follows";
  EXPECT_FALSE(lit(tail, 90));
  arrow.setFlipY(true);
  s.render();
  EXPECT_FALSE(lit(head, 90)) << "flipped: the head is at the other end";
  EXPECT_TRUE(lit({head.x, -head.y}, 90));
}
