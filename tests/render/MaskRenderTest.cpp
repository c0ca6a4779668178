// Mask kinds in rendered pixels: a stencil mask limits its children to its shape, an
// InvertedMaskImage draws only outside the mask above it, masks nest, and the stencil is
// restored for what comes after.
#include <gtest/gtest.h>

#include "platform/ui/InvertedMaskImage.h"
#include "render/RenderFixture.h"

using namespace eng;
using render_test::DrawScene;
using render_test::near;

namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

// Canvas units; on 180 x 320 pixels one unit is 320/2208 px, so the circle mask of 1200
// units is about 174 px across. Probes: the centre, a point inside the mask's square but
// outside its circle (the square's corner region), and a point outside the square.
const Vec2 kCentre{0, 0}, kCorner{-540, 540}, kOutside{0, -800};

struct MaskScene : DrawScene {
  Image* mask;
  MaskScene() : DrawScene(180, 320) {
    mask = &image_("Mask", nullptr, {0, 0}, {1200, 1200}, kBlue, pictures.standard("circle"));
    mask->setMask(true);
    mask->setShowMaskGraphic(false);
  }
};

}  // namespace

TEST(MaskRender, ChildrenDrawOnlyInsideTheMaskShape) {
  MaskScene s;
  s.image_("Child", &s.mask->gameObject(), {0, 0}, {2000, 2000}, kRed);
  s.render();
  EXPECT_TRUE(near(s.atCanvas(kCentre), kRed));
  EXPECT_TRUE(near(s.atCanvas(kCorner), kBlack)) << "inside the square, outside the circle";
  EXPECT_TRUE(near(s.atCanvas(kOutside), kBlack));
}

TEST(MaskRender, AShownMaskGraphicDrawsItsOwnShape) {
  MaskScene s;
  s.mask->setShowMaskGraphic(true);
  s.image_("Small", &s.mask->gameObject(), {300, 0}, {200, 200}, kRed);
  s.render();
  EXPECT_TRUE(near(s.atCanvas(kCentre), kBlue));
  EXPECT_TRUE(near(s.atCanvas({300, 0}), kRed));
  EXPECT_TRUE(near(s.atCanvas(kCorner), kBlack));
}

TEST(MaskRender, InvertedMaskImageDrawsOnlyOutsideTheMask) {
  MaskScene s;
  // What lies behind: a green board sprite over the whole screen.
  s.sprite("Board", {0, 0}, kGreen).setSize({40, 40});
  s.box("Cover", &s.mask->gameObject(), {0, 0}, {2000, 2000}).gameObject().AddComponent<InvertedMaskImage>().setColor(
      kRed);
  s.render();
  EXPECT_TRUE(near(s.atCanvas(kCentre), kGreen)) << "the board shows through the shape";
  EXPECT_TRUE(near(s.atCanvas(kCorner), kRed)) << "covered outside the circle";
  EXPECT_TRUE(near(s.atCanvas(kOutside), kRed)) << "covered outside the mask's square too";
  EXPECT_TRUE(near(s.atCanvas({0, 1050}), kGreen)) << "beyond the cover's own rectangle";
}

TEST(MaskRender, InvertedMaskImageWithoutAMaskDrawsNothing) {
  DrawScene s(180, 320);
  s.box("Cover", nullptr, {0, 0}, {2000, 2000}).gameObject().AddComponent<InvertedMaskImage>().setColor(kRed);
  s.render();
  EXPECT_TRUE(near(s.atCanvas(kCentre), kBlack));
}

TEST(MaskRender, NestedMasksIntersectAndTheStencilIsRestoredAfterwards) {
  MaskScene s;
  // A second mask: a square shifted right, so the intersection is the right part of the circle.
  auto& inner = s.image_("Inner", &s.mask->gameObject(), {400, 0}, {600, 600}, kBlue);
  inner.setMask(true);
  inner.setShowMaskGraphic(false);
  s.image_("Deep", &inner.gameObject(), {0, 0}, {3000, 3000}, kRed);
  s.image_("Later", nullptr, {-540, 540}, {100, 100}, kGreen);  // after the mask, at its corner
  s.render();
  EXPECT_TRUE(near(s.atCanvas({400, 0}), kRed)) << "inside both";
  EXPECT_TRUE(near(s.atCanvas({-300, 0}), kBlack)) << "inside the circle only";
  EXPECT_TRUE(near(s.atCanvas({580, 250}), kBlack)) << "inside the square, outside the circle";
  EXPECT_TRUE(near(s.atCanvas({-540, 540}), kGreen)) << "a later image is not masked";
}

TEST(MaskRender, AMaskScaledUpGrowsWhatItShows) {
  // The wipe: a mask image grown from scale 1 until it covers the screen.
  MaskScene s;
  s.image_("Fill", &s.mask->gameObject(), {0, 0}, {6000, 6000}, kRed);
  s.mask->transform().setLocalScale({0.25f, 0.25f, 1});
  s.render();
  EXPECT_TRUE(near(s.atCanvas({-400, 0}), kBlack));
  s.mask->transform().setLocalScale({4, 4, 1});
  s.render();
  for (Vec2 p : {Vec2{-600, -1100}, Vec2{600, 1100}, Vec2{0, 0}}) EXPECT_TRUE(near(s.atCanvas(p), kRed));
}
