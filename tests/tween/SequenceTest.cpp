// Sequences: timelines built like the game's animations, loops, kills and the step rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TweenFixture.h"
#include "platform/engine/Log.h"

namespace {

using eng::Color;
using eng::Ease;
using eng::Vec3;
using tween_test::Box;

constexpr float kTol = 1e-4f;
// About 0.706, the alpha at the bottom of a dip.
constexpr float kDim = 180 / 255.0f;

// Frames of 0.05 s land on every step boundary of these timelines and their midpoints.
class SequenceWorld : public tween_test::TweenWorld {
 protected:
  SequenceWorld() : TweenWorld(0.05f) {}
  // Takes an absolute time, not a duration, and does nothing once that time has passed. The small
  // margin absorbs rounding in the clock, which could otherwise cost an extra frame at a frame
  // boundary.
  void runUntil(double t) {
    while (now() + 1e-6 < t) driver.step(1);
  }
};

// A tinted picture on an object of its own, like a sprite part of a piece.
struct Part {
  // Not owned: the world creates and destroys the object.
  eng::GameObject* go;
  Color color{1, 1, 1, 1};
  eng::Transform& tr() { return go->transform(); }
  eng::Tween colorTo(eng::Tweens& tw, Color c, float s) {
    // Both lambdas hold this, so a Part must not move or die while its tween runs. setTarget ties
    // the tween to the object, which ends it when the object is destroyed.
    return tw.to([this] { return color; }, [this](Color v) { color = v; }, c, s).setTarget(*go);
  }
};

// The lit bulb's flicker: rest 3 s, then two dips of 0.1 s down and 0.1 s up, endlessly.
class BulbFlicker : public SequenceWorld {
 protected:
  void SetUp() override {
    effect = &object("effect");
    // The three parts are children of effect, so destroying that one object takes all of them and
    // their tweens along.
    light = {&object("light", effect), lit};
    glow = {&object("glow", effect)};
    mask = {&object("mask", effect)};
  }
  eng::Sequence loopTweenAnim() {
    // Read once, when the sequence is built; each dip then aims at the same red, green and blue
    // and moves only the alpha.
    const Color c = light.color;
    // Makes the three tweens of one 0.1 s step without placing them; the loop below appends the
    // first and joins the other two so that they run side by side.
    auto dip = [&](float alpha, float k) {
      return std::pair{light.colorTo(*tweens, {c.r, c.g, c.b, alpha}, 0.1f).setEase(Ease::Linear),
                       std::pair{tweens->scale(glow.tr(), {k, k, k}, 0.1f).setEase(Ease::Linear),
                                 tweens->scale(mask.tr(), {k, k, k}, 0.1f).setEase(Ease::Linear)}};
    };
    eng::Sequence s = tweens->sequence();
    // The rest is a tween towards alpha 1, so it changes nothing when the light is already fully
    // lit.
    s.append(light.colorTo(*tweens, {c.r, c.g, c.b, 1}, 3.0f).setEase(Ease::Linear));
    // Down, up, down, up: four steps of 0.1 s after the 3 s rest make the 3.4 s cycle.
    for (auto [alpha, k] : {std::pair{kDim, 0.97f}, {1.0f, 1.0f}, {kDim, 0.97f}, {1.0f, 1.0f}}) {
      auto [col, scales] = dip(alpha, k);
      s.append(col).join(scales.first).join(scales.second);
    }
    return s.setLoops(-1);
  }
  void expectState(double at, float alpha, float scale) {
    runUntil(at);
    EXPECT_NEAR(light.color.a, alpha, kTol) << "at " << at;
    // Green has to keep its lit value, which shows that the dips leave the colour itself alone.
    EXPECT_NEAR(light.color.g, lit.g, kTol) << "at " << at;
    EXPECT_NEAR(glow.tr().localScale().x, scale, kTol) << "at " << at;
    EXPECT_NEAR(mask.tr().localScale().y, scale, kTol) << "at " << at;
  }

