// Piece templates: kind markers, tags and layers, the parts each component finds by position,
// and what the board shows: every piece draws, and a lit bulb reads clearly brighter than an
// unlit one in its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PieceBoard.h"
#include "core/VaskUtil.h"
#include "pieces/Batery.h"
#include "pieces/BateryLight.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/LightEffecter.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "pieces/Star.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace pieces_test {
namespace {

using C = ColorType;

TEST_F(PieceBoard, EveryTemplateCarriesItsKindTagAndLayer) {
  // Pieces on the default layer turn the aiming path, while it passes through those on the
  // ignore-raycast layer.
  const int reflect = eng::kLayerDefault, cross = eng::kLayerIgnoreRaycast;
  const struct {
    eng::Template t;
    objType kind;
    const char* tag;
    int layer;
    bool hasComponent;
  } cases[] = {
      {scene::BulbTemplate(art()), objType::star, "STAR", reflect, false},
      {scene::BarTemplate(art()), objType::box, "box", reflect, false},
      {scene::ColorBoxTemplate(art()), objType::triangle, "box", reflect, false},
      {scene::PrisonTemplate(art()), objType::prison, "Untagged", cross, false},
      {scene::KeyTemplate(art()), objType::key, "Untagged", cross, false},
      {scene::BatteryTemplate(art()), objType::batery, "Untagged", cross, false},
  };
  // The pieces pile up at the origin, which does no harm because no frame is stepped and only
  // their components, tags and layers are read.
  for (const auto& c : cases) {
    eng::GameObject& o = place(c.t, {0, 0});
    // Asserted rather than expected, since the next line dereferences the marker.
    ASSERT_NE(o.GetComponent<ObjectType>(), nullptr) << c.t.name;
    EXPECT_EQ(o.GetComponent<ObjectType>()->thisType, c.kind) << c.t.name;
    EXPECT_EQ(o.tag(), c.tag) << c.t.name;
    EXPECT_EQ(o.layer(), c.layer) << c.t.name;
    EXPECT_NE(o.GetComponent<eng::Collider2D>(), nullptr) << c.t.name;
  }
}

// Position here means child index: the glass is the bulb's second child, and the effect's children
// are glow, mask and sprite in that order. Reordering children in a template breaks these lookups
// even when every part is still present.
TEST_F(PieceBoard, ComponentsFindTheirPartsByPosition) {
  Lights& l = bulb(C::red, {0, 0});
  ASSERT_NE(l.glassSprite, nullptr);
  EXPECT_EQ(&l.glassSprite->gameObject(), l.gameObject().children()[1].get());
  ASSERT_NE(l.lightEffecter, nullptr);
  const auto& fx = l.lightEffecter->gameObject().children();
  ASSERT_EQ(fx.size(), 3u);
  EXPECT_EQ(&l.lightEffecter->glowSprite->gameObject(), fx[0].get());
  EXPECT_EQ(&l.lightEffecter->maskTrans->gameObject(), fx[1].get());
  EXPECT_EQ(&l.lightEffecter->thisSprite->gameObject(), fx[2].get());
  EXPECT_TRUE(l.lightEffecter->lightParticle);
  EXPECT_NE(l.thisCollider, nullptr);

  Batery& b = battery({0, 0});
  ASSERT_NE(b.thisLight, nullptr);
  // The battery's light is checked for a box collider on its own object, apart from the battery's
  // collider.
  EXPECT_NE(b.thisLight->gameObject().GetComponent<eng::BoxCollider2D>(), nullptr);
  EXPECT_NE(star(C::red, {0, 0}).thisCollider, nullptr);
}

// Draws the board headless at phone scale (100 px per unit, like the reference screen).
class PieceLook : public PieceBoard {
 protected:
  // At 100 px per unit the picture covers 3 by 3 units, from -1.5 to 1.5 on both axes, so sampled
  // points must lie inside that range.
  static constexpr int kSize = 300;
  PieceLook() {
    world.AddSystem(std::make_unique<eng::Screen>(kSize, kSize));
    eng::GameObject& cam = world.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<eng::Camera>();
    // The orthographic size is half the visible height in world units: 300 / 200 gives 1.5, so 3
    // units fill 300 px.
    camera.setOrthographicSize(kSize / 200.0f);
    camera.setBackgroundColor(VaskUtil::GetChpaterColor(0));
  }
  // Returns a reference to the one image that each call draws over, so copy it to keep a picture.
  // at() and changedPixels() read the latest drawing and need a draw() first.
  const eng::RgbaImage& draw() {
    eng::DrawSettings s;
    s.screen = {float(kSize), float(kSize)};
    eng::buildDrawList(world, s, list_);
    image_.resize(kSize, kSize);
    eng::SoftwareRenderer().render(list_, image_);
    return image_;
  }
  // The pixel at a world point (camera at the origin, 100 px per unit).
  eng::Color at(eng::Vec2 p) {
    // Image rows run downwards, so y is subtracted: {0.2, 0.1} lands on column 170, row 140.
    return image_.colorAt(int(kSize / 2 + p.x * 100), int(kSize / 2 - p.y * 100));
  }
  // Rec. 709 weights, in which green counts most and blue least.
  static float luma(eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
  // Walks the pixels four bytes at a time and adds up the red and green differences. Changes of 12
  // and 12 make 24 and do not count, while 12 and 13 do. Both images must have the same size.
  int changedPixels(const eng::RgbaImage& before) const {
    int n = 0;
    for (size_t i = 0; i < image_.pixels.size(); i += 4)
      if (std::abs(int(image_.pixels[i]) - int(before.pixels[i])) + std::abs(int(image_.pixels[i + 1]) - int(before.pixels[i + 1])) > 24) ++n;
    return n;
  }

 private:
  eng::DrawList list_;
  eng::RgbaImage image_;
};

TEST_F(PieceLook, LitBulbIsClearlyBrighterAndInItsColour) {
  for (C c : {C::red, C::yellow, C::blue}) {
    Lights& l = bulb(c, {0, 0});
    step();
    draw();
    const eng::Color unlit = at({0.2f, 0.1f}), halo = at({0.6f, 0});  // in the glass; beside it
    // Lit directly, without a ball, so nothing else enters the picture between the two drawings.
    l.LightOn(c);
    stepSeconds(0.5);
    draw();
    const eng::Color litNow = at({0.2f, 0.1f}), haloNow = at({0.6f, 0});
    // Unlit the glass is mostly the board seen through it; lit it is the bulb's colour.
    EXPECT_GT(std::max({litNow.r - unlit.r, litNow.g - unlit.g, litNow.b - unlit.b}), 0.25f) << int(c);
    EXPECT_GT(luma(haloNow), luma(halo) + 0.02f) << int(c);  // the glow reaches beyond the glass
    const eng::Color want = VaskUtil::ReturnColor(c);
    // The lit glass is expected at about 95% of the pure colour, so a full channel of 1.0 has to
    // read at least 0.83.
    EXPECT_NEAR(litNow.r, want.r * 0.95f, 0.12f) << int(c);
    EXPECT_NEAR(litNow.g, want.g * 0.95f, 0.12f) << int(c);
    EXPECT_NEAR(litNow.b, want.b * 0.95f, 0.12f) << int(c);
    // Every bulb stands on the same spot, so the old one has to go before the next colour's unlit
    // picture is taken.
    world.Destroy(&l.gameObject());
    step();
  }
}

TEST_F(PieceLook, EveryPieceShowsOnTheBoard) {
  draw();
  // Kept as a copy, because a reference would follow later drawings and the comparison would then
  // find no changed pixels.
  const eng::RgbaImage empty = draw();
  for (const eng::Template& t : {scene::BulbTemplate(art()), scene::BarTemplate(art()), scene::ColorBoxTemplate(art()),
                                 scene::PrisonTemplate(art()), scene::KeyTemplate(art()),
                                 scene::BatteryTemplate(art()), scene::StarTemplate(art())}) {
    eng::GameObject& o = place(t, {0, 0});
    step();
    draw();
    EXPECT_GT(changedPixels(empty), 1500) << t.name;  // at least 0.15 square units of picture
    // Removed so that the next piece is compared with the bare board and cannot pass on pixels
    // left by this one.
    world.Destroy(&o);
    step();
  }
}

}  // namespace
}  // namespace pieces_test
