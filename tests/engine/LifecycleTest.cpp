// Lifecycle order: which callbacks a component receives, in which order, in the situations the
// game builds on (pieces built inactive, panels hidden with their parents, pieces destroyed by
// their own contact handlers).
#include <gtest/gtest.h>

#include "support/EngineProbe.h"

using testing_support::Journal;
using testing_support::Probe;

namespace {

// One row of the table below. run drives a new world and fills the journal; expected is the whole
// journal, compared for equality, so an extra callback fails a scenario just as a missing one
// does. Entries starting with "--" are markers the scenario adds itself, to show on which side of
// a step a callback fell.
struct Scenario {
  const char* name;
  std::function<void(eng::World&, Journal&)> run;
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the scenario's name instead of the
// bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class LifecycleOrder : public ::testing::TestWithParam<Scenario> {};

TEST_P(LifecycleOrder, CallbacksArriveInOrder) {
  // Declared before the world, so it is destroyed after it and stays valid for probes that write
  // to it. The comparison runs while the world is still alive, so nothing written during teardown
  // counts.
  Journal journal;
  eng::World world;
  GetParam().run(world, journal);
  EXPECT_EQ(journal.entries, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleOrder,
    ::testing::Values(
        Scenario{"created_active",
                 [](eng::World& w, Journal& j) {
                   // Awake and OnEnable land before "--frame", so they run inside AddComponent;
                   // Start waits for the first tick and is not repeated in the second.
                   w.CreateObject("a").AddComponent<Probe>(j, "a");
                   j.add("--frame");
                   w.tick(0.01f);
                   w.tick(0.01f);
                 },
                 {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.Update"}},
        Scenario{"created_inactive_then_activated",
                 [](eng::World& w, Journal& j) {
                   auto& o = w.CreateObject("a");
                   // Hidden before the component is added, so AddComponent wakes nothing and the
                   // tick that follows leaves the journal empty up to "--activate".
                   o.SetActive(false);
                   o.AddComponent<Probe>(j, "a");
                   w.tick(0.01f);
                   j.add("--activate");
                   o.SetActive(true);
                   w.tick(0.01f);
                 },
                 {"--activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update"}},
        Scenario{"parent_deactivated_and_back",
                 [](eng::World& w, Journal& j) {
                   auto& parent = w.CreateObject("p");
                   auto& child = w.CreateObject("c", &parent);
                   child.AddComponent<Probe>(j, "c");
                   w.tick(0.01f);
                   // Only the parent's flag changes, yet the child gets OnDisable, and the next
                   // tick brings it no Update. Coming back sends OnEnable again but neither Awake
                   // nor Start, which run once.
                   parent.SetActive(false);
                   w.tick(0.01f);
                   parent.SetActive(true);
                   w.tick(0.01f);
                 },
                 {"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable", "c.OnEnable", "c.Update"}},
        Scenario{"child_inactive_under_activated_parent",
                 [](eng::World& w, Journal& j) {
                   auto& parent = w.CreateObject("p");
                   parent.SetActive(false);
                   auto& child = w.CreateObject("c", &parent);
                   child.AddComponent<Probe>(j, "c");
                   // The child has not woken yet, so hiding it sends no OnDisable.
                   child.SetActive(false);
                   parent.SetActive(true);  // the child stays hidden: still asleep
                   w.tick(0.01f);
                   j.add("--child");
                   // No tick follows, so Awake and OnEnable come from SetActive itself, and Start
                   // is still owed when the scenario ends.
                   child.SetActive(true);
                 },
                 {"--child", "c.Awake", "c.OnEnable"}},
        Scenario{"destroyed_during_its_own_update",
                 [](eng::World& w, Journal& j) {
                   auto& o = w.CreateObject("a");
                   auto& p = o.AddComponent<Probe>(j, "a");
                   // The object is destroyed while its own Update is on the stack. OnDisable and
                   // OnDestroy follow in that order, and the second tick adds nothing.
                   p.onUpdate = [&w](Probe& self) { w.Destroy(&self.gameObject()); };
                   w.tick(0.01f);
                   w.tick(0.01f);
                 },
                 {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"}},
        Scenario{"component_disabled_then_enabled",
                 [](eng::World& w, Journal& j) {
                   auto& p = w.CreateObject("a").AddComponent<Probe>(j, "a");
                   // Unlike a component on an inactive object, this one has already woken, so it
                   // does get OnDisable.
                   p.setEnabled(false);
                   w.tick(0.01f);  // no Start while disabled
                   p.setEnabled(true);
                   w.tick(0.01f);
                 },
                 {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}}),
    [](const ::testing::TestParamInfo<Scenario>& p) { return std::string(p.param.name); });

// A template's components all awake after the whole tree exists, so Awake can look up sibling
// parts; the caller's fields land between Awake and Start.
class Part : public eng::Component {};
class Piece : public eng::Component {
 public:
  void Awake() override {
    // Looked up once, in Awake; it stays null if the child does not exist yet at that moment.
    part = gameObject().GetComponentInChildren<Part>();
    awakeSawColor = color;
  }
  void Start() override { startSawColor = color; }
  Part* part = nullptr;
  // The -1 defaults mean the callback has not run. An awakeSawColor of 0 therefore proves that
  // Awake ran and saw the untouched color.
  int color = 0, awakeSawColor = -1, startSawColor = -1;
};

TEST(Instantiate, AwakeSeesWholeTreeAndFieldsLandBeforeStart) {
  eng::World world;
  // Piece is added before its Glass child exists. If Awake ran inside AddComponent, as it does for
  // a plain active object, part would be null, so Instantiate has to hold Awake back until this
  // function has built the tree.
  eng::Template bulb{"Bulb", [](eng::GameObject& root) {
                       root.AddComponent<Piece>();
                       root.world().CreateObject("Glass", &root).AddComponent<Part>();
                     }};
  auto& root = world.Instantiate(bulb, &world.CreateObject("StageRoot"));
  auto* piece = root.GetComponent<Piece>();
  ASSERT_NE(piece, nullptr);
  EXPECT_NE(piece->part, nullptr);
  // Set after Instantiate returns and before the first tick: Awake has already seen 0, Start will
  // see 2.
  piece->color = 2;
  world.tick(0.01f);
  EXPECT_EQ(piece->awakeSawColor, 0);
  EXPECT_EQ(piece->startSawColor, 2);
  EXPECT_EQ(root.transform().parent()->gameObject().name(), "StageRoot");
}

// Something built in the tween phase is started before the render phase of the same frame.
class Builder : public eng::System {
 public:
  explicit Builder(Journal& j) : journal(j) {}
  void onTweens(eng::World& w, float, float) override {
    // Builds a single object however many frames run.
    if (built) return;
    built = true;
    w.CreateObject("late").AddComponent<Probe>(journal, "late");
  }
  void onRender(eng::World&) override { journal.add("render"); }
  Journal& journal;
  bool built = false;
};

TEST(Frame, StartRunsBeforeFirstRender) {
  Journal journal;
  eng::World world;
  world.AddSystem(std::make_unique<Builder>(journal));
  // One tick is the whole test. "late.Update" is absent from the expected list, because an object
  // built in this phase gets Start but no Update in that frame.
  world.tick(0.01f);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "render"}));
}

}  // namespace

namespace {
// Frame callbacks that come from a base class the component does not name, or only one of the
// two: the host must still find them.
struct Counts {
  // Kept outside the components, so the numbers can still be read after a component is destroyed.
  int updates = 0, fixedUpdates = 0;
};
struct StepsOnly : eng::Component {
  explicit StepsOnly(Counts& c) : counts(c) {}
  void FixedUpdate() override { ++counts.fixedUpdates; }
  Counts& counts;
};
struct FramesOnly : eng::Component {
  explicit FramesOnly(Counts& c) : counts(c) {}
  void Update() override { ++counts.updates; }
  Counts& counts;
};
// Has no Update of its own; the one it must be called through sits in its base.
struct InheritsFrames : FramesOnly {
  using FramesOnly::FramesOnly;
};
// FixedUpdate comes from the base and Update from here, so it has to be called for both.
struct InheritsBoth : StepsOnly {
  using StepsOnly::StepsOnly;
  void Update() override { ++counts.updates; }
};
}  // namespace

TEST(Frame, UpdatesReachEveryClassThatHasOneWhereverItIsDeclared) {
  eng::World world;
  Counts steps, doomedCounts, inherited, both, late;
  // Equal to the tick length used below, so each tick makes one fixed step and three ticks give
  // three FixedUpdate calls.
  world.time().fixedDeltaTime = 0.01f;
  auto& doomed = world.CreateObject("doomed").AddComponent<FramesOnly>(doomedCounts);
  world.CreateObject("plain").AddComponent<eng::Component>();
  world.CreateObject("a").AddComponent<StepsOnly>(steps);
  auto& gone = world.CreateObject("b").AddComponent<InheritsFrames>(inherited);
  world.CreateObject("c").AddComponent<InheritsBoth>(both);
  world.Destroy(&doomed.gameObject());  // a hole before the others: they move up
  for (int i = 0; i < 3; ++i) world.tick(0.01f);
  EXPECT_EQ(steps.fixedUpdates, 3);
  EXPECT_EQ(steps.updates, 0);
  EXPECT_EQ(inherited.updates, 3);
  EXPECT_EQ(both.updates, 3);
  EXPECT_EQ(both.fixedUpdates, 3);
  EXPECT_EQ(doomedCounts.updates, 0) << "a destroyed component is not called";

  // Its count must stay at 3 while the remaining components go on from 3 to 5. The newcomer "late"
  // sees just the last two ticks.
  world.Destroy(&gone.gameObject());  // removed from where it moved to
  world.CreateObject("d").AddComponent<FramesOnly>(late);
  for (int i = 0; i < 2; ++i) world.tick(0.01f);
  EXPECT_EQ(inherited.updates, 3);
  EXPECT_EQ(both.updates, 5);
  EXPECT_EQ(steps.fixedUpdates, 5);
  EXPECT_EQ(late.updates, 2);
}
