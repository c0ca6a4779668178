// Finger events: down / held / up with world positions, the UI claimer, subscriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/FingerInput.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Casting to int drops the fraction, so 1.9 would read as 1. Logged positions come from pixels in
// steps of 100, which map to whole units and compare exactly.
std::string fmt(const char* what, const Finger& f) {
  return std::string(what) + "(" + std::to_string(static_cast<int>(f.worldPosition.x)) + "," +
         std::to_string(static_cast<int>(f.worldPosition.y)) + ")";
}

// Aims the way touch aiming does: subscribed while enabled.
class Aimer : public Component {
 public:
  explicit Aimer(Log& log) : log_(log) {}
  void OnEnable() override {
    // Passing *this binds the handlers to this component, besides the reset in OnDisable.
    sub_ = world().system<FingerInput>()->subscribe(*this, {
        .down = [this](const Finger& f) { log_.push_back(fmt("down", f)); },
        .held = [this](const Finger& f) { log_.push_back(fmt("held", f)); },
        .up = [this](const Finger& f) {
          log_.push_back(fmt("up", f));
          if (disableOnUp) setEnabled(false);  // the throw switches aiming off
        },
    });
  }
  void OnDisable() override { sub_.reset(); }
  bool disableOnUp = false;

 private:
  Log& log_;
  FingerSubscription sub_;
};

class FingerFixture : public ::testing::Test {
 protected:
  // Pixel (100,900) becomes world (1,1), since (1000 - 900) / 100 = 1, and (300,500) becomes
  // (3,5).
  FingerFixture() : input(world.AddSystem(std::make_unique<FingerInput>())), driver(world) {
    // A camera that maps 100 pixels to one unit, y up from the bottom of a 1000 px screen.
    input.setScreenToWorld([](Vec2 px) { return Vec2{px.x / 100, (1000 - px.y) / 100}; });
  }
  Aimer& aimer() { return world.CreateObject("input").AddComponent<Aimer>(log); }
  // Swapping empties the log, so each expectation covers only what happened since the previous
  // take().
  Log take() {
    Log out;
    out.swap(log);
    return out;
  }

  // Declared before world and so destroyed after it: each Aimer holds a reference to this log. The
  // world in turn must precede input and driver, which are initialised from it.
  Log log;
  World world;
  FingerInput& input;
  FrameDriver driver;
};

TEST_F(FingerFixture, DownHeldEveryFrameThenUpWithWorldPositions) {
  aimer();
  input.pointerDown(0, {100, 900});
  driver.step();
  EXPECT_EQ(take(), (Log{"down(1,1)", "held(1,1)"}));
  driver.step();
  EXPECT_EQ(take(), (Log{"held(1,1)"}));
  input.pointerMove(0, {300, 500});
  driver.step();
  EXPECT_EQ(take(), (Log{"held(3,5)"}));
  // This move and the lift fall in one frame. The moved position (4,6) is never reported; only the
  // up arrives, with its own position (5,7).
  input.pointerMove(0, {400, 400});
  input.pointerUp(0, {500, 300});
  driver.step();
  EXPECT_EQ(take(), (Log{"up(5,7)"})) << "the lifting position is not held again";
  driver.step();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(input.fingerCount(), 0);
}

// Down, move and up are all queued before one step. The held carries the last moved position
// (2,2), not the lifting one (3,3).
TEST_F(FingerFixture, TouchShorterThanAFrameStillGetsOneHeld) {
  aimer();
  input.pointerDown(3, {100, 900});
  input.pointerMove(3, {200, 800});
  input.pointerUp(3, {300, 700});
  driver.step();
  EXPECT_EQ(take(), (Log{"down(1,1)", "held(2,2)", "up(3,3)"}));
}

TEST_F(FingerFixture, EveryFingerFiresTheSameHandlers) {
  aimer();
  input.pointerDown(1, {100, 900});
  input.pointerDown(2, {800, 200});
  driver.step();
  // Both downs come before either held. In the next frame, the up of finger 2 likewise precedes
  // the held of finger 1.
  EXPECT_EQ(take(), (Log{"down(1,1)", "down(8,8)", "held(1,1)", "held(8,8)"}));
  input.pointerUp(2, {800, 200});
  driver.step();
  EXPECT_EQ(take(), (Log{"up(8,8)", "held(1,1)"}));
  EXPECT_EQ(input.fingerCount(), 1);
}

