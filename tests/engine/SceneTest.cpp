// Transforms, finding objects and scene loading.
#include <gtest/gtest.h>

#include "support/EngineProbe.h"

using testing_support::Journal;
using testing_support::Probe;

namespace {

// Exercises a world's object tree and its scene switching from outside: each test builds a small
// world, changes it and reads back placements, lookups or callbacks. Probe components write their
// callbacks to a shared Journal, which shows that something ran as well as where the tree ended
// up. The scene tests register builder functions by name, request a load and tick the world, since
// a requested load takes effect during later frames. LoadSceneNow is used where a test needs its
// starting scene in place before the first tick.
constexpr float kEps = 1e-4f;

TEST(Transform, WorldPlacementThroughRotatedScaledParent) {
  eng::World world;
  auto& parent = world.CreateObject("p");
  parent.transform().setLocalPosition({1, 2, 0});
  parent.transform().setLocalRotationZ(90);
  parent.transform().setLocalScale({2, 2, 1});
  auto& child = world.CreateObject("c", &parent);
  child.transform().setLocalPosition({1, 0, 0});
  child.transform().setLocalRotationZ(30);
  // Scale applies first, then rotation, then the parent's offset: (1, 0) doubles to (2, 0), turns
  // by 90 degrees to (0, 2) and moves by (1, 2) to (1, 4).
  eng::Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 1, kEps);
  EXPECT_NEAR(p.y, 4, kEps);
  EXPECT_NEAR(child.transform().rotationZ(), 120, kEps);
  EXPECT_NEAR(child.transform().lossyScale().x, 2, kEps);

  child.transform().setPosition({3, 2, 0});
  // The inverse path: (3, 2) minus (1, 2) is (2, 0), turned back by 90 degrees it is (0, -2), and
  // halved it is (0, -1).
  EXPECT_NEAR(child.transform().localPosition().x, 0, kEps);
  EXPECT_NEAR(child.transform().localPosition().y, -1, kEps);
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalValues) {
  eng::World world;
  auto& a = world.CreateObject("a");
  a.transform().setLocalPosition({5, 0, 0});
  auto& b = world.CreateObject("b");
  b.transform().setLocalPosition({1, 1, 0});
  auto& x = world.CreateObject("x");
  x.transform().setLocalPosition({2, 3, 0});

  x.transform().SetParent(&a.transform(), true);
  EXPECT_NEAR(x.transform().position().x, 2, kEps);
  // Keeping the world place rewrites the local value: 2 - 5 = -3.
  EXPECT_NEAR(x.transform().localPosition().x, -3, kEps);

  x.transform().SetParent(&b.transform(), false);
  EXPECT_NEAR(x.transform().localPosition().x, -3, kEps);
  // With false the local -3 is carried over unchanged, so the object jumps to 1 - 3 = -2 in the
  // world.
  EXPECT_NEAR(x.transform().position().x, -2, kEps);
  EXPECT_EQ(a.transform().childCount(), 0);
  EXPECT_EQ(b.transform().GetChild(0).gameObject().name(), "x");
}

TEST(Transform, ReparentUnderInactiveParentDisables) {
  // Declared before the world, so it is destroyed after it and probes that live until the end of
  // the test can still report.
  Journal journal;
  eng::World world;
  auto& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  auto& x = world.CreateObject("x");
  x.AddComponent<Probe>(journal, "x");
  // The object's own active flag is never touched; the inactive parent alone must switch it off
  // and cause exactly one OnDisable.
  x.transform().SetParent(&hidden.transform());
  EXPECT_FALSE(x.activeInHierarchy());
  EXPECT_EQ(journal.of("x.OnDisable").size(), 1u);
}

TEST(Find, ByNameAndTypeSkipsInactiveUnlessAsked) {
  Journal journal;
  eng::World world;
  auto& canvas = world.CreateObject("CanvasHome");
  auto& panel = world.CreateObject("Panel", &canvas);
  panel.AddComponent<Probe>(journal, "p1");
  auto& hidden = world.CreateObject("Hidden", &canvas);
  hidden.AddComponent<Probe>(journal, "p2");
  hidden.SetActive(false);
  EXPECT_EQ(world.Find("Panel"), &panel);
  EXPECT_EQ(world.Find("CanvasHome/Panel"), &panel);
  EXPECT_EQ(world.Find("Hidden"), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST(Scenes, AsyncLoadHeldUntilAllowedKeepsKeptObjects) {
  Journal journal;
  eng::World world;
  world.RegisterScene("Start", [&](eng::World& w) {
    w.CreateObject("Logo").AddComponent<Probe>(journal, "logo");
    auto& keeper = w.CreateObject("Accessor");
    keeper.AddComponent<Probe>(journal, "keeper");
    w.DontDestroyOnLoad(&keeper);
  });
  world.RegisterScene("Game", [&](eng::World& w) { w.CreateObject("UIFlowManager").AddComponent<Probe>(journal, "flow"); });
  world.LoadSceneNow("Start");
  auto op = world.LoadSceneAsync("Game");
  op->allowSceneActivation = false;
  // Three seconds of frames, to show that the load parks at 0.9 with the old scene intact however
  // long activation is withheld.
  for (int i = 0; i < 30; ++i) world.tick(0.1f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(world.Find("Logo"), nullptr);
  EXPECT_EQ(world.Find("UIFlowManager"), nullptr);

  op->allowSceneActivation = true;
  world.tick(0.1f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.activeScene(), "Game");
  EXPECT_EQ(world.Find("Logo"), nullptr);
  EXPECT_NE(world.Find("Accessor"), nullptr);
  EXPECT_NE(world.Find("UIFlowManager"), nullptr);
  EXPECT_EQ(journal.of("logo.OnDestroy").size(), 1u);
  EXPECT_EQ(journal.of("keeper.OnDestroy").size(), 0u);
}

class SceneSwitcher : public eng::Component {
 public:
  // Asks again on each update it gets; the old scene must survive the frame in which the request
  // is made.
  void Update() override { world().LoadScene("B"); }
};

TEST(Scenes, LoadFromACallbackWaitsForTheNextFrame) {
  Journal journal;
  eng::World world;
  world.RegisterScene("A", [&](eng::World& w) {
    auto& o = w.CreateObject("a");
    // Added ahead of the probe, so the probe's recorded Update shows the request did not cut the
    // frame short.
    o.AddComponent<SceneSwitcher>();
    o.AddComponent<Probe>(journal, "a");
  });
  world.RegisterScene("B", [&](eng::World& w) { w.CreateObject("b"); });
  world.LoadSceneNow("A");
  world.tick(0.01f);  // the switcher asks; the rest of its object still updates
  EXPECT_EQ(journal.of("a.Update").size(), 1u);
  world.tick(0.01f);
  EXPECT_EQ(world.activeScene(), "B");
  EXPECT_NE(world.Find("b"), nullptr);
  EXPECT_EQ(world.Find("a"), nullptr);
}

}  // namespace
