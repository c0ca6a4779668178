// Particles: the burst comes at the first step after showing, start colours apply to what is
// emitted from then on, lifetimes end particles, and showing again starts a fresh burst.
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "render/RenderFixture.h"

using namespace eng;

namespace {

// World with one particle object for the tests to tune. The constructor writes the settings after
// AddComponent, and tests go on changing them, which works because the burst is emitted by the
// first step and not when the component is added. The world owns obj and ps, so neither pointer
// may be used once the object has been destroyed.
struct FxScene {
  World world;
  GameObject* obj;
  ParticleSystem* ps;
  // Passing false adds the component to a hidden object, so a test can make the showing itself a
  // separate, later event.
  explicit FxScene(bool active = true) {
    obj = &world.CreateObject("Fx");
    obj->SetActive(active);
    ps = &obj->AddComponent<ParticleSystem>();
    ps->settings().burstCount = 10;
    ps->settings().startLifetime = 1.0f;
    ps->settings().startSpeed = 2.0f;
    // Without randomness each particle starts at exactly speed 2, which the motion test computes
    // with.
    ps->settings().speedRandomness = 0;
  }
};

}  // namespace

TEST(Particles, BurstWhenShownTakesTheStartColourSetJustAfter) {
  FxScene s(false);
  s.obj->SetActive(true);  // shown: playing, burst pending
  EXPECT_TRUE(s.ps->isPlaying());
  EXPECT_EQ(s.ps->particleCount(), 0u);
  s.ps->setStartColor({1, 0, 0, 1});  // as a piece does right after creating the effect
  FrameDriver(s.world).step();
  ASSERT_EQ(s.ps->particleCount(), 10u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(s.ps->particles()[i].color, (Color{1, 0, 0, 1}));
}

TEST(Particles, StartColourAppliesOnlyToParticlesEmittedFromThenOn) {
  FxScene s;
  // With no burst the count comes from the rate alone: 100 per second over 0.1 s gives 10. The 1 s
  // lifetime outlasts both steps, so the second one brings the total to 20.
  s.ps->settings().burstCount = 0;
  s.ps->settings().rateOverTime = 100;
  s.ps->settings().looping = true;
  s.ps->setStartColor({1, 1, 1, 1});
  s.ps->simulate(0.1f);
  size_t before = s.ps->particleCount();
  ASSERT_EQ(before, 10u);
  s.ps->setStartColor({0, 0, 1, 1});
  s.ps->simulate(0.1f);
  ASSERT_EQ(s.ps->particleCount(), 20u);
  int white = 0, blue = 0;
  for (size_t i = 0; i < s.ps->particleCount(); ++i) {
    Color c = s.ps->particles()[i].color;
    // Exact comparison works although the white particles have aged, because color keeps the start
    // colour; fading shows up only in what is drawn.
    white += c == Color{1, 1, 1, 1};
    blue += c == Color{0, 0, 1, 1};
  }
  EXPECT_EQ(white, 10);
  EXPECT_EQ(blue, 10);
}

TEST(Particles, MotionGravityAndLifetime) {
  FxScene s;
  s.ps->settings().spread = 0;  // straight up
  s.ps->settings().gravity = {0, -4};
  s.ps->settings().burstCount = 1;
  s.ps->simulate(0);  // emits at the origin
  ASSERT_EQ(s.ps->particleCount(), 1u);
  s.ps->simulate(0.5f);
  const Particle& p = s.ps->particles()[0];
  // One step of 0.5 s takes the velocity from 2 to 0, and the position then moves by 0 * 0.5.
  // Moving before updating the velocity would give y = 1 instead.
  EXPECT_NEAR(p.velocity.y, 2 - 4 * 0.5f, 1e-4f);
  EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);  // semi-implicit step: velocity first
  EXPECT_NEAR(p.position.x, 0, 1e-4f);
  // The age is now 0.99 s, just under the lifetime of 1 s; the next 0.02 s takes it to 1.01 s.
  s.ps->simulate(0.49f);
  EXPECT_EQ(s.ps->particleCount(), 1u);
  s.ps->simulate(0.02f);
  EXPECT_EQ(s.ps->particleCount(), 0u) << "past its lifetime";
  EXPECT_FALSE(s.ps->isAlive());
}

TEST(Particles, ShowingAgainStartsAFreshBurstAndFinishedOneShotsCanRemoveThemselves) {
  FxScene s;
  FrameDriver frames(s.world);
  frames.step();
  EXPECT_EQ(s.ps->particleCount(), 10u);
  s.obj->SetActive(false);
  // Hiding drops the particles at once, with no step in between.
  EXPECT_EQ(s.ps->particleCount(), 0u);
  s.obj->SetActive(true);
  frames.step();
  EXPECT_EQ(s.ps->particleCount(), 10u);

  s.ps->settings().destroyWhenFinished = true;
  // Taken while the object still exists, because afterwards only this handle can be asked whether
  // it is gone.
  auto life = s.obj->lifetime();
  frames.stepSeconds(1.5);
  EXPECT_TRUE(life.expired());
}

