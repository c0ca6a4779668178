// Colour bars and boxes: bar sizing, the colour painted at start (white for colourless ones),
// and what a ball contact does: sound, repaint and swell, or nothing.
#include <gtest/gtest.h>

#include "PieceBoard.h"
#include "core/VaskUtil.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallThrower.h"

namespace pieces_test {
namespace {

using C = ColorType;

// Flies balls through bars and boxes near the origin and compares the ball's colour and scale, the
// sounds and the pulse count with what the piece should have caused. Most tests place the pieces,
// place a ball below, step once so that start-up painting is done, then fly the ball and read the
// results. Where the swell itself is measured, the flight is driven by hand and stopped at the
// repaint, because a finished flight no longer tells how long ago the contact was. Bulbs along the
// route serve as witnesses of the colour the ball really carries.
class ColorPieceTest : public PieceBoard {
 protected:
  // A ball below the piece at the origin, flown up through it and stopped above it.
  BallThrower& throughOrigin(C colour) {
    // The step between placing and flying matters: the pieces take their colour at start, so a
    // flight begun earlier could meet a bar or box that is not painted yet.
    BallThrower& b = ball(colour, {0, -2});
    step();
    fly(b, {{0, 1.5f}});
    return b;
  }
  static eng::Vec3 scaleOf(const BallThrower& b) { return b.transform().localScale(); }
};

// The collision shape is 0.15 narrower than the picture while the height stays 0.19: a bar of 4
// gets a shape of 3.85, one of 1 gets 0.85. The difference is a fixed amount, not a proportion,
// which is why two widths are tried.
TEST_F(ColorPieceTest, BarSizeAndShapeFollowSizeX) {
  const struct {
    float sizeX;
    eng::Vec2 picture, shape;
  } cases[] = {{4.0f, {4.0f, 0.19f}, {3.85f, 0.19f}}, {1.0f, {1.0f, 0.19f}, {0.85f, 0.19f}}};
  for (const auto& c : cases) {
    ColorBar& b = bar(C::red, c.sizeX, {0, 0});
    EXPECT_FLOAT_EQ(b.thisSprite->size().x, c.picture.x);
    EXPECT_FLOAT_EQ(b.thisSprite->size().y, c.picture.y);
    EXPECT_FLOAT_EQ(b.thisCollider->size().x, c.shape.x);
    EXPECT_FLOAT_EQ(b.thisCollider->size().y, c.shape.y);
  }
}

// Both templates share the tag "box", so only thisType tells them apart: the bar carries
// objType::box and the colour box objType::triangle.
TEST_F(ColorPieceTest, TemplatesCarryTheirKindAndTags) {
  eng::GameObject& b = place(scene::BarTemplate(art()), {0, 0});
  eng::GameObject& x = place(scene::ColorBoxTemplate(art()), {0, 0});
  EXPECT_EQ(b.GetComponent<ObjectType>()->thisType, objType::box);
  EXPECT_EQ(x.GetComponent<ObjectType>()->thisType, objType::triangle);
  EXPECT_TRUE(b.CompareTag("box"));
  EXPECT_TRUE(x.CompareTag("box"));
  // A bar the builder never sizes keeps the template's width in picture and shape alike.
  const ColorBar& bar = *b.GetComponent<ColorBar>();
  EXPECT_FLOAT_EQ(bar.thisCollider->size().x, bar.thisSprite->size().x - ColorBar::colliderSizeDelta);
}

TEST_F(ColorPieceTest, StartPaintsTheStoredColourOrWhiteWhenColourless) {
  ColorBar& redBar = bar(C::red, 2, {0, 0});
  // Red is passed along with the colourless flag to show that the flag wins: after start the piece
  // is white and its thisColor reads nonColor, not red.
  ColorBar& whiteBar = bar(C::red, 2, {0, 2}, true);
  ColorBox& blueBox = box(C::blue, {0, 4});
  ColorBox& whiteBox = box(C::red, {0, 6}, true);
  step();
  ExpectColor(redBar.thisSprite->color(), VaskUtil::ReturnColor(C::red));
  ExpectColor(whiteBar.thisSprite->color(), eng::Color::white());
  EXPECT_EQ(whiteBar.thisColor, C::nonColor);
  ExpectColor(blueBox.thisSprite->color(), VaskUtil::ReturnColor(C::blue));
  ExpectColor(whiteBox.thisSprite->color(), eng::Color::white());
  EXPECT_EQ(whiteBox.thisColor, C::nonColor);
}

TEST_F(ColorPieceTest, RedBarTurnsABlueBallRedWithBoundAndASwell) {
  bar(C::red, 2, {0, 0});
  BallThrower& b = ball(C::blue, {0, -2});
  step();
  tweens->pathAtSpeed(b.transform(), std::vector<eng::Vec3>{{0, -2, 0}, {0, 1.5f, 0}}, 17.0f).setEase(eng::Ease::Linear);
  // Stopping at the first frame that shows the new colour gives the swell a known zero, so the 12
  // and 18 frames below count from the contact. The path of 3.5 units at 17 per second takes about
  // 0.21 s, well inside the limit of 60 frames.
  ASSERT_TRUE(driver.stepUntil([&] { return b.ballColor == C::red; }, 60));
  EXPECT_EQ(sounds(), std::vector<std::string>{"bound"});
  EXPECT_EQ(pulses(), 1u);
  ExpectColor(b.thisSprite->color(), VaskUtil::ReturnColor(C::red));
  step(12);  // 0.2 s: at the top of the swell
  ExpectVec(scaleOf(b), {1.5f, 1.5f, 1.5f}, 0.03f);
  step(6);  // 0.3 s: back
  ExpectVec(scaleOf(b), {1, 1, 1}, 1e-3f);
}

// The colour at the moment of contact counts: after the bar the blue ball lights red only.
TEST_F(ColorPieceTest, BarColourDecidesTheBulbsTheBallLightsAfterwards) {
  bar(C::red, 2, {0, 0});
  Lights& red = bulb(C::red, {0, 3});
  Lights& blue = bulb(C::blue, {-3, 3});
  BallThrower& b = ball(C::blue, {0, -2});
  step();
  // The route goes up through the bar and the red bulb, left above everything, then down through
  // the blue bulb. The ball started blue, so the blue bulb would light if the starting colour
  // still counted.
  fly(b, {{0, 5}, {-3, 5}, {-3, 1}});
  EXPECT_TRUE(red.isClear);
  EXPECT_FALSE(blue.isClear);
  EXPECT_TRUE(blue.thisCollider->enabled());
}

TEST_F(ColorPieceTest, ColourlessBarSoundsBoundAndLeavesTheBallAlone) {
  bar(C::red, 2, {0, 0}, true);
  BallThrower& b = throughOrigin(C::blue);
  EXPECT_EQ(sounds(), std::vector<std::string>{"bound"});
  EXPECT_EQ(pulses(), 1u);
  EXPECT_EQ(b.ballColor, C::blue);
  ExpectVec(scaleOf(b), {1, 1, 1});
  // The flight is over by now, so a count of zero also rules out a swell that is still running and
  // happens to be near normal size.
  EXPECT_EQ(tweens->activeCount(), 0);
}

TEST_F(ColorPieceTest, ColourlessBoxDoesNothingAtAll) {
  box(C::yellow, {0, 0}, true);
  BallThrower& b = throughOrigin(C::red);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(pulses(), 0u);
  EXPECT_EQ(b.ballColor, C::red);
  EXPECT_EQ(tweens->activeCount(), 0);
}

TEST_F(ColorPieceTest, BoxRepaintsSilentlyAndSwells) {
  box(C::yellow, {0, 0});
  BallThrower& b = ball(C::red, {0, -2});
  step();
  tweens->pathAtSpeed(b.transform(), std::vector<eng::Vec3>{{0, -2, 0}, {0, 1.5f, 0}}, 17.0f).setEase(eng::Ease::Linear);
  ASSERT_TRUE(driver.stepUntil([&] { return b.ballColor == C::yellow; }, 60));
  step(12);
  ExpectVec(scaleOf(b), {1.5f, 1.5f, 1.5f}, 0.03f);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(pulses(), 0u);
}

TEST_F(ColorPieceTest, RainbowBarMakesTheBallLightAnyColour) {
  bar(C::rainBow, 2, {0, 0});
  Lights& y = bulb(C::yellow, {0, 2.5f});
  // A nonColor ball cannot light a yellow bulb by itself, so the lit bulb proves that the repaint
  // to rainBow took effect before the ball reached it.
  BallThrower& b = ball(C::nonColor, {0, -2});
  step();
  fly(b, {{0, 6}});
  EXPECT_EQ(b.ballColor, C::rainBow);
  EXPECT_TRUE(y.isClear);
}

TEST_F(ColorPieceTest, EveryContactActsAgainEvenInTheBallsOwnColour) {
  bar(C::red, 2, {0, 0});
  BallThrower& b = ball(C::red, {0, -2});
  step();
  fly(b, {{0, 2}, {0, -2}});  // through the bar and back
  EXPECT_EQ(count("bound"), 2);
  EXPECT_EQ(b.ballColor, C::red);
}

}  // namespace
}  // namespace pieces_test
