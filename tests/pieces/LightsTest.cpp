// Bulbs: the unlit look painted at start, the lighting rule through real ball contacts, the
// lighting effect and its burst, the flicker's timing, and the end of the flicker with the bulb.
#include <gtest/gtest.h>

#include "PieceBoard.h"
#include "core/VaskUtil.h"
#include "pieces/LightEffecter.h"
#include "pieces/Lights.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallThrower.h"

namespace pieces_test {
namespace {

using C = ColorType;

// Lights bulbs either by flying a ball through them or by calling LightOn directly, then checks
// the lit state, sounds, effect and flicker against a frame count. Flights are used where the
// colour rule matters; direct calls are used where timing matters, since they make the call itself
// time zero. An initial step lets start-up paint the unlit look first. The timing tests read the
// alpha of the effect's fill sprite, which climbs from 25/255 to opaque, rests, then dips in a
// repeating cycle, and a helper turns those dips into frame counts.
class LightsTest : public PieceBoard {
 protected:
  static eng::SpriteRenderer& light(Lights& l) { return *l.lightEffecter->thisSprite; }
  // Steps frame by frame until the lit fill first dips below full after having been full;
  // returns the frames stepped (elapsed counts every frame stepped through this helper).
  int framesUntilDip(Lights& l, int limit) {
    // Starting from the current alpha lets the helper be called on an unlit or a fully lit bulb.
    // The low alpha of an unlit or still brightening fill is not taken for a dip, because full
    // must have been seen first.
    bool wasFull = light(l).color().a > 0.999f;
    for (int f = 1; f <= limit; ++f) {
      step();
      const float a = light(l).color().a;
      if (wasFull && a < 0.999f) return f;
      wasFull = wasFull || a > 0.999f;
    }
    // The -1 for a limit reached makes the callers' time checks fail by themselves: it turns into
    // a time far below the expected 3.25 s or 3.4 s.
    return -1;
  }
};

TEST_F(LightsTest, StartPaintsTheUnlitLookBeforeTheFirstFrame) {
  Lights& l = bulb(C::blue, {0, 0});
  step();
  ExpectColor(l.glassSprite->color(), VaskUtil::ReturnColor(C::blue));
  // The fill is the bulb's colour at 25/255.
  eng::Color fill = VaskUtil::ReturnColor(C::blue);
  fill.a = 25.0f / 255.0f;
  ExpectColor(light(l).color(), fill);
  EXPECT_NEAR(light(l).color().a, 0.098f, 1e-3f);
  EXPECT_FALSE(l.lightEffecter->gameObject().activeSelf());
  ExpectVec(l.lightEffecter->glowTrans->localScale(), {0.95f, 0.95f, 1});
  ExpectVec(l.lightEffecter->maskTrans->localScale(), {0.95f, 0.95f, 1});
  EXPECT_FALSE(l.isClear);
  EXPECT_TRUE(l.thisCollider->enabled());
}

TEST_F(LightsTest, GlowPictureByColourWithRedForTheRest) {
  const struct {
    C color;
    const eng::PicturePtr& glow;
  } cases[] = {{C::red, art().redGlow},        {C::yellow, art().yellowGlow}, {C::blue, art().blueGlow},
               {C::nonColor, art().redGlow}, {C::rainBow, art().redGlow}};
  // The bulbs pile up at the origin from one pass to the next, which is harmless because no ball
  // is placed to touch them.
  for (const auto& c : cases) {
    Lights& l = bulb(c.color, {0, 0});
    step();
    EXPECT_EQ(l.lightEffecter->glowSprite->sprite(), c.glow) << static_cast<int>(c.color);
  }
}

// One bulb, one ball flown straight through it.
struct RuleCase {
  // The table fills these by position, ball first: {rainBow, red} lights, while the reverse, {red,
  // rainBow}, does not.
  C ball, bulb;
  bool lights;
};
class LightingRule : public LightsTest, public ::testing::WithParamInterface<RuleCase> {};

// The outcomes must switch together. A lit bulb is clear, has its collider off and its effect
// object active, and has caused one sound and one pulse; a refused contact leaves all of these as
// they were, so the bulb can still be lit later.
TEST_P(LightingRule, ContactColourAgainstBulbColour) {
  const RuleCase c = GetParam();
  Lights& l = bulb(c.bulb, {0, 2});
  BallThrower& b = ball(c.ball, {0, -2});
  step();
  fly(b, {{0, 6}});
  EXPECT_EQ(l.isClear, c.lights);
  EXPECT_EQ(l.thisCollider->enabled(), !c.lights);
  EXPECT_EQ(l.lightEffecter->gameObject().activeSelf(), c.lights);
  EXPECT_EQ(count("lightOn"), c.lights ? 1 : 0);
  EXPECT_EQ(pulses(), c.lights ? 1u : 0u);
}

const char* colourName(C c) {
  switch (c) {
    case C::red: return "red";
    case C::yellow: return "yellow";
    case C::blue: return "blue";
    case C::nonColor: return "nonColor";
    case C::rainBow: return "rainBow";
  }
  return "other";
}

// The rows follow one rule: a bulb lights if the ball is rainBow or the two colours are equal.
// nonColor is an ordinary colour here, matching only itself, and a rainBow bulb gives in to a
// rainBow ball alone.
INSTANTIATE_TEST_SUITE_P(Table, LightingRule,
                         ::testing::Values(RuleCase{C::red, C::red, true}, RuleCase{C::yellow, C::yellow, true},
                                           RuleCase{C::blue, C::blue, true}, RuleCase{C::red, C::blue, false},
                                           RuleCase{C::yellow, C::red, false},
                                           RuleCase{C::nonColor, C::nonColor, true},
                                           RuleCase{C::nonColor, C::red, false},
                                           RuleCase{C::nonColor, C::yellow, false},
                                           RuleCase{C::nonColor, C::blue, false},
                                           RuleCase{C::rainBow, C::red, true}, RuleCase{C::rainBow, C::blue, true},
                                           RuleCase{C::rainBow, C::nonColor, true},
                                           RuleCase{C::rainBow, C::rainBow, true},
                                           RuleCase{C::red, C::rainBow, false},
                                           RuleCase{C::nonColor, C::rainBow, false}),
                         [](const ::testing::TestParamInfo<RuleCase>& p) {
                           // Googletest needs names that are unique and free of punctuation other
                           // than underscores; a row of red against blue becomes redBall_blueBulb.
                           // A repeated colour pair in the table would clash.
                           return std::string(colourName(p.param.ball)) + "Ball_" + colourName(p.param.bulb) +
                                  "Bulb";
                         });

TEST_F(LightsTest, WrongColourLeavesTheBulbForALaterBall) {
  Lights& l = bulb(C::red, {0, 2});
  BallThrower& blue = ball(C::blue, {0, -2});
  step();
  fly(blue, {{0, 6}});
  ASSERT_FALSE(l.isClear);
  BallThrower& red = ball(C::red, {0, -2});
  fly(red, {{0, 6}});
  EXPECT_TRUE(l.isClear);
}

TEST_F(LightsTest, RainbowBallLightsThreeColoursWithEscalatingSounds) {
  Lights& r = bulb(C::red, {0, 0});
  Lights& y = bulb(C::yellow, {0, 2.5f});
  Lights& bl = bulb(C::blue, {0, 5});
  BallThrower& b = ball(C::rainBow, {0, -3});
  step();
  fly(b, {{0, 8}});
  EXPECT_TRUE(r.isClear && y.isClear && bl.isClear);
  // The bulbs are met from bottom to top, and the number in the sound name rises with each one the
  // same ball lights. Comparing the whole list checks the order and that nothing else sounded.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"lightOn0", "lightOn1", "lightOn2"}));
  EXPECT_EQ(pulses(), 3u);
}

TEST_F(LightsTest, LightingEffectTimeline) {
  Lights& l = bulb(C::yellow, {0, 0});
  step();
  l.LightOn(C::yellow);
  eng::Transform& lt = light(l).transform();
  step(6);  // 0.1 s: swell at its top, glow and mask full size
  ExpectVec(lt.localScale(), {1.2f, 1.2f, 1.2f}, 1e-3f);
  ExpectVec(l.lightEffecter->glowTrans->localScale(), {1, 1, 1}, 1e-3f);
  ExpectVec(l.lightEffecter->maskTrans->localScale(), {1, 1, 1}, 1e-3f);
  // The fade outlasts the swell: at 0.1 s the scale has peaked but the fill is not opaque until
  // the next check, at 0.15 s.
  EXPECT_LT(light(l).color().a, 1.0f);
  step(3);  // 0.15 s: the fill is opaque, in the bulb's colour
  eng::Color full = VaskUtil::ReturnColor(C::yellow);
  ExpectColor(light(l).color(), full, 1e-3f);
  step(6);  // 0.25 s: back to size
  ExpectVec(lt.localScale(), {1, 1, 1}, 1e-3f);
  // The flicker tween is already active here, long before its first visible dip, because its cycle
  // opens with a pause.
  EXPECT_TRUE(l.lightEffecter->clearAnim.isActive());
}

TEST_F(LightsTest, BurstAppearsAtTheBulbOutsideItAndGoesAway) {
  Lights& l = bulb(C::red, {1.5f, -2});
  step();
  l.LightOn(C::red);
  eng::GameObject* burst = world.Find("LightParticle");
  ASSERT_NE(burst, nullptr);
  // Having no parent keeps the burst independent of the bulb's own scaling and lifetime.
  EXPECT_EQ(burst->parent(), nullptr);
  ExpectVec(burst->transform().position(), {1.5f, -2, 0});
  EXPECT_FLOAT_EQ(burst->transform().rotationZ(), 0.0f);
  step(3);
  EXPECT_GT(burst->GetComponent<eng::ParticleSystem>()->particleCount(), 0u);
  stepSeconds(1.5);
  // Looked up by name again, since the pointer from above must not be used once the burst has been
  // removed.
  EXPECT_EQ(world.Find("LightParticle"), nullptr);
}

TEST_F(LightsTest, FirstFlickerStartsThreePointTwoFiveSecondsAfterTheContact) {
  Lights& l = bulb(C::blue, {0, 0});
  step();
  l.LightOn(C::blue);
  const int firstDip = framesUntilDip(l, 300);
  // At 60 frames a second 3.25 s is frame 195, and the drop shows on the frame after it, so the
  // tolerance is one and a half frames.
  EXPECT_NEAR(firstDip * kDt, 3.25, 1.5 * kDt);
  // The dip reaches 180/255 at 3.35 s with the glow and mask at 0.97.
  step(static_cast<int>(0.1 / kDt + 0.5) - 1);
  // The helper has already gone one frame into the dip, so the step above takes 6 - 1 = 5 more:
  // 196 + 5 = 201 frames, or 3.35 s.
  EXPECT_NEAR(light(l).color().a, 180.0f / 255.0f, 0.02f);
  ExpectVec(l.lightEffecter->glowTrans->localScale(), {0.97f, 0.97f, 0.97f}, 2e-3f);
  // Both dips are over when the 3.4 s cycle ends, then it starts again with its pause.
  step(20);
  EXPECT_NEAR(light(l).color().a, 1.0f, 2e-3f);
  ExpectVec(l.lightEffecter->glowTrans->localScale(), {1, 1, 1}, 2e-3f);
  // The 5 and 20 are the frames stepped outside the helper and must change with those calls. A
  // cycle of 3.4 s is 204 frames, so from frame 196 the next dip is due near frame 400, about 179
  // frames into this search.
  const int secondDip = firstDip + 5 + 20 + framesUntilDip(l, 300);
  EXPECT_NEAR((secondDip - firstDip) * kDt, 3.4, 1.5 * kDt);
  // Only the alpha moves; the colour stays the bulb's.
  eng::Color rgb = light(l).color();
  ExpectColor({rgb.r, rgb.g, rgb.b, 1}, VaskUtil::ReturnColor(C::blue), 1e-4f);
}

TEST_F(LightsTest, RebuildingTheBoardStopsTheFlicker) {
  Lights& l = bulb(C::red, {0, 0});
  step();
  l.LightOn(C::red);
  stepSeconds(1.0);
  ASSERT_TRUE(l.lightEffecter->clearAnim.isActive());
  // The handle is copied out first because the effect that holds it goes away with the bulb. At 1
  // s the flicker is still in its opening pause, so this also covers a tween that has not yet
  // changed anything visible.
  eng::Tween flicker = l.lightEffecter->clearAnim;
  world.Destroy(&l.gameObject());
  step();
  EXPECT_FALSE(flicker.isActive());
  EXPECT_EQ(tweens->activeCount(), 0);
}

}  // namespace
}  // namespace pieces_test
