// Fixed steps from uneven frames, and routine waits.
#include <gtest/gtest.h>

#include "support/EngineProbe.h"

using testing_support::Journal;
using testing_support::Probe;

namespace {

// Checks how a world turns frame lengths into fixed steps and when it resumes suspended
// coroutines. The step cases pair a list of frame lengths and a time scale with the number of
// FixedUpdate calls they must yield. The routine tests start a coroutine from a component's Start
// and log frame numbers at each resumption, so the log itself is the schedule being compared. Both
// groups advance time only through explicit ticks, which keeps the expected counts exact.
struct StepCase {
  const char* name;
  std::vector<float> deltas;
  float timeScale;
  int expectedSteps;
};

void PrintTo(const StepCase& s, std::ostream* os) { *os << s.name; }

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, AccumulatorCountsWholeSteps) {
  Journal journal;
  eng::World world;
  auto& probe = world.CreateObject("p").AddComponent<Probe>(journal, "p");
  // A zero-length frame gets Start out of the way without adding time to the accumulator.
  world.tick(0);  // Start
  world.time().timeScale = GetParam().timeScale;
  for (float d : GetParam().deltas) world.tick(d);
  EXPECT_EQ(probe.fixedSteps, GetParam().expectedSteps);
}

// With steps of 0.02 s, "uneven" yields 0, 1, 0, 3 and 1 steps as remainders carry over, 5 in all.
// "half_speed" is 0.4 s scaled to 0.2 s, so 10. The 2 s frame would hold 100 steps but is cut to
// 16, which keeps one slow frame from causing a flood of steps.
INSTANTIATE_TEST_SUITE_P(
    Engine, FixedSteps,
    ::testing::Values(StepCase{"sixty_frames_of_one_sixtieth", std::vector<float>(60, 1.0f / 60.0f), 1.0f, 50},
                      StepCase{"uneven", {0.005f, 0.03f, 0.001f, 0.044f, 0.02f}, 1.0f, 5},
                      StepCase{"exact_steps", {0.02f, 0.04f, 0.06f}, 1.0f, 6},
                      StepCase{"slow_frame_is_capped", {2.0f}, 1.0f, 16},
                      StepCase{"half_speed", std::vector<float>(10, 0.04f), 0.5f, 10},
                      StepCase{"paused", std::vector<float>(10, 0.04f), 0.0f, 0}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST(FixedSteps, DeltaTimeInsideFixedUpdateIsTheStep) {
  struct Reader : eng::Component {
    void FixedUpdate() override { seen = world().time().deltaTime; }
    float seen = 0;
  };
  eng::World world;
  auto& r = world.CreateObject("r").AddComponent<Reader>();
  world.tick(0.05f);
  world.tick(0.05f);
  // The world swaps deltaTime to the step length for FixedUpdate and must put the frame length
  // back afterwards.
  EXPECT_FLOAT_EQ(r.seen, 0.02f);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
}

class Waiter : public eng::Component {
 public:
  explicit Waiter(std::vector<std::string>& log) : log_(log) {}
  void Start() override { StartCoroutine(Run()); }
  eng::Routine Run() {
    log_.push_back("begin@" + std::to_string(world().time().frameCount));
    co_await eng::NextFrame{};
    log_.push_back("next@" + std::to_string(world().time().frameCount));
    co_await eng::WaitSeconds{0.5f};
    log_.push_back("game@" + std::to_string(world().time().frameCount));
    co_await eng::WaitRealSeconds{0.25f};
    log_.push_back("real@" + std::to_string(world().time().frameCount));
    // The lambda reads the member through this, so the condition follows later changes made by the
    // test.
    co_await eng::WaitUntil{[this] { return flag; }};
    log_.push_back("until@" + std::to_string(world().time().frameCount));
  }
  bool flag = false;

 private:
  std::vector<std::string>& log_;
};

TEST(Routines, WaitsResumeInTheRightFrames) {
  eng::World world;
  std::vector<std::string> log;
  auto& w = world.CreateObject("w").AddComponent<Waiter>(log);
  eng::FrameDriver driver(world, 0.05f);
  driver.step(1);  // frame 1: Start, begin
  driver.step(1);  // frame 2: next
  driver.step(10); // 0.5 s of game time after frame 2 -> frame 12
  // Real seconds ignore the time scale: a stopped game still resumes after 0.25 s.
  world.time().timeScale = 0;
  // 0.25 s at 0.05 s a frame is 5 frames, from 12 to 17.
  driver.step(5);  // frame 17
  // Frames 18 to 20 pass with the flag still false; it is set before frame 21, which resumes the
  // routine.
  driver.step(3);
  w.flag = true;
  driver.step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "next@2", "game@12", "real@17", "until@21"}));
}

TEST(Routines, StopWhenOwnerDestroyedOrDeactivated) {
  eng::World world;
  std::vector<std::string> logA, logB;
  auto& a = world.CreateObject("a").AddComponent<Waiter>(logA);
  auto& b = world.CreateObject("b").AddComponent<Waiter>(logB);
  world.tick(0.05f);
  EXPECT_EQ(world.routineCount(), 2u);
  world.Destroy(&a.gameObject());
  b.gameObject().SetActive(false);
  // Two seconds, far more than the single frame either routine was waiting for, so a survivor
  // would have logged "next".
  for (int i = 0; i < 40; ++i) world.tick(0.05f);
  EXPECT_EQ(logA, (std::vector<std::string>{"begin@1"}));
  EXPECT_EQ(logB, (std::vector<std::string>{"begin@1"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

// Throws only after its first wait, so the exception leaves a resumed coroutine and not the
// StartCoroutine call.
class Failing : public eng::Component {
 public:
  void Start() override { StartCoroutine(Run()); }
  eng::Routine Run() {
    co_await eng::NextFrame{};
    throw std::runtime_error("server said no");
  }
};

TEST(Routines, ExceptionEndsRoutineAndIsLogged) {
  eng::World world;
  eng::log::CaptureSink sink;
  world.CreateObject("f").AddComponent<Failing>();
  // The routine starts in the first frame and throws in the second; the third shows that it is not
  // resumed or logged again.
  for (int i = 0; i < 3; ++i) world.tick(0.05f);
  EXPECT_EQ(sink.count("server said no"), 1u);
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
