// Begin contacts: once per touch, for every pair of shape kinds, swept for moving shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

using namespace eng;

namespace {

// Writes "receiver<-other" for every contact its object receives.
class ContactLog : public Component {
 public:
  explicit ContactLog(std::vector<std::string>& out) : out_(out) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    out_.push_back(gameObject().name() + "<-" + other.gameObject().name());
    if (onContact) onContact(other);
  }
  std::function<void(Collider2D&)> onContact;

 private:
  std::vector<std::string>& out_;
};

class ContactFixture : public ::testing::Test {
 public:
  ContactFixture() : physics(world.AddSystem(std::make_unique<Physics2D>())), driver(world, 0.02f) {}

  GameObject& object(const std::string& name, Vec2 pos, float rot = 0, Vec2 scale = {1, 1}) {
    GameObject& o = world.CreateObject(name);
    o.transform().setLocalPosition({pos, 0});
    o.transform().setLocalRotationZ(rot);
    o.transform().setLocalScale({scale.x, scale.y, 1});
    o.AddComponent<ContactLog>(contacts);
    return o;
  }
  CircleCollider2D& ball(Vec2 pos, float r = 0.1f) { return object("ball", pos).AddComponent<CircleCollider2D>(r); }
  void moveTo(GameObject& o, Vec2 p) { o.transform().setLocalPosition({p, 0}); }
  // One frame of exactly one physics step.
  void step() { driver.step(); }
  // What arrived since the last call, sorted: the order of pairs within a step is not promised.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(contacts);
    std::sort(out.begin(), out.end());
    return out;
  }

  std::vector<std::string> contacts;
  World world;
  Physics2D& physics;
  FrameDriver driver;
};

using Log = std::vector<std::string>;

TEST_F(ContactFixture, OverlapAtBuildReportsAtTheFirstStepToBothSides) {
  object("cage", {0, 0}).AddComponent<BoxCollider2D>(Vec2{2, 2});
  object("bulb", {0.5f, 0}).AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
  EXPECT_TRUE(take().empty()) << "nothing before a physics step";
  step();
  EXPECT_EQ(take(), (Log{"bulb<-cage", "cage<-bulb"}));
  step();
  step();
  EXPECT_TRUE(take().empty()) << "still touching: no repeat";
}

TEST_F(ContactFixture, BeginsOncePerTouchAndAgainAfterSeparating) {
  object("bulb", {0, 0}).AddComponent<BoxCollider2D>();
  CircleCollider2D& b = ball({-3, 0}, 0.2f);
  step();
  EXPECT_TRUE(take().empty());
  moveTo(b.gameObject(), {-0.6f, 0});  // touching the left face
  step();
  EXPECT_EQ(take(), (Log{"ball<-bulb", "bulb<-ball"}));
  moveTo(b.gameObject(), {0.1f, 0});  // deeper inside
  step();
  EXPECT_TRUE(take().empty());
  moveTo(b.gameObject(), {0, 3});
  step();
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(physics.isTouching(b, *world.Find("bulb")->GetComponent<Collider2D>()));
  moveTo(b.gameObject(), {0, 0});
  step();
  EXPECT_EQ(take(), (Log{"ball<-bulb", "bulb<-ball"}));
}

struct PairCase {
  std::string name;
  std::function<void(ContactFixture&)> build;
  bool touches;
};

class PairKinds : public ContactFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKinds, EveryKindPairReportsWhenItTouches) {
  GetParam().build(*this);
  step();
  Log got = take();
  if (GetParam().touches)
    EXPECT_EQ(got, (Log{"a<-b", "b<-a"})) << GetParam().name;
  else
    EXPECT_TRUE(got.empty()) << GetParam().name;
}

