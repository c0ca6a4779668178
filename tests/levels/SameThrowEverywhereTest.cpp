// The same throw gives the same result on every shipped stage: each first throw across the
// whole aim range, every half degree, is thrown at 30, 60 and 144 frames a second and with
// frames of uneven length (anything from 1/144 s to 1/4 s, as a busy browser's animation
// frames come), after 0 to 3 idle frames and 1 to 4 builds of the stage in one world, and must
// light the same bulbs, reach the same grade and fly the same path every time.
//
// Each aim is thrown once at each frame rate; the idle frames and the build counts turn over
// from aim to aim, so every stage meets every combination many times. One test per stage, so
// CTest runs them side by side.
#include <gtest/gtest.h>

#include <memory>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/BoardGame.h"
#include "lib/Solver.h"
#include "pieces/Lights.h"
#include "pieces/StageSetter.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "stage/ShippedStages.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr float kAimStep = 2.0f;  // the sanitizer build samples every fourth aim
#else
constexpr float kAimStep = 0.5f;
#endif
using stagetool::kFanFrom, stagetool::kFanTo;  // the solver's fan: the whole range the band takes
struct Frames {
  float seconds;
  float longest = 0;  // above seconds: each frame drawn between the two
  std::string text() const {
    return longest > 0 ? std::to_string(seconds) + " to " + std::to_string(longest) + " s frames"
                       : std::to_string(seconds) + " s frames";
  }
};
const Frames kRates[] = {{1.0f / 30}, {1.0f / 60}, {1.0f / 144}, {1.0f / 144, 1.0f / 4}};

struct Result {
  bool thrown = false;
  uint64_t lit = 0;
  bool cleared = false, failed = false;
  int grade = -1;
  std::vector<eng::Vec3> path;
  bool operator==(const Result&) const = default;
};

std::string describe(const Result& r) {
  std::string s = r.thrown ? "thrown" : "not thrown";
  s += ", lit mask " + std::to_string(r.lit) + (r.cleared ? ", cleared grade " + std::to_string(r.grade) : "") +
       (r.failed ? ", failed" : "") + ", " + std::to_string(r.path.size()) + " points";
  return s;
}

Result throwOnce(headless::BoardGame& game, int builds, int idle, eng::Vec2 aim) {
  for (int b = 0; b < builds; ++b) game.startStage(0);
  game.step(idle);
  Result r;
  r.path = game.throwAt(aim, /*settle=*/false);
  r.thrown = !r.path.empty();
  // The judge has looked at the flight's end; a beam may light more after it, within 0.25 s.
  game.stepSeconds(0.3);
  const auto& bulbs = game.board().stageSetter->lightList;
  for (size_t i = 0; i < bulbs.size() && i < 64; ++i)
    if (bulbs[i] && bulbs[i]->isClear) r.lit |= uint64_t{1} << i;
  headless::BoardOutcome o = game.outcome();
  r.cleared = o.cleared;
  r.failed = o.failed;
  r.grade = o.grade;
  return r;
}

class SameThrowEverywhere : public ::testing::TestWithParam<int> {};

TEST_P(SameThrowEverywhere, EveryFirstThrowComesOutTheSame) {
  const ShippedStage& stage = ShippedStages()[static_cast<size_t>(GetParam())];
  std::vector<std::unique_ptr<headless::BoardGame>> owned;
  for (const Frames& frames : kRates) {
    owned.push_back(std::make_unique<headless::BoardGame>(std::vector<std::string>{std::string(stage.text)}));
    if (frames.longest > 0)
      owned.back()->setFrameJitter(frames.seconds, frames.longest, 0x9e3779b9u + static_cast<uint32_t>(GetParam()));
    else
      owned.back()->setFrameSeconds(frames.seconds);
  }
  owned.front()->startStage(0);
  const eng::Vec2 slot = owned.front()->board().ballSpawner->spawnBallList.front()->transform().position().xy();
  int differences = 0;
  long throws = 0;
  const int samples = static_cast<int>((kFanTo - kFanFrom) / kAimStep) + 1;
  for (int k = 0; k < samples; ++k) {
    float angle = kFanFrom + kAimStep * static_cast<float>(k);
    auto aim = stagetool::aimFor(slot, angle);
    if (!aim) continue;
    Result first;
    for (size_t r = 0; r < owned.size(); ++r) {
      const int turn = k + static_cast<int>(r);
      const int idle = turn % 4, builds = (turn / 4 + static_cast<int>(r)) % 4 + 1;
      Result got = throwOnce(*owned[r], builds, idle, *aim);
      ++throws;
      if (r == 0) {
        first = got;
        continue;
      }
      if (got == first) continue;
      if (++differences <= 5)
        ADD_FAILURE() << stage.name << " at " << angle << " degrees: " << kRates[r].text() << ", " << idle
                      << " idle, " << builds << " builds gave [" << describe(got) << "], "
                      << kRates[0].text() << " gave [" << describe(first) << "]";
    }
  }
  EXPECT_EQ(differences, 0) << stage.name;
  std::printf("%s: %ld throws compared, %d differences\n", std::string(stage.name).c_str(), throws, differences);
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, SameThrowEverywhere, ::testing::Range(0, 80),
                         [](const auto& p) { return "stage" + std::to_string(p.param); });

}  // namespace