  const Color lit{1, 0.9f, 0.2f, 1};
  eng::GameObject* effect = nullptr;
  Part light, glow, mask;
};

TEST_F(BulbFlicker, CycleOf3Point4SecondsRestartsFromItsFirstStep) {
  auto flicker = loopTweenAnim();
  EXPECT_NEAR(flicker.duration(), 3.4f, kTol);
  // Linear midpoints of a dip: alpha about 0.853, and scale halfway between 1 and 0.97.
  const float halfDim = (1 + kDim) / 2, halfScale = 0.985f;
  // Times beyond 3.4 s fall in later cycles: 6.45 is 3.05 into the second, and 10.2 + 3.1 is 3.1
  // into the fourth.
  const struct {
    double at;
    float alpha, scale;
  } timeline[] = {
      {1.5, 1, 1},   {3.0, 1, 1},          {3.05, halfDim, halfScale}, {3.1, kDim, 0.97f},
      {3.15, halfDim, halfScale}, {3.2, 1, 1}, {3.25, halfDim, halfScale}, {3.3, kDim, 0.97f},
      {3.35, halfDim, halfScale}, {3.4, 1, 1}, {4.4, 1, 1},          {6.45, halfDim, halfScale},
      {6.5, kDim, 0.97f}, {6.8, 1, 1}, {10.2 + 3.1, kDim, 0.97f},
  };
  for (const auto& p : timeline) expectState(p.at, p.alpha, p.scale);
  EXPECT_TRUE(flicker.isActive());
}

TEST_F(BulbFlicker, StopsWhenTheEffectGroupIsDestroyed) {
  auto flicker = loopTweenAnim();
  runUntil(3.05);
  world.Destroy(effect);
  // The handle goes inactive at once, before another frame runs.
  EXPECT_FALSE(flicker.isActive());
  driver.step(10);
  EXPECT_EQ(tweens->activeCount(), 0);
}

// Lighting effect first (0.25 s), whose end action starts the flicker: the first dip begins
// 3.25 s after the contact.
TEST_F(BulbFlicker, FirstDipStarts3Point25SecondsAfterTheLightingEffectBegins) {
  light.color.a = 25 / 255.0f;
  auto& lt = light.tr();
  glow.tr().setLocalScale({0.95f, 0.95f, 1});
  mask.tr().setLocalScale({0.95f, 0.95f, 1});
  bool looping = false;
  tweens->sequence()
      .append(light.colorTo(*tweens, lit, 0.15f).setEase(Ease::Linear))
      .join(tweens->scale(lt, {1.2f, 1.2f, 1.2f}, 0.1f))
      .join(tweens->scale(glow.tr(), {1, 1, 1}, 0.1f).setEase(Ease::InQuad))
      .join(tweens->scale(mask.tr(), {1, 1, 1}, 0.1f).setEase(Ease::InQuad))
      .append(tweens->scale(lt, {1, 1, 1}, 0.1f))
      .onComplete([&] {
        // Runs inside the lighting sequence's own end action, so a new sequence must be allowed to
        // start while another is finishing.
        looping = true;
        loopTweenAnim();
      });
  runUntil(0.05);
  // InQuad halfway is 0.5 * 0.5 = 0.25 of the 0.05 rise, giving 0.9625.
  EXPECT_NEAR(glow.tr().localScale().x, 0.95f + 0.05f * 0.25f, kTol);
  runUntil(0.1);
  // The growth ends at 0.1 s, but the next appended step waits for the longest joined one, the
  // 0.15 s colour change.
  EXPECT_NEAR(lt.localScale().x, 1.2f, kTol);
  runUntil(0.2);
  // The shrink runs from 0.15 to 0.25 s. Halfway, the default easing has covered 0.75 of it: 1.2 -
  // 0.15 = 1.05.
  EXPECT_NEAR(lt.localScale().x, 1.2f - 0.2f * 0.75f, kTol);
  EXPECT_FALSE(looping);
  runUntil(0.25);
  EXPECT_TRUE(looping);
  EXPECT_EQ(light.color, lit);
  // The flicker started at 0.25 s, so its 3 s rest ends here and the first dip is half done at
  // 3.30.
  expectState(3.25, 1, 1);
  expectState(3.30, (1 + kDim) / 2, 0.985f);
}

// The grade caption: three throbs of 0.1 s, then shrink while rising, 0.5 s in all, each step
// with the default easing on a linear timeline.
TEST_F(SequenceWorld, CaptionThrobsAndRisesInHalfASecond) {
  auto& caption = object("gradeText");
  float anchoredY = 0;
  auto& tr = caption.transform();
  tr.setLocalScale({1.8f, 1.8f, 1});
  double ended = -1;
  tweens->sequence()
      .append(tweens->scale(tr, {2, 2, 1}, 0.1f))
      .append(tweens->scale(tr, {1.8f, 1.8f, 1}, 0.1f))
      .append(tweens->scale(tr, {2, 2, 1}, 0.1f))
      .append(tweens->scale(tr, {1, 1, 1}, 0.2f))
      .join(tweens->to([&] { return anchoredY; }, [&](float y) { anchoredY = y; }, 300, 0.2f).setTarget(caption))
      .onComplete([&] { ended = now(); });
  // The default easing covers 0.75 of a step by its midpoint: 1.8 + 0.2 * 0.75 = 1.95 at 0.05 s,
  // and at 0.4 s the scale is 2 - 0.75 = 1.25 while y is 300 * 0.75 = 225.
  const struct {
    double at;
    float scale, y;
  } timeline[] = {{0.05, 1.95f, 0}, {0.1, 2, 0}, {0.15, 1.85f, 0}, {0.25, 1.95f, 0},
                  {0.3, 2, 0},      {0.4, 1.25f, 225}, {0.5, 1, 300}};
  for (const auto& p : timeline) {
    runUntil(p.at);
    EXPECT_NEAR(tr.localScale().x, p.scale, kTol) << "at " << p.at;
    EXPECT_EQ(tr.localScale().z, 1.0f);
    EXPECT_NEAR(anchoredY, p.y, 1e-3f) << "at " << p.at;
  }
  EXPECT_NEAR(ended, 0.5, 1e-6);
}

// The launcher glow: fade-in sequence, then an endless pulse started by its end action.
class BallGlow : public SequenceWorld {
 protected:
  void SetUp() override { glow = {&object("glow")}; }
  // One second up and one second down, a cycle of 2 s without end.
  void idleGlow() {
    current = tweens->sequence()
                  .append(tweens->scale(glow.tr(), {1.2f, 1.2f, 1}, 1).setEase(Ease::Linear))
                  .append(tweens->scale(glow.tr(), {1, 1, 1}, 1).setEase(Ease::Linear))
                  .setLoops(-1);
  }
  void spawnBallGlow(Color col) {
    // An older fade-in or pulse would go on writing the same scale over the new one. On the first
    // call the handle is empty and the kill does nothing.
    current.kill();
    glow.tr().setLocalScale({0.2f, 0.2f, 0.2f});
    glow.color.a = 0;
    current = tweens->sequence()
                  .append(tweens->scale(glow.tr(), {1, 1, 1}, 0.2f).setEase(Ease::Linear))
                  .join(glow.colorTo(*tweens, col, 0.2f))
                  .onComplete([this] {
                    ++idles;
                    // Puts the pulse in current in place of the finished fade-in, so a later kill
                    // reaches the pulse.
                    idleGlow();
                  });
  }
  Part glow;
  eng::Tween current;
  int idles = 0;
};

TEST_F(BallGlow, FadeInThenEndlessPulse) {
  spawnBallGlow({1, 0, 0, 1});
  runUntil(0.1);
  // The scale is linear, so half of 0.2 to 1 is 0.6, while the alpha uses the default easing and
  // is already at 0.75.
  EXPECT_NEAR(glow.tr().localScale().x, 0.6f, kTol);
  EXPECT_NEAR(glow.color.a, 0.75f, kTol);
  runUntil(0.2);
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(glow.color, (Color{1, 0, 0, 1}));
  // The pulse starts at 0.2 s: 0.7 is halfway up, 1.2 the peak, 2.2 the end of the first cycle,
  // and 4.7 halfway up in the third.
  const struct {
    double at;
    float scale;
  } pulse[] = {{0.7, 1.1f}, {1.2, 1.2f}, {1.7, 1.1f}, {2.2, 1.0f}, {2.7, 1.1f}, {4.7, 1.1f}, {5.2, 1.2f}};
  for (const auto& p : pulse) {
    runUntil(p.at);
    EXPECT_NEAR(glow.tr().localScale().x, p.scale, kTol) << "at " << p.at;
    EXPECT_EQ(glow.tr().localScale().z, 1.0f);
  }
}

TEST_F(BallGlow, StoppedWithoutItsEndActionTheFadeInNeverStartsThePulse) {
  spawnBallGlow({0, 0, 1, 1});
  runUntil(0.1);
  // A plain kill skips the end action and leaves the scale where it was, at 0.6.
  current.kill();
  runUntil(1.0);
  EXPECT_EQ(idles, 0);
  EXPECT_NEAR(glow.tr().localScale().x, 0.6f, kTol);
  // A new ball restarts the glow from the beginning.
  spawnBallGlow({1, 1, 0, 1});
  // The second fade-in runs from 1.0 to 1.2 s, so the single idle counted is its own.
  runUntil(1.3);
  EXPECT_EQ(idles, 1);
}

TEST_F(BallGlow, FinishingTheEndlessPulseOnlyStopsItWhereItIs) {
  spawnBallGlow({1, 0, 0, 1});
  runUntil(0.7);
  // A second handle to the same tween, not a second pulse.
  eng::Tween pulse = current;
  // An endless tween has no final state to jump to, so even a completing kill leaves the scale at
  // 1.1, its value at 0.7 s.
  pulse.kill(true);
  EXPECT_FALSE(pulse.isActive());
  runUntil(2.0);
  EXPECT_NEAR(glow.tr().localScale().x, 1.1f, kTol);
}

// A grade star: waits `delay` at scale 0, grows and spins to 200 degrees the shorter way, then
// settles; the haptic comes from the sequence's end action at delay + 0.6 s.
TEST_F(SequenceWorld, StarSpinsTheShorterWayAndSettlesAfterItsDelay) {
  // A delay of 0 makes the first step zero seconds long, which must not upset the steps after it.
  for (float delay : {0.0f, 0.2f, 0.4f}) {
    auto& star = object("star");
    auto& tr = star.transform();
    tr.setLocalScale({0, 0, 0});
    const double start = now();
    double haptic = -1;
    tweens->sequence()
        .append(tweens->scale(tr, {0, 0, 0}, delay).setEase(Ease::Linear))
        .append(tweens->scale(tr, {1.5f, 1.5f, 1.5f}, 0.4f).setEase(Ease::Linear))
        .join(tweens->rotateLocal(tr, 200, 0.4f).setEase(Ease::Linear))
        .append(tweens->scale(tr, {1, 1, 1}, 0.2f).setEase(Ease::Linear))
        .join(tweens->rotateLocal(tr, 0, 0.2f).setEase(Ease::Linear))
        .onComplete([&] { haptic = now(); });
    runUntil(start + delay + 0.2);
    // The shorter way from 0 to 200 is 160 degrees backwards, so halfway reads -80.
    EXPECT_NEAR(tr.localRotationZ(), -80.0f, kTol) << delay;
    EXPECT_NEAR(tr.localScale().x, 0.75f, kTol) << delay;
    runUntil(start + delay + 0.4);
    // On landing the angle reads the requested 200, not the equivalent -160.
    EXPECT_NEAR(tr.localRotationZ(), 200.0f, kTol) << delay;
    runUntil(start + delay + 0.5);
    // Going back from 200 to 0 the shorter way leads up through 280, the same direction as -80;
    // deltaAngle compares them regardless of full turns.
    EXPECT_NEAR(eng::deltaAngle(tr.localRotationZ(), -80.0f), 0.0f, kTol) << delay;
    runUntil(start + delay + 0.6);
    EXPECT_EQ(tr.localRotationZ(), 0.0f) << delay;
    EXPECT_NEAR(haptic - start, delay + 0.6, 1e-5) << delay;
    world.Destroy(&star);
  }
}

// A spotlight runs its four steps twice; the second run restarts from the state before step 1.
TEST_F(SequenceWorld, SpotlightSecondRunRestartsFromTheStateBeforeStepOne) {
  auto& spot = object("spotLight0");
  auto& tr = spot.transform();
  // Differs from the final angle of 0, so a second run that started from the end of the first
  // would show.
  tr.setLocalRotationZ(40);
  const float base = 0.15f;
  // The steps last 0.15, 0.225, 0.225 and 0.15 s, 0.75 s for one run.
  const struct {
    float angle, scale, seconds;
  } steps[] = {{-20, 1.25f, base}, {0, 1.5f, base * 1.5f}, {20, 1.25f, base * 1.5f}, {0, 1, base}};
  eng::Sequence seq = tweens->sequence();
  for (const auto& st : steps) {
    const float k = st.scale;
    seq.append(tweens->rotateLocal(tr, st.angle, st.seconds).setEase(Ease::Linear))
        .join(tweens->scale(tr, {k, k, k}, st.seconds).setEase(Ease::Linear));
  }
  double ended = -1;
  seq.setLoops(2).onComplete([&] { ended = now(); });
  EXPECT_NEAR(seq.duration(), 0.75f, kTol);
  runUntil(0.05);
  // A third of the way from 40 to -20.
  EXPECT_NEAR(tr.localRotationZ(), 20.0f, kTol);
  runUntil(0.7);
  // The last step began at 0.6 s, so two thirds of its turn from 20 to 0 is done, leaving about
  // 6.7.
  EXPECT_NEAR(tr.localRotationZ(), 20.0f * (1 - 0.1f / 0.15f), kTol);
  runUntil(0.75);
  // On the loop boundary the start of the second run shows, not the 0 that ended the first.
  EXPECT_NEAR(tr.localRotationZ(), 40.0f, kTol);
  EXPECT_NEAR(tr.localScale().x, 1.0f, kTol);
  runUntil(0.8);
  EXPECT_NEAR(tr.localRotationZ(), 20.0f, kTol);
  EXPECT_NEAR(tr.localScale().x, 1.0f + 0.25f / 3, kTol);
  runUntil(1.5);
  EXPECT_NEAR(ended, 1.5, 1e-5);
  EXPECT_EQ(tr.localRotationZ(), 0.0f);
  EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
}

// Append, join, intervals, insert and callbacks place steps where the timeline says.
TEST_F(SequenceWorld, TimelineOfAppendJoinIntervalInsertAndCallbacks) {
  std::vector<std::pair<std::string, double>> ends;
  std::vector<Box> boxes(6);
  auto step = [&](int i, float seconds) {
    std::string name(1, static_cast<char>('A' + i));
    // The name is captured by value because the end action runs long after this lambda has
    // returned.
    return tweens->to(boxes[i].getter(), boxes[i].setter(), 1.0f, seconds).onComplete([&ends, this, name] {
      ends.emplace_back(name, now());
    });
  };
  auto note = [&](std::string name) { return [&ends, this, name] { ends.emplace_back(name, now()); }; };
  eng::Sequence seq = tweens->sequence()
                          .append(step(0, 0.2f))      // A 0 .. 0.2
                          .join(step(1, 0.1f))        // B 0 .. 0.1
                          .appendInterval(0.3f)       // gap 0.2 .. 0.5
                          .join(step(2, 0.1f))        // C with the gap: 0.2 .. 0.3
                          .append(step(3, 0.2f))      // D 0.5 .. 0.7
                          .insert(0.05f, step(4, 0.1f))  // E 0.05 .. 0.15
                          .join(step(5, 0.1f))        // F with E
                          .appendCallback(note("end"))   // 0.7
                          .insertCallback(0.4f, note("mid"))
                          .prependInterval(0.1f)      // all of it 0.1 later
                          .onComplete(note("seq"));
  // The steps end at 0.7 s and the prepended interval moves all of them 0.1 s later.
  EXPECT_NEAR(seq.duration(), 0.8f, kTol);
  runUntil(1.0);
  // Order counts where times are equal: E before F as they were added, and at 0.8 s the step D,
  // then the callback, then the sequence's own end action.
  const std::vector<std::pair<std::string, double>> want = {
      {"B", 0.2}, {"E", 0.25}, {"F", 0.25}, {"A", 0.3}, {"C", 0.4}, {"mid", 0.5}, {"D", 0.8}, {"end", 0.8}, {"seq", 0.8}};
  ASSERT_EQ(ends.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(ends[i].first, want[i].first) << i;
    EXPECT_NEAR(ends[i].second, want[i].second, 1e-5) << want[i].first;
  }
  for (const Box& b : boxes) EXPECT_EQ(b.value, 1.0f);
}

TEST_F(SequenceWorld, KillingASequenceWithAndWithoutCompletion) {
  for (bool complete : {false, true}) {
    std::vector<std::string> ends;
    Box a, b;
    auto seq = tweens->sequence()
                   .append(tweens->to(a.getter(), a.setter(), 1.0f, 0.2f).onComplete([&] { ends.push_back("a"); }))
                   .append(tweens->to(b.getter(), b.setter(), 1.0f, 0.2f).onComplete([&] { ends.push_back("b"); }))
                   .appendCallback([&] { ends.push_back("callback"); })
                   .onComplete([&] { ends.push_back("seq"); });
    // Halfway through the first step, with the second not yet begun.
    runUntil(now() + 0.1);
    seq.kill(complete);
    driver.step(10);
    if (complete) {
      // Completing runs the end actions still due in timeline order, with the sequence's own last.
      EXPECT_EQ(ends, (std::vector<std::string>{"a", "b", "callback", "seq"}));
      EXPECT_EQ(b.value, 1.0f);
    } else {
      EXPECT_TRUE(ends.empty());
      // Without completion the second step never writes, not even its start value.
      EXPECT_EQ(b.writes, 0);
    }
  }
}

TEST_F(SequenceWorld, StepEndActionMayKillItsOwnSequence) {
  Box a, b;
  bool seqDone = false;
  // Declared before it is assigned because the step's end action captures it by reference; by the
  // time that runs, it holds the live sequence.
  eng::Sequence seq;
  seq = tweens->sequence()
            .append(tweens->to(a.getter(), a.setter(), 1.0f, 0.1f).onComplete([&] { seq.kill(); }))
            .join(tweens->to(b.getter(), b.setter(), 1.0f, 0.3f))
            .onComplete([&] { seqDone = true; });
  runUntil(1.0);
  EXPECT_FALSE(seq.isActive());
  EXPECT_FALSE(seqDone);
  // The joined step would need 0.3 s and is cut off when the first ends at 0.1 s.
  EXPECT_LT(b.value, 1.0f);
}

TEST_F(SequenceWorld, StepWhoseTargetAnEarlierStepDestroyedEndsTheSequenceQuietly) {
  auto& piece = object("piece");
  Box a, b;
  bool seqDone = false;
  auto seq = tweens->sequence()
                 .append(tweens->to(a.getter(), a.setter(), 1.0f, 0.1f).onComplete([&] { world.Destroy(&piece); }))
                 .join(tweens->to(b.getter(), b.setter(), 1.0f, 0.3f).setTarget(piece))
                 .onComplete([&] { seqDone = true; });
  runUntil(0.05);
  // At 0.1 s the first step destroys the piece before the joined step has its turn in that frame,
  // so this count must not rise.
  const int writes = b.writes;
  runUntil(0.1);
  EXPECT_EQ(b.writes, writes);  // the step after the destroying one never wrote again
  EXPECT_FALSE(seq.isActive());
  runUntil(1.0);
  EXPECT_FALSE(seqDone);
}

TEST(SequenceInstant, TimelineOfNoLengthPlaysEachLoopOnce) {
  eng::Tweens tweens;
  int calls = 0, ends = 0;
  tweens.sequence().appendCallback([&] { ++calls; }).setLoops(3).onComplete([&] { ++ends; });
  int endlessCalls = 0;
  auto endless = tweens.sequence().appendCallback([&] { ++endlessCalls; }).setLoops(-1);
  tweens.update(0.1f, 0.1f);
  // With no length to wait for, all three loops run in a single update, and the end action still
  // runs once.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ends, 1);
  tweens.update(0.1f, 0.1f);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(endlessCalls, 3);  // one loop per frame, never a spin
  EXPECT_TRUE(endless.isActive());
}

// One long frame crossing steps and loops: every step lands in order, every loop's callback runs.
TEST(SequenceLongFrame, StepsAndLoopsCrossedInOneUpdateLandInOrder) {
  eng::Tweens tweens;  // standalone: each update is a frame
  Box box;
  int callbacks = 0;
  bool done = false;
  tweens.sequence()
      .append(tweens.to(box.getter(), box.setter(), 5.0f, 0.1f))
      .append(tweens.to(box.getter(), box.setter(), -3.0f, 0.1f))
      .appendCallback([&] { ++callbacks; })
      .setLoops(3)
      .onComplete([&] { done = true; });
  // One loop lasts 0.2 s, so this update finishes the first and goes 0.05 s into the second.
  tweens.update(0.25f, 0.25f);
  EXPECT_EQ(callbacks, 1);
  // The default easing gives 0.75 at the midpoint of step one, hence 3.75.
  EXPECT_NEAR(box.value, 0.0f + 5.0f * 0.75f, kTol);  // rewound to 0, then 0.05 into step one
  // Far longer than the two loops still to play, so the sequence ends on the last target of step
  // two.
  tweens.update(10.0f, 10.0f);
  EXPECT_EQ(callbacks, 3);
  EXPECT_TRUE(done);
  EXPECT_EQ(box.value, -3.0f);
}

TEST_F(SequenceWorld, SequenceEaseShapesTheWholeTimeline) {
  Box box;
  // The step is linear, so the sequence's InQuad alone decides the value: 0.5 * 0.5 = 0.25.
  tweens->sequence().append(tweens->to(box.getter(), box.setter(), 1.0f, 1.0f).setEase(Ease::Linear)).setEase(Ease::InQuad);
  runUntil(0.5);
  EXPECT_NEAR(box.value, 0.25f, kTol);
}

TEST_F(SequenceWorld, SequenceDelayComesBeforeItsFirstStep) {
  Box box;
  tweens->sequence().append(tweens->to(box.getter(), box.setter(), 1.0f, 0.2f).setEase(Ease::Linear)).setDelay(0.5f);
  runUntil(0.45);
  // The setter is not called at all during the delay.
  EXPECT_EQ(box.writes, 0);
  runUntil(0.6);
  // Time 0.6 is 0.1 s into the 0.2 s step.
  EXPECT_NEAR(box.value, 0.5f, kTol);
}

TEST_F(SequenceWorld, StepsThatCannotJoinAreRefusedWithAnError) {
  eng::log::CaptureSink sink;
  Box a, b, c;
  auto started = tweens->to(a.getter(), a.setter(), 1.0f, 1.0f);
  // One frame is enough for the first tween to count as started, which bars it from a sequence.
  driver.step(1);
  auto inner = tweens->sequence();
  auto endless = tweens->to(c.getter(), c.setter(), 1.0f, 0.1f).setEase(Ease::Linear).setLoops(-1);
  auto seq = tweens->sequence().append(started).append(inner).append(endless);
  EXPECT_TRUE(sink.contains("has started"));
  EXPECT_TRUE(sink.contains("do not nest"));
  EXPECT_TRUE(sink.contains("plays once"));
  // Only the third tween was taken in, cut from endless to a single pass of 0.1 s.
  EXPECT_NEAR(seq.duration(), 0.1f, kTol);
  driver.step(1);
  // The sequence itself has now started, so its timeline is closed to new steps.
  seq.append(tweens->to(b.getter(), b.setter(), 1.0f, 1.0f));
  EXPECT_TRUE(sink.contains("once it has started"));
  runUntil(now() + 0.2);
  EXPECT_FALSE(seq.isActive());
  EXPECT_EQ(c.value, 1.0f);
  EXPECT_TRUE(started.isActive());  // refused steps keep running on their own
}

}  // namespace