using CF = ContactFixture;
const std::vector<Vec2> kTriangle{{0, 0}, {1, 0}, {0, 1}};
INSTANTIATE_TEST_SUITE_P(
    Kinds, PairKinds,
    ::testing::Values(
        PairCase{"circle circle", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<CircleCollider2D>(0.5f);
                   f.object("b", {0.9f, 0}).AddComponent<CircleCollider2D>(0.5f);
                 }, true},
        PairCase{"circle circle apart", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<CircleCollider2D>(0.5f);
                   f.object("b", {1.1f, 0}).AddComponent<CircleCollider2D>(0.5f);
                 }, false},
        PairCase{"circle in box", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<BoxCollider2D>(Vec2{4, 4});
                   f.object("b", {0.5f, 0.5f}).AddComponent<CircleCollider2D>(0.1f);
                 }, true},
        // the boxes' bounds overlap, the turned box does not reach the circle
        PairCase{"circle by turned box corner", [](CF& f) {
                   f.object("a", {0, 0}, 45).AddComponent<BoxCollider2D>(Vec2{2, 2});
                   f.object("b", {0.95f, 0.95f}).AddComponent<CircleCollider2D>(0.2f);
                 }, false},
        PairCase{"box box turned", [](CF& f) {
                   f.object("a", {0, 0}, 45).AddComponent<BoxCollider2D>(Vec2{2, 2});
                   f.object("b", {1.6f, 0}).AddComponent<BoxCollider2D>(Vec2{0.4f, 0.4f});
                 }, true},
        PairCase{"box inside box", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<BoxCollider2D>(Vec2{4, 4});
                   f.object("b", {0, 0}, 30).AddComponent<BoxCollider2D>(Vec2{1, 1});
                 }, true},
        PairCase{"polygon circle", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<PolygonCollider2D>(kTriangle);
                   f.object("b", {0.55f, 0.55f}).AddComponent<CircleCollider2D>(0.1f);
                 }, true},
        PairCase{"polygon circle beyond hypotenuse", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<PolygonCollider2D>(kTriangle);
                   f.object("b", {0.65f, 0.65f}).AddComponent<CircleCollider2D>(0.1f);
                 }, false},
        PairCase{"polygon box scaled", [](CF& f) {
                   f.object("a", {0, 0}, 0, {3, 3}).AddComponent<PolygonCollider2D>(kTriangle);
                   f.object("b", {2.5f, 0.2f}).AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
                 }, true},
        PairCase{"box edge to edge", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<BoxCollider2D>(Vec2{1, 1});
                   f.object("b", {1, 0}).AddComponent<BoxCollider2D>(Vec2{1, 1});
                 }, true},
        PairCase{"triggers too", [](CF& f) {
                   f.object("a", {0, 0}).AddComponent<BoxCollider2D>().setTrigger(true);
                   f.object("b", {0, 0}).AddComponent<CircleCollider2D>().setTrigger(true);
                 }, true}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ContactFixture, ShapesOfOneObjectNeverTouchEachOther) {
  GameObject& o = object("piece", {0, 0});
  o.AddComponent<BoxCollider2D>();
  o.AddComponent<CircleCollider2D>();
  step();
  EXPECT_TRUE(take().empty());
}

TEST_F(ContactFixture, ReEnablingInsideFiresAgain) {
  BoxCollider2D& bulb = object("bulb", {0, 0}).AddComponent<BoxCollider2D>();
  ball({0, 0});
  step();
  EXPECT_EQ(take().size(), 2u);
  // Off for a step, then on: a new touch.
  bulb.setEnabled(false);
  step();
  EXPECT_TRUE(take().empty());
  bulb.setEnabled(true);
  step();
  EXPECT_EQ(take(), (Log{"ball<-bulb", "bulb<-ball"}));
  // Off and on between two steps ends the touch just the same.
  bulb.setEnabled(false);
  bulb.setEnabled(true);
  step();
  EXPECT_EQ(take().size(), 2u);
  // Hiding the object does the same.
  bulb.gameObject().SetActive(false);
  step();
  EXPECT_TRUE(take().empty());
  bulb.gameObject().SetActive(true);
  step();
  EXPECT_EQ(take().size(), 2u);
}

// 100 units per second is 2 units per step: a discrete test would jump over a 0.19 bar.
TEST_F(ContactFixture, FastCircleSweptAcrossAThinBarTouchesIt) {
  for (float speed : {100.0f, 1000.0f}) {
    SCOPED_TRACE(speed);
    GameObject& bar = object("bar", {0, 0});
    bar.AddComponent<BoxCollider2D>(Vec2{0.19f, 3});
    CircleCollider2D& b = ball({-3.05f, 0.3f}, 0.1f);
    step();
    for (float x = -3.05f; x < 3;) {
      x += speed * 0.02f;
      moveTo(b.gameObject(), {x, 0.3f});
      step();
    }
    EXPECT_EQ(take(), (Log{"ball<-bar", "bar<-ball"}));
    world.Destroy(&bar);
    world.Destroy(&b.gameObject());
    step();
  }
}

TEST_F(ContactFixture, SweepIsTheSegmentBetweenSteps) {
  object("bar", {0, 0}).AddComponent<BoxCollider2D>(Vec2{0.2f, 1});
  CircleCollider2D& b = ball({-3, 2}, 0.1f);
  step();
  moveTo(b.gameObject(), {3, 2});  // passes above the bar
  step();
  EXPECT_TRUE(take().empty());
  moveTo(b.gameObject(), {-3, -1.4f});  // sweeps back through the bar (y 0.3 at x 0)
  step();
  EXPECT_EQ(take().size(), 2u);
}

