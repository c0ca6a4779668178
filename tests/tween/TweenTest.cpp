// Single tweens: timing, easing, delays, loops, end actions, kills, targets and builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/engine/Log.h"

namespace {

using eng::Color;
using eng::Ease;
using eng::Vec2;
using eng::Vec3;
using tween_test::Box;
using tween_test::Hook;
using tween_test::TweenWorld;

// Runs single tweens on a small World frame by frame and checks values, handles and end actions at
// chosen moments. A test makes a tween, steps the driver by whole frames of 0.1 s, then reads the
// Box or transform the tween drives, so 5 frames stand for 0.5 s. The write counter in Box tells a
// tween that stopped from one that keeps writing the same value. Values on the way are compared
// within this tolerance, while many end values are compared exactly, because a finished tween must
// land on its goal without rounding error.
constexpr float kTol = 1e-4f;

// A failure is reported at the lines in this helper, not at the caller's, so the test name is what
// leads back to the failing check.
void expectVec3(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
  EXPECT_NEAR(got.z, want.z, kTol);
}

TEST_F(TweenWorld, DefaultEaseIsOutQuadAndTheEndLandsExactly) {
  Box box;
  box.value = 0.3f;
  auto t = tweens->to(box.getter(), box.setter(), 0.7f, 1.0f);
  driver.step(5);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75 of the way, so the value is 0.3 + 0.4 * 0.75
  // = 0.6. A linear default would give 0.5.
  EXPECT_NEAR(box.value, 0.3f + 0.4f * 0.75f, kTol);
  EXPECT_TRUE(t.isActive());
  driver.step(5);
  // Compared exactly: computing start plus difference in floats could miss 0.7f by a rounding
  // step, so the last write has to be the goal itself.
  EXPECT_EQ(box.value, 0.7f);
  EXPECT_FALSE(t.isActive());
}

// The frame in which a tween is made has already spent its delta, so it first moves in the
// next one and a 1 s tween completes exactly 1 s of game time after it was started.
TEST_F(TweenWorld, EndActionRunsInTheFrameInWhichTheTweenCompletes) {
  Box box;
  double startedAt = -1, completedAt = -1;
  auto& hook = object().AddComponent<Hook>();
  hook.onUpdate = [&] {
    // Update runs again in later frames; without this guard every one of them would start another
    // tween on the same box.
    if (startedAt >= 0) return;
    startedAt = now();
    tweens->to(box.getter(), box.setter(), 1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] {
      completedAt = now();
      // The final value is written before the end action runs, so game code in the action can rely
      // on it.
      EXPECT_EQ(box.value, 1.0f);
    });
  };
  driver.step(1);
  EXPECT_EQ(box.writes, 0);
  driver.step(1);
  EXPECT_NEAR(box.value, 0.1f, kTol);
  // More frames than the tween needs. The end time is noted inside the action, so the surplus does
  // not affect the difference checked below.
  driver.step(20);
  EXPECT_NEAR(completedAt - startedAt, 1.0, 1e-6);
}

