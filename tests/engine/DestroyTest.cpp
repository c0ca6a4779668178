// Deferred destroy and the failure boundary.
#include <gtest/gtest.h>

#include "support/EngineProbe.h"

using testing_support::Journal;
using testing_support::Probe;

namespace {

// Drives small worlds by hand, one tick per frame, and judges them by journal entries, surviving
// objects and captured log lines. The first two tests cover when a destroyed object goes away and
// what it still receives. The others throw from a callback and check that the error is logged
// while the world carries on.
TEST(Destroy, DeferredToEndOfFrameAndSilentAfterwards) {
  Journal journal;
  eng::World world;
  auto& board = world.CreateObject("Board");
  auto& bulb = world.CreateObject("Bulb", &board);
  auto& first = bulb.AddComponent<Probe>(journal, "first");
  bulb.AddComponent<Probe>(journal, "second");
  // A weak pointer watches the object without keeping it alive, so its expiry after one tick shows
  // the object was released within that frame.
  std::weak_ptr<void> life = bulb.lifetime();
  // The first component destroys its object: the second gets no Update in that frame.
  first.onUpdate = [&](Probe&) { world.Destroy(&bulb); };
  world.tick(0.01f);
  EXPECT_TRUE(life.expired());
  EXPECT_EQ(journal.of("second.Update").size(), 0u);
  EXPECT_EQ(journal.of("second.OnDestroy").size(), 1u);
  EXPECT_EQ(board.transform().childCount(), 0);
  EXPECT_EQ(world.Find("Bulb"), nullptr);
}

TEST(Destroy, ParentTakesChildrenAlongAndDoubleDestroyIsHarmless) {
  Journal journal;
  eng::World world;
  auto& root = world.CreateObject("Root");
  world.CreateObject("Child", &root).AddComponent<Probe>(journal, "child");
  world.tick(0.01f);
  world.Destroy(&root);
  world.Destroy(&root);
  // The lookup may still find the child under its doomed root, or pass null; either way the child
  // must get just one OnDestroy.
  world.Destroy(root.transform().Find("Child") ? &root.transform().Find("Child")->gameObject() : nullptr);
  world.tick(0.01f);
  EXPECT_EQ(journal.of("child.OnDestroy").size(), 1u);
  EXPECT_TRUE(world.roots().empty());
  EXPECT_EQ(world.liveComponentCount(), 0u);
}

class Thrower : public eng::Component {
 public:
  void Update() override {
    // Counted before the throw, so calls shows how often the callback was entered although it
    // never returns normally.
    ++calls;
    throw std::runtime_error("bad stage data");
  }
  int calls = 0;
};

TEST(FailureBoundary, ThrowingCallbackIsLoggedAndFrameGoesOn) {
  Journal journal;
  eng::World world;
  eng::log::CaptureSink sink;
  auto& bad = world.CreateObject("Broken").AddComponent<Thrower>();
  world.CreateObject("Fine").AddComponent<Probe>(journal, "fine");
  world.tick(0.01f);
  world.tick(0.01f);
  EXPECT_EQ(bad.calls, 2);
  EXPECT_EQ(journal.of("fine.Update").size(), 2u);
  // One line per throw, two ticks giving two. ASSERT stops here on a mismatch because front()
  // below needs a non-empty list.
  ASSERT_EQ(sink.count("failed"), 2u);
  const std::string line = sink.lines().front().text;
  EXPECT_NE(line.find("Update"), std::string::npos) << line;
  EXPECT_NE(line.find("Thrower"), std::string::npos) << line;
  EXPECT_NE(line.find("Broken"), std::string::npos) << line;
  EXPECT_NE(line.find("bad stage data"), std::string::npos) << line;
  EXPECT_EQ(sink.lines().front().level, eng::log::Level::Error);
}

class AwakeThrower : public eng::Component {
 public:
  void Awake() override { throw std::runtime_error("no refer"); }
  void Start() override { started = true; }
  bool started = false;
};

TEST(FailureBoundary, ThrowingAwakeEndsOnlyThatCallback) {
  eng::World world;
  eng::log::CaptureSink sink;
  // Awake throws inside AddComponent, yet the reference still comes back usable.
  auto& c = world.CreateObject("x").AddComponent<AwakeThrower>();
  world.tick(0.01f);
  EXPECT_TRUE(sink.contains("Awake of "));
  EXPECT_TRUE(sink.contains("AwakeThrower"));
  EXPECT_TRUE(c.started);  // as on the engine: the object lives on
}

}  // namespace