TEST_F(ContactFixture, NoSweepFromWhereAShapeWasSwitchedOffOrCreated) {
  object("bar", {0, 0}).AddComponent<BoxCollider2D>(Vec2{0.2f, 1});
  CircleCollider2D& b = ball({-3, 0}, 0.1f);
  step();
  b.setEnabled(false);
  moveTo(b.gameObject(), {3, 0});
  step();
  b.setEnabled(true);
  step();
  EXPECT_TRUE(take().empty());
  // Created at the origin, on the bar, and moved aside before any step.
  CircleCollider2D& late = ball({0, 0}, 0.1f);
  moveTo(late.gameObject(), {0, 3});
  step();
  EXPECT_TRUE(take().empty());
}

TEST_F(ContactFixture, TwoMoversAreSweptRelativeToEachOther) {
  // Both move right by 4; they keep their distance, though the ground each covers overlaps.
  CircleCollider2D& lead = ball({0, 0}, 0.2f);
  lead.gameObject().setName("lead");
  CircleCollider2D& follow = ball({-1, 0}, 0.2f);
  follow.gameObject().setName("follow");
  step();
  moveTo(lead.gameObject(), {4, 0});
  moveTo(follow.gameObject(), {3, 0});
  step();
  EXPECT_TRUE(take().empty());
  // Head-on, crossing within one step.
  moveTo(lead.gameObject(), {0, 0});
  moveTo(follow.gameObject(), {7, 0});
  step();
  EXPECT_EQ(take().size(), 2u);
}

TEST_F(ContactFixture, GrowingShapeReportsWhenItReachesAnother) {
  GameObject& beam = object("beam", {0, 0});
  beam.AddComponent<BoxCollider2D>(Vec2{0.8f, 1}, Vec2{0, 0.5f});
  beam.transform().setLocalScale({1, 0.1f, 1});
  object("bulb", {0, 5}).AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
  step();
  for (float sy = 1; sy <= 20; sy += 1) {
    beam.transform().setLocalScale({1, sy, 1});
    step();
  }
  EXPECT_EQ(take(), (Log{"beam<-bulb", "bulb<-beam"}));
}

TEST_F(ContactFixture, PairSwitchedOffByAnEarlierHandlerOfTheStepIsNotDelivered) {
  GameObject& ball1 = object("ball", {0, 0});
  ball1.AddComponent<CircleCollider2D>(0.2f);
  GameObject& bulb = object("bulb", {0.5f, 0});
  BoxCollider2D& bulbShape = bulb.AddComponent<BoxCollider2D>(Vec2{0.6f, 0.6f});
  object("beam", {1, 0}).AddComponent<BoxCollider2D>(Vec2{0.6f, 0.6f});
  // The ball lights the bulb, which switches its shape off; the beam no longer finds it.
  ball1.GetComponent<ContactLog>()->onContact = [&](Collider2D& other) {
    if (&other == &bulbShape) bulbShape.setEnabled(false);
  };
  step();
  Log got = take();
  EXPECT_EQ(got, (Log{"ball<-bulb", "bulb<-ball"}));
}

TEST_F(ContactFixture, HandlersMayDestroyAndCreateDuringTheStep) {
  GameObject& bulb = object("bulb", {0, 0});
  bulb.AddComponent<BoxCollider2D>();
  GameObject& b = object("ball", {0, 0});
  b.AddComponent<CircleCollider2D>(0.2f);
  b.GetComponent<ContactLog>()->onContact = [&](Collider2D&) {
    world.Destroy(&b);
    object("spark", {0, 0}).AddComponent<CircleCollider2D>(0.1f);
  };
  step();
  EXPECT_EQ(take(), (Log{"ball<-bulb", "bulb<-ball"}));
  step();
  EXPECT_EQ(take(), (Log{"bulb<-spark", "spark<-bulb"}));
}

}  // namespace

// ---------------------------------------------------------------- order and sweep shape

// A ball crossing three pieces in one step hears them in the order it meets them, whatever the
// order the pieces were created in and whichever slots freed pieces left behind.
TEST_F(ContactFixture, BeginsOfOneStepArriveInTheOrderTheMoverMeetsThem) {
  const std::vector<std::vector<float>> orders = {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}};
  for (const auto& xs : orders) {
    // Leave a few free slots so reuse scrambles the storage order further.
    for (int i = 0; i < 3; ++i) world.Destroy(&object("gone", {20.0f + i, 20}));
    step();
    std::vector<GameObject*> made;
    for (float x : xs) {
      GameObject& o = object("p" + std::to_string(static_cast<int>(x)), {x, 0});
      o.AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
      made.push_back(&o);
    }
    CircleCollider2D& b = ball({-1, 0}, 0.1f);
    step();
    take();
    moveTo(b.gameObject(), {5, 0});
    step();
    std::vector<std::string> heard;
    for (const std::string& c : contacts)
      if (c.rfind("ball<-", 0) == 0) heard.push_back(c);
    contacts.clear();
    EXPECT_EQ(heard, (Log{"ball<-p1", "ball<-p2", "ball<-p3"}));
    for (GameObject* o : made) world.Destroy(o);
    world.Destroy(&b.gameObject());
    step();
    take();
  }
}