TEST(Particles, ThePoolLimitsTheCount) {
  FxScene s;
  // The burst of 10 meets a pool of 4, so the other 6 are not emitted.
  s.ps->settings().maxParticles = 4;
  s.ps->simulate(0);
  EXPECT_EQ(s.ps->particleCount(), 4u);
}

TEST(Particles, DrawnAsFadingTintedQuads) {
  render_test::DrawScene s(90, 160);
  GameObject& fx = s.world.CreateObject("Fx");
  auto& ps = fx.AddComponent<ParticleSystem>();
  // A particle without speed stays at the origin, which the camera puts at pixel (45, 80).
  ps.settings().startSpeed = 0;
  ps.settings().burstCount = 1;
  ps.settings().startSize = 2;  // 16 px
  ps.settings().picture = s.pictures.standard("solid");
  ps.setStartColor({0, 1, 0, 1});
  ps.simulate(0);
  s.render();
  EXPECT_TRUE(render_test::near(s.at(45, 80), {0, 1, 0, 1}));
  // The lifetime is left at its default here, so the expected half fade depends on that being 1 s.
  // Blended over the black background, it leaves green at 0.5 and the image opaque.
  ps.simulate(0.5f);  // half its life: half faded
  s.render();
  EXPECT_TRUE(render_test::near(s.at(45, 80), {0, 0.5f, 0, 1}, 0.01f));
}

// A world nothing draws skips the particles' motion, never their count or their end: a burst's
// object must go at the same frame, and a full pool must refuse the same emissions, whether the
// steps keep one length or change it.
TEST(Particles, AnUnseenWorldKeepsCountsAndEndsFrameForFrame) {
  struct Case {
    const char* what;
    float lifetimeRandomness;
    float rateOverTime;
    bool looping;
    int maxParticles;
    // A value of 1000 lies beyond the 150 frames run, so those cases keep an even step throughout.
    int unevenFrom;  // steps from here on vary in length
  };
  const Case cases[] = {
      {"a one-shot burst of uneven lifetimes", 0.8f, 0, false, 256, 1000},
      {"a looping trail that fills its pool", 0.5f, 90, true, 24, 1000},
      {"a trail that runs out", 0.9f, 40, false, 256, 1000},
      {"a trail whose steps change length while it is out", 0.5f, 60, true, 256, 40},
      {"a full pool whose steps change length", 0.2f, 200, true, 16, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both scenes get the same settings and steps, so the unseen flag is their only difference.
    FxScene seen, unseen;
    unseen.world.setUnseen(true);
    for (FxScene* s : {&seen, &unseen}) {
      ParticleSettings& p = s->ps->settings();
      p.lifetimeRandomness = c.lifetimeRandomness;
      p.rateOverTime = c.rateOverTime;
      p.looping = c.looping;
      p.maxParticles = c.maxParticles;
      p.duration = 0.7f;
      p.shapeRadius = 0.3f;
      p.space = ParticleSpace::World;
      p.destroyWhenFinished = !c.looping;
    }
    auto seenLife = seen.obj->lifetime(), unseenLife = unseen.obj->lifetime();
    bool sawParticles = false;
    for (int frame = 0; frame < 150; ++frame) {
      // In the uneven part each frame divisible by 3 takes 0.05 s and the others 0.011 s.
      const float dt = frame < c.unevenFrom ? 1.0f / 60 : (frame % 3 == 0 ? 0.05f : 0.011f);
      seen.world.tick(dt);
      unseen.world.tick(dt);
      // Expiry is compared before anything else, since ps points to a destroyed component once the
      // object has gone.
      ASSERT_EQ(seenLife.expired(), unseenLife.expired()) << "frame " << frame;
      if (seenLife.expired()) break;
      ASSERT_EQ(seen.ps->particleCount(), unseen.ps->particleCount()) << "frame " << frame;
      ASSERT_EQ(seen.ps->isAlive(), unseen.ps->isAlive()) << "frame " << frame;
      // Lifetimes must match exactly even though they are randomised, so skipping motion must not
      // alter the random values they get. Positions are not compared, as the unseen world does not
      // move its particles.
      for (size_t i = 0; i < seen.ps->particleCount(); ++i)
        ASSERT_EQ(seen.ps->particles()[i].lifetime, unseen.ps->particles()[i].lifetime) << "frame " << frame;
      sawParticles |= seen.ps->particleCount() > 0;
    }
    // Guards against a run in which both worlds agree merely because nothing was ever emitted.
    EXPECT_TRUE(sawParticles);
    EXPECT_EQ(seenLife.expired(), !c.looping) << "a one-shot ends within the frames stepped";
  }
}