TEST_F(TweenWorld, DelayWaitsThenReadsTheStartValueWhenItBegins) {
  Box box;
  bool done = false;
  // The delay takes frames 1 to 10 and the run itself frames 11 and 12. With the start read at 5,
  // those two show 7.5 and 10; a start read at creation would be 0 and show 5 in frame 11.
  tweens->to(box.getter(), box.setter(), 10.0f, 0.2f).setEase(Ease::Linear).setDelay(1.0f).onComplete([&] {
    done = true;
  });
  driver.step(5);
  EXPECT_EQ(box.writes, 0);
  box.value = 5;  // changed during the delay: the tween starts from here
  driver.step(5);
  EXPECT_NEAR(box.value, 5.0f, kTol);
  driver.step(1);
  EXPECT_NEAR(box.value, 7.5f, kTol);
  EXPECT_FALSE(done);
  driver.step(1);
  EXPECT_EQ(box.value, 10.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenWorld, SetFromStartsThereInsteadOfTheCurrentValue) {
  Box box;
  box.value = 100;
  tweens->to(box.getter(), box.setter(), 2.0f, 1.0f).setEase(Ease::Linear).setFrom(1.0f);
  driver.step(5);
  // From 1 to 2 at half time is 1.5. Starting from the box's 100 would give 51 here.
  EXPECT_NEAR(box.value, 1.5f, kTol);
}

struct LoopCase {
  const char* name;
  // A count of -1 means endless.
  int loops;
  eng::LoopType type;
  double at;          // seconds after the start
  float expected;     // linear 0 -> 1 over 1 s per loop
  bool activeAfter;
};

TEST_F(TweenWorld, LoopsRestartFromTheStartValue) {
  // With Restart, 2.6 s is 0.6 into the third loop, so 0.6. With Yoyo, 1.2 s is 0.2 into the way
  // back, so 1 - 0.2 = 0.8, and an even number of loops ends at the start value.
  const LoopCase cases[] = {
      {"second of three", 3, eng::LoopType::Restart, 1.3, 0.3f, true},
      {"third of three", 3, eng::LoopType::Restart, 2.6, 0.6f, true},
      {"after three", 3, eng::LoopType::Restart, 3.5, 1.0f, false},
      {"endless, much later", -1, eng::LoopType::Restart, 10.4, 0.4f, true},
      {"yoyo going back", 2, eng::LoopType::Yoyo, 1.2, 0.8f, true},
      {"yoyo ends at start", 2, eng::LoopType::Yoyo, 2.5, 0.0f, false},
  };
  for (const auto& c : cases) {
    Box box;
    int completions = 0;
    auto t = tweens->to(box.getter(), box.setter(), 1.0f, 1.0f)
                 .setEase(Ease::Linear)
                 .setLoops(c.loops, c.type)
                 .onComplete([&] { ++completions; });
    driver.stepSeconds(c.at);
    EXPECT_NEAR(box.value, c.expected, kTol) << c.name;
    EXPECT_EQ(t.isActive(), c.activeAfter) << c.name;
    // The end action belongs to the whole run, not to a loop: three loops still give one call, and
    // a tween that is still running has given none.
    EXPECT_EQ(completions, c.activeAfter ? 0 : 1) << c.name;
    // The setter holds a pointer to this pass's Box. An endless tween left running would write
    // into a dead object during the next case.
    t.kill();
  }
}

// The hint arrow: grows from the scale it had to 1.3 in 1.5 s and snaps back, endlessly.
TEST_F(TweenWorld, EndlessScaleLoopJumpsBackToTheScaleItStartedFrom) {
  auto& arrow = object("arrow");
  arrow.transform().setLocalScale({0.5f, 0.5f, 0.5f});
  tweens->scale(arrow.transform(), {1.3f, 1.3f, 1.3f}, 1.5f).setEase(Ease::Linear).setLoops(-1);
  // 6.9 s less 4 loops of 1.5 s leaves 0.9 s, which is 0.6 of a loop: 0.5 + 0.8 * 0.6 = 0.98.
  driver.step(69);  // 4 loops and 0.9 s
  expectVec3(arrow.transform().localScale(), {0.98f, 0.98f, 0.98f});
  driver.step(7);
  // At 7.6 s the sixth loop is 0.1 s old, so the scale is about 0.55. If a restart read the
  // current scale as its new start, the arrow would stay near 1.3.
  EXPECT_LT(arrow.transform().localScale().x, 0.6f);
}

TEST_F(TweenWorld, LaterTweenWinsWhenTwoDriveOneValueAndEachEndActionRuns) {
  Box box;
  std::vector<std::string> ends;
  // A is made first and so updates first in a frame; B then overwrites what A wrote. Neither stops
  // the other.
  tweens->to(box.getter(), box.setter(), 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { ends.push_back("A"); });
  tweens->to(box.getter(), box.setter(), -10.0f, 0.5f).setEase(Ease::Linear).onComplete([&] { ends.push_back("B"); });
  driver.step(3);
  // B read its start after A's first write (1.0) in the same frame.
  EXPECT_NEAR(box.value, 1.0f - 11.0f * 0.6f, kTol);
  // B's fifth frame is its last. A also wrote in this frame, but before B, so B's goal is what
  // remains.
  driver.step(2);
  EXPECT_EQ(box.value, -10.0f);
  EXPECT_EQ(ends, std::vector<std::string>{"B"});
  driver.step(2);  // A alone from here: its value at 0.7 s of its own run
  // A kept its own start of 0 and its own clock under B's writes, so it jumps from -10 to 7
  // instead of continuing from where B left the value.
  EXPECT_NEAR(box.value, 7.0f, kTol);
  driver.step(3);
  EXPECT_EQ(ends, (std::vector<std::string>{"B", "A"}));
}

struct KillCase {
  const char* name;
  int loops;
  float delay;
  int framesBefore;
  bool complete;
  float expected;  // linear 0 -> 1 over 1 s
  int actions;
};

TEST_F(TweenWorld, KillWithAndWithoutCompletion) {
  // Finishing jumps to the end of the last loop and runs the action once, even if the tween has
  // not moved yet. An endless tween has no end to jump to: after 14 frames it stays at 0.4 and its
  // action does not run.
  const KillCase cases[] = {
      {"abandon midway", 1, 0, 5, false, 0.5f, 0},
      {"finish midway", 1, 0, 5, true, 1.0f, 1},
      {"finish two loops", 2, 0, 5, true, 1.0f, 1},
      {"finish before its first frame", 1, 0, 0, true, 1.0f, 1},
      {"finish during its delay", 1, 2.0f, 3, true, 1.0f, 1},
      {"abandon during its delay", 1, 2.0f, 3, false, 0.0f, 0},
      {"finish endless: stops where it is", -1, 0, 14, true, 0.4f, 0},
      {"abandon endless", -1, 0, 14, false, 0.4f, 0},
  };
  for (const auto& c : cases) {
    Box box;
    int actions = 0;
    auto t = tweens->to(box.getter(), box.setter(), 1.0f, 1.0f)
                 .setEase(Ease::Linear)
                 .setLoops(c.loops)
                 .setDelay(c.delay)
                 .onComplete([&] { ++actions; });
    driver.step(c.framesBefore);
    t.kill(c.complete);
    EXPECT_FALSE(t.isActive()) << c.name;
    EXPECT_NEAR(box.value, c.expected, kTol) << c.name;
    // Counted after the kill, since finishing is itself allowed to write the end value.
    int writes = box.writes;
    driver.step(5);
    EXPECT_EQ(box.writes, writes) << c.name << ": a killed tween wrote again";
    t.kill(true);  // a second kill does nothing
    EXPECT_EQ(actions, c.actions) << c.name;
  }
  // A handle that was never given a tween can be killed and queried like any other.
  eng::Tween empty;
  empty.kill(true);
  EXPECT_FALSE(empty.isActive());
}

// End actions that reach into the tween list while it is being updated.
TEST_F(TweenWorld, EndActionsMayKillCreateAndDestroyWhileTheUpdateRuns) {
  Box a, b, c, d;
  auto& doomed = object("doomed");
  bool bDone = false, cStarted = false, dDone = false;
  // Declared ahead of the tweens because the first action captures both handles by reference, and
  // tb is filled in only after that action has been made.
  eng::Tween ta, tb;
  ta = tweens->to(a.getter(), a.setter(), 1.0f, 0.5f).onComplete([&] {
    ta.kill(true);  // itself: already over, nothing happens
    tb.kill();      // later in the list, not updated this frame any more
    tweens->to(c.getter(), c.setter(), 1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { cStarted = true; });
    // The fourth tween would finish in this very frame, after this action. Its target is gone by
    // then, so it must neither write its end value nor run its action.
    world.Destroy(&doomed);
  });
  tb = tweens->to(b.getter(), b.setter(), 1.0f, 1.0f).onComplete([&] { bDone = true; });
  tweens->to(d.getter(), d.setter(), 1.0f, 0.5f).setTarget(doomed.lifetime()).onComplete([&] { dDone = true; });
  driver.step(5);
  int bWrites = b.writes, dWrites = d.writes;
  EXPECT_EQ(c.writes, 0);  // made in this frame: moves from the next
  driver.step(1);
  EXPECT_NEAR(c.value, 0.1f, kTol);
  // The new tween needs 10 frames from the one after its creation, so these are enough to finish
  // it and leave the list empty.
  driver.step(10);
  EXPECT_EQ(b.writes, bWrites);
  EXPECT_EQ(d.writes, dWrites);
  EXPECT_FALSE(bDone);
  EXPECT_FALSE(dDone);
  EXPECT_TRUE(cStarted);
  EXPECT_EQ(tweens->activeCount(), 0);
}

TEST_F(TweenWorld, FinishingAnotherTweenFromAnEndActionRunsItsActionToo) {
  Box a, b;
  std::vector<std::string> ends;
  eng::Tween tb;
  // A notes its name before it finishes B, and B's action runs inside that kill call, which gives
  // the order A, B. B had 2.8 s left.
  tweens->to(a.getter(), a.setter(), 1.0f, 0.2f).onComplete([&] {
    ends.push_back("A");
    tb.kill(true);
  });
  tb = tweens->to(b.getter(), b.setter(), 5.0f, 3.0f).onComplete([&] { ends.push_back("B"); });
  driver.step(2);
  EXPECT_EQ(ends, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(b.value, 5.0f);
}

TEST_F(TweenWorld, TweenOnAHiddenObjectRunsToItsEnd) {
  auto& button = object("button");
  bool done = false;
  tweens->moveLocal(button.transform(), {0, -100, 0}, 0.5f).onComplete([&] { done = true; });
  driver.step(2);
  // Hiding is not destroying: the tween goes on writing to the inactive object's transform for its
  // remaining 3 frames.
  button.SetActive(false);
  driver.step(3);
  EXPECT_TRUE(done);
  expectVec3(button.transform().localPosition(), {0, -100, 0});
}

TEST_F(TweenWorld, TweenOnADestroyedObjectEndsQuietly) {
  auto& ball = object("ball");
  Box box;
  bool done = false;
  auto t = tweens->to(box.getter(), box.setter(), 1.0f, 1.0f).setTarget(ball).onComplete([&] { done = true; });
  auto m = tweens->move(ball.transform(), {5, 0, 0}, 1.0f);
  driver.step(3);
  world.Destroy(&ball);
  // Checked with no frame in between: the handles must report the end as soon as the target is
  // destroyed, not at the next update.
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(m.isActive());
  int writes = box.writes;
  m.kill(true);  // finishing a tween whose target is gone must not touch it
  driver.step(10);
  EXPECT_EQ(box.writes, writes);
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens->activeCount(), 0);
}

TEST_F(TweenWorld, KillAllEndsEveryTweenOfOneTarget) {
  auto& star = object("star");
  auto& other = object("other");
  int actions = 0;
  tweens->scale(star.transform(), {2, 2, 2}, 1.0f).onComplete([&] { ++actions; });
  tweens->rotateLocal(star.transform(), 90, 1.0f).onComplete([&] { ++actions; });
  // The same kind of tween on another object, to show that the choice is made by target and not by
  // what is driven.
  auto keep = tweens->scale(other.transform(), {2, 2, 2}, 1.0f);
  driver.step(2);
  // The result is the number of tweens ended. With true they jump to their goals and run their
  // actions; the later call finds none left and returns 0.
  EXPECT_EQ(tweens->killAll(star.lifetime(), true), 2);
  EXPECT_EQ(actions, 2);
  expectVec3(star.transform().localScale(), {2, 2, 2});
  EXPECT_NEAR(star.transform().localRotationZ(), 90.0f, kTol);
  EXPECT_TRUE(keep.isActive());
  EXPECT_EQ(tweens->killAll(star.lifetime()), 0);
}

TEST_F(TweenWorld, RealTimeTweensIgnoreTheTimeScale) {
  Box game, real;
  tweens->to(game.getter(), game.setter(), 1.0f, 1.0f).setEase(Ease::Linear);
  tweens->to(real.getter(), real.setter(), 1.0f, 1.0f).setEase(Ease::Linear).setRealTime();
  world.time().timeScale = 0;
  driver.step(5);
  EXPECT_EQ(game.value, 0.0f);
  EXPECT_NEAR(real.value, 0.5f, kTol);
  world.time().timeScale = 0.5f;
  driver.step(2);
  // Two frames at half speed add 2 * 0.1 * 0.5 = 0.1 to the game-time tween, which stood still at
  // scale 0. The real-time one gains the full 0.2.
  EXPECT_NEAR(game.value, 0.1f, kTol);
  EXPECT_NEAR(real.value, 0.7f, kTol);
}

struct AngleCase {
  float from, to, half;
};

TEST_F(TweenWorld, RotationTakesTheShorterWayAndLandsOnTheAngleAsked) {
  // From 0 to 200 the shorter way is -160, so half way is -80; from 350 to 10 it is +20, so half
  // way is 360. Angles on the way are not wrapped into one turn.
  const AngleCase cases[] = {{0, 200, -80}, {350, 10, 360}, {10, 350, 0}, {-170, 170, -180}, {0, -20, -10}};
  for (const auto& c : cases) {
    auto& star = object("star");
    star.transform().setLocalRotationZ(c.from);
    tweens->rotateLocal(star.transform(), c.to, 0.4f).setEase(Ease::Linear);
    driver.step(2);
    EXPECT_NEAR(star.transform().localRotationZ(), c.half, kTol) << c.from << " -> " << c.to;
    driver.step(2);
    // The last write is the angle as it was asked for: 200, not the equal direction -160 that the
    // shorter way arrives at.
    EXPECT_EQ(star.transform().localRotationZ(), c.to) << c.from << " -> " << c.to;
    world.Destroy(&star);
  }
}

TEST_F(TweenWorld, TransformBuildersDriveWorldAndLocalValues) {
  auto& parent = object("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalRotationZ(90);
  auto& child = object("child", &parent);
  child.transform().setLocalPosition({1, 2, 3});

  tweens->move(child.transform(), {10, 5, 0}, 0.2f);
  driver.step(2);
  expectVec3(child.transform().position(), {10, 5, 0});

  // Two tweens share one position in the same frames. Each has to write its own axis and keep the
  // other's latest value, or the second would undo the first.
  tweens->moveLocalX(child.transform(), -4, 0.2f);
  tweens->moveLocalY(child.transform(), 7, 0.2f);
  driver.step(2);
  expectVec3(child.transform().localPosition(), {-4, 7, child.transform().localPosition().z});

  tweens->moveLocal(child.transform(), {0, 0, 0}, 0.2f);
  tweens->rotate(child.transform(), 45, 0.2f);
  driver.step(2);
  expectVec3(child.transform().localPosition(), {0, 0, 0});
  EXPECT_NEAR(child.transform().rotationZ(), 45.0f, kTol);
  // The parent is turned by 90, so a world angle of 45 is 45 - 90 = -45 in local terms.
  EXPECT_NEAR(child.transform().localRotationZ(), -45.0f, kTol);
}

// What the picture and UI classes do: colour and alpha through their own getter and setter.
TEST_F(TweenWorld, ColourAndAlphaTweensThroughGetterAndSetter) {
  struct Picture {
    Color color{1, 0, 0, 1};
  } pic;
  auto get = [&] { return pic.color; };
  auto set = [&](Color c) { pic.color = c; };
  tweens->to(get, set, Color{0, 0, 1, 0}, 1.0f).setEase(Ease::Linear);
  driver.step(5);
  EXPECT_NEAR(pic.color.r, 0.5f, kTol);
  EXPECT_NEAR(pic.color.b, 0.5f, kTol);
  EXPECT_NEAR(pic.color.a, 0.5f, kTol);
  driver.step(5);
  EXPECT_EQ(pic.color, (Color{0, 0, 1, 0}));

  // Alpha only: a colour change made meanwhile survives.
  tweens->toAlpha(get, set, 180 / 255.0f, 0.2f).setEase(Ease::Linear);
  driver.step(1);
  // The setter takes a whole colour, so the alpha tween has to read the current one before it
  // writes. With a colour remembered from the start, green would fall back to 0 in the next frame.
  pic.color.g = 1;
  driver.step(1);
  EXPECT_EQ(pic.color, (Color{0, 1, 1, 180 / 255.0f}));
}

// The UI builds anchored-position tweens on the generic Vec2 and float builders.
TEST_F(TweenWorld, AnchoredPositionTweenBuiltOnTheGenericBuilders) {
  struct Rect {
    Vec2 anchored{0, -1450};
    Vec2 anchoredPosition() const { return anchored; }
    void setAnchoredPosition(Vec2 p) { anchored = p; }
  } group, caption;
  auto& owner = object("btnGroup");
  tweens->to([&] { return group.anchoredPosition().y; },
             [&](float y) { group.setAnchoredPosition({group.anchoredPosition().x, y}); }, -100, 0.2f)
      .setDelay(1.0f)
      .setTarget(owner.lifetime());
  tweens->to([&] { return caption.anchoredPosition(); }, [&](Vec2 p) { caption.setAnchoredPosition(p); }, {0, 300},
             0.2f);
  driver.step(10);
  // The tolerance is wider than kTol because neighbouring floats near 1450 are already about
  // 0.00012 apart.
  EXPECT_NEAR(group.anchored.y, -1450.0f, 1e-2f);
  EXPECT_EQ(caption.anchored, (Vec2{0, 300}));
  driver.step(1);
  // One of two frames with the default ease covers 0.75 of the way from -1450 to -100, which gives
  // -437.5.
  EXPECT_NEAR(group.anchored.y, -1450 + 1350 * 0.75f, 1e-2f);
  driver.step(1);
  EXPECT_EQ(group.anchored, (Vec2{0, -100}));
}

TEST_F(TweenWorld, PauseHoldsATweenAndPlayResumesIt) {
  Box box;
  auto t = tweens->to(box.getter(), box.setter(), 1.0f, 1.0f).setEase(Ease::Linear);
  driver.step(3);
  t.pause();
  // A paused tween still counts as active, so isActive alone does not tell whether the value is
  // moving.
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  driver.step(5);
  EXPECT_NEAR(box.value, 0.3f, kTol);
  t.play();
  EXPECT_TRUE(t.isPlaying());
  driver.step(2);
  EXPECT_NEAR(box.value, 0.5f, kTol);
  // Three frames before the pause and two after it: the 5 paused frames add nothing to the elapsed
  // time.
  EXPECT_NEAR(t.elapsed(), 0.5f, kTol);
  EXPECT_EQ(t.duration(), 1.0f);
}

TEST_F(TweenWorld, BadDurationsAreLoggedAndTreatedAsZero) {
  // In place before the tween is made, so the message is caught whether it is logged at creation
  // or in the update.
  eng::log::CaptureSink sink;
  Box box;
  bool done = false;
  tweens->to(box.getter(), box.setter(), 3.0f, -1.0f).onComplete([&] { done = true; });
  driver.step(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(box.value, 3.0f);
  EXPECT_TRUE(sink.contains("duration"));
}

// A Tweens added with no world adopts the world's clock: tweens made in Update still wait a frame.
TEST(TweenClock, DefaultConstructedServiceFollowsTheWorldFrames) {
  eng::World world;
  auto& tweens = world.AddSystem(std::make_unique<eng::Tweens>());
  eng::FrameDriver driver(world, 0.1f);
  // A frame passes before the tween is made, so the service has to follow the frame count of a
  // world already running, not just its first frame.
  driver.step(1);
  Box box;
  auto& hook = world.CreateObject("hook").AddComponent<Hook>();
  hook.onUpdate = [&] {
    tweens.to(box.getter(), box.setter(), 1.0f, 1.0f).setEase(Ease::Linear);
    hook.onUpdate = nullptr;
  };
  driver.step(1);
  EXPECT_EQ(box.writes, 0);
  driver.step(1);
  EXPECT_NEAR(box.value, 0.1f, kTol);
}

}  // namespace

namespace tween_test {
namespace {

// An end action is game code: one that throws is logged, and the other tweens of the frame,
// in sequences too, still finish and run theirs.
TEST_F(TweenWorld, ThrowingEndActionIsLoggedAndTheFrameGoesOn) {
  eng::log::CaptureSink sink;
  Box a, b, c;
  bool laterRan = false, sequenceRan = false;
  // This tween and the next finish in the same frame, this one first, so an exception that escaped
  // the update would keep the next from finishing.
  tweens->to(a.getter(), a.setter(), 1.0f, 0.5f).onComplete([] { throw std::runtime_error("bad piece"); });
  tweens->to(b.getter(), b.setter(), 1.0f, 0.5f).onComplete([&] { laterRan = true; });
  eng::Sequence s = tweens->sequence();
  s.append(tweens->to(c.getter(), c.setter(), 1.0f, 0.5f).onComplete([] { throw std::runtime_error("bad step"); }));
  // Placed after the throwing step, so it runs only if the sequence moves on past the failed
  // action.
  s.appendCallback([&] { sequenceRan = true; });
  driver.step(8);
  EXPECT_TRUE(laterRan);
  EXPECT_TRUE(sequenceRan);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_TRUE(sink.contains("bad piece"));
  EXPECT_TRUE(sink.contains("bad step"));
}

}  // namespace
}  // namespace tween_test