// The moving shape's own components hear a begin before the other object's.
TEST_F(ContactFixture, TheMoverHearsFirst) {
  object("bulb", {1, 0}).AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
  CircleCollider2D& b = ball({-1, 0}, 0.1f);
  step();
  moveTo(b.gameObject(), {3, 0});
  step();
  EXPECT_EQ(contacts, (Log{"ball<-bulb", "bulb<-ball"}));
}

// A circle that shrinks along its step is swept with its radius as it changes: a piece beside
// the end, within the starting radius but not the final one, is not touched; one beside the
// start is.
TEST_F(ContactFixture, ShrinkingCircleIsSweptWithItsRadiusAsItChanges) {
  object("nearEnd", {4, 0.45f}).AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
  object("nearStart", {0.5f, 0.45f}).AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
  CircleCollider2D& b = ball({0, 0}, 0.2f);
  step();
  take();
  b.transform().setLocalScale({2.0f, 2.0f, 1});  // radius 0.4: the start of the step
  step();
  take();
  moveTo(b.gameObject(), {4, 0});
  b.transform().setLocalScale({1.0f, 1.0f, 1});  // 0.2 at the end
  step();
  EXPECT_EQ(take(), (Log{"ball<-nearStart", "nearStart<-ball"}));
}

// A move that turned a corner within the step is swept along the corner, not across the chord.
TEST_F(ContactFixture, CornersNotedForTheStepAreFollowed) {
  object("onCorner", {1.9f, 1}).AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
  object("onChord", {0, 1}).AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
  CircleCollider2D& b = ball({0, -0.5f}, 0.1f);
  step();
  take();
  moveTo(b.gameObject(), {0, 2.5f});
  const Vec2 corner[] = {{2, 1}};
  b.transform().setStepCorners(world.time().fixedStepCount + 1, corner);
  step();
  EXPECT_EQ(take(), (Log{"ball<-onCorner", "onCorner<-ball"}));
}

// A ball skimming a box within one step, its closest point far from either end of the move:
// dipping in or just touching is a contact, a hair above is a miss. Straight, and along a corner.
TEST_F(ContactFixture, AGrazeWithinAStepIsAContactAndANearMissIsNot) {
  struct Case {
    float above;  // the gap at the closest point of the pass
    bool corner;
    bool touches;
  };
  for (const Case& c : {Case{-0.01f, false, true}, Case{0, false, true}, Case{0.01f, false, false},
                        Case{-0.01f, true, true}, Case{0, true, true}, Case{0.01f, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.above << (c.corner ? " along a corner" : " straight"));
    GameObject& box = object("box", {0, 0});
    box.AddComponent<BoxCollider2D>(Vec2{1, 1});
    const float y = 0.6f + c.above;
    CircleCollider2D& b = ball(c.corner ? Vec2{-3, -2} : Vec2{-3, y}, 0.1f);
    step();
    take();
    moveTo(b.gameObject(), {3, y});
    const Vec2 corner[] = {{-2, y}};
    if (c.corner) b.transform().setStepCorners(world.time().fixedStepCount + 1, corner);
    step();
    EXPECT_EQ(take(), (c.touches ? Log{"ball<-box", "box<-ball"} : Log{}));
    world.Destroy(&box);
    world.Destroy(&b.gameObject());
    step();
  }
}

// Two overlapping shapes entered at the same distance: the one lying further left wins,
// whatever the storage order.
TEST_F(ContactFixture, RayTiesGoToTheShapeLyingLowerLeft) {
  for (bool leftFirst : {true, false}) {
    World w;
    Physics2D& p = w.AddSystem(std::make_unique<Physics2D>());
    auto make = [&](const char* name, float x) {
      GameObject& o = w.CreateObject(name);
      o.transform().setLocalPosition({x, 2, 0});
      o.AddComponent<BoxCollider2D>(Vec2{1, 1});
    };
    if (leftFirst) make("left", -0.1f), make("right", 0.2f);
    else make("right", 0.2f), make("left", -0.1f);
    p.syncTransforms();
    RaycastHit2D hit = p.raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "left");
  }
}