TEST_F(FingerFixture, FingerTakenByTheUiNeverReachesHandlersForItsWholeLife) {
  aimer();
  std::vector<std::string> ui;
  // The claimer gets raw pixels, not world units: 950 is claimed, 500 is not.
  input.setClaimer([](int, Vec2 px) { return px.y > 900; },  // a button bar at the top
                   [&](int id, Vec2, PointerPhase p) { ui.push_back(std::to_string(id) + (p == PointerPhase::Up ? "up" : "move")); });
  input.pointerDown(7, {100, 950});
  driver.step();
  // Pixel y 500 would not be claimed on its own, but the claim made at the press lasts until the
  // finger lifts.
  input.pointerMove(7, {100, 500});  // dragged off the button onto the board
  driver.step();
  input.pointerUp(7, {100, 500});
  driver.step();
  EXPECT_TRUE(take().empty());
  // The recorder writes every phase except Up as "move", so a single "7move" means press and drag
  // together gave one call.
  EXPECT_EQ(ui, (std::vector<std::string>{"7move", "7up"}));
  input.pointerDown(8, {100, 500});
  driver.step();
  EXPECT_EQ(take(), (Log{"down(1,5)", "held(1,5)"}));
}

TEST_F(FingerFixture, DisabledComponentGetsNothingAndAFingerHeldOverReEnableOnlyHolds) {
  Aimer& a = aimer();
  a.disableOnUp = true;
  input.pointerDown(0, {100, 900});
  input.pointerUp(0, {100, 900});
  // Finger 0 runs through down, held and up before the down of finger 1 is handled. By then the
  // component is off, so that down is lost and not replayed: after re-enabling, finger 1 gives
  // only held(2,2).
  input.pointerDown(1, {200, 800});  // a second finger, later in the same frame
  driver.step();
  EXPECT_EQ(take(), (Log{"down(1,1)", "held(1,1)", "up(1,1)"})) << "switched off by its own up";
  driver.step();
  EXPECT_TRUE(take().empty());
  a.setEnabled(true);
  driver.step();
  EXPECT_EQ(take(), (Log{"held(2,2)"}));
  // Deactivating the whole object silences the handlers just as disabling the component does.
  a.gameObject().SetActive(false);
  driver.step();
  EXPECT_TRUE(take().empty());
}

// Forgetting to reset in OnDisable is still safe: a bound handler waits for its component.
TEST_F(FingerFixture, BoundHandlersWaitForTheirComponentAndSubscriptionsEndWithTheirObject) {
  // A plain Component has no OnDisable that resets anything, so only the binding to owner can stop
  // the calls while it is disabled.
  Component& owner = world.CreateObject("owner").AddComponent<Component>();
  int calls = 0;
  FingerSubscription sub = input.subscribe(owner, {.held = [&](const Finger&) { ++calls; }});
  input.pointerDown(0, {0, 0});
  driver.step();
  owner.setEnabled(false);
  driver.step();
  EXPECT_EQ(calls, 1);
  owner.setEnabled(true);
  driver.step();
  EXPECT_EQ(calls, 2);
  sub.reset();
  driver.step();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(sub.active());
}

TEST_F(FingerFixture, ThrowingHandlerIsLoggedAndOthersStillRun) {
  log::CaptureSink sink;
  Component& owner = world.CreateObject("owner").AddComponent<Component>();
  int ran = 0;
  // One thrower is bound to a component and the other is not, covering both kinds of subscription.
  // The counting handler is subscribed last, so it runs only if both exceptions are contained.
  FingerSubscription bad = input.subscribe(owner, {.down = [](const Finger&) { throw std::runtime_error("boom"); }});
  FingerSubscription loose = input.subscribe({.down = [](const Finger&) { throw std::runtime_error("loose"); }});
  FingerSubscription good = input.subscribe({.down = [&](const Finger&) { ++ran; }});
  input.pointerDown(0, {0, 0});
  driver.step();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(sink.contains("OnFingerDown"));
  EXPECT_TRUE(sink.contains("boom"));
  EXPECT_TRUE(sink.contains("loose"));
}

TEST_F(FingerFixture, HandlerMayEndOtherSubscriptionsMidEvent) {
  int second = 0;
  // Declared before a because a's handler captures it. Subscription a is made first and must run
  // first: it ends b before b's turn in the same event, so second stays 0.
  FingerSubscription b;
  FingerSubscription a = input.subscribe({.down = [&](const Finger&) { b.reset(); }});
  b = input.subscribe({.down = [&](const Finger&) { ++second; }});
  input.pointerDown(0, {0, 0});
  driver.step();
  EXPECT_EQ(second, 0);
}

TEST(FingerSubscription, MayOutliveTheInputSystem) {
  FingerSubscription sub;
  {
    FingerInput input;
    sub = input.subscribe({});
    EXPECT_TRUE(sub.active());
  }
  // The system died with the inner scope, so the handle must notice that by itself, and the reset
  // below must not reach into the destroyed system.
  EXPECT_FALSE(sub.active());
  sub.reset();
}

TEST_F(FingerFixture, WithoutACameraScreenPixelsAreUsed) {
  // With an empty mapping, the pixels pass through unscaled and unflipped: y stays 34 and z is 0.
  input.setScreenToWorld({});
  Vec3 got;
  FingerSubscription s = input.subscribe({.down = [&](const Finger& f) { got = f.worldPosition; }});
  input.pointerDown(0, {12, 34});
  driver.step();
  EXPECT_EQ(got, (Vec3{12, 34, 0}));
}

}  // namespace
