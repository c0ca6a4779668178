// RandomPlayer: uniform directions over the fan by rejection from a square of integers.
#include "lib/RandomPlayer.h"

#include <cmath>

#include "app/headless/BoardGame.h"
#include "lib/Solver.h"
#include "platform/device/Random.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"

namespace stagetool {
namespace {

// The fan runs from 12 degrees below the horizontal on the right to 12 below on the left: a
// direction below the horizontal is in it when its drop is at most tan(12 degrees) of its run.
constexpr float kTanFanDrop = 0.21255656f;
constexpr int32_t kGrid = 1 << 15;

Vec2 randomDirection(eng::Random& rng) {
  for (;;) {
    const float x = static_cast<float>(rng.range(-kGrid, kGrid + 1));
    const float y = static_cast<float>(rng.range(-kGrid, kGrid + 1));
    const float r2 = x * x + y * y;
    // Inside the disc (uniform in angle) and away from its centre (where the grid shows).
    if (r2 > static_cast<float>(kGrid) * static_cast<float>(kGrid) || r2 < 0.25f * static_cast<float>(kGrid) * static_cast<float>(kGrid)) continue;
    if (y < 0 && -y > kTanFanDrop * std::fabs(x)) continue;
    const float len = std::sqrt(r2);  // correctly rounded everywhere
    return {x / len, y / len};
  }
}

}  // namespace

RandomPlay playAtRandom(const std::string& document, int tries, uint64_t seed) {
  RandomPlay out;
  headless::BoardGame game({document});
  game.setFrameSeconds(0.02f);
  game.startStage(0);
  if (game.board().ballSpawner->spawnBallList.empty()) return out;
  const Vec2 slot = game.board().ballSpawner->spawnBallList.front()->transform().position().xy();
  const int magazine = game.ballsLeft();
  eng::Random rng(seed);
  for (int t = 0; t < tries; ++t) {
    game.startStage(0);
    // Bounded by the magazine: a throw the board rejects still uses a draw, never a loop.
    for (int thrown = 0; thrown < magazine + 1; ++thrown) {
      const headless::BoardOutcome o = game.outcome();
      if (o.cleared || o.failed || game.ballsLeft() <= 0) break;
      std::optional<Vec2> aim;
      while (!aim) aim = aimAlong(slot, randomDirection(rng));
      game.throwAt(*aim);
    }
    ++out.tries;
    out.cleared += game.outcome().cleared;
  }
  return out;
}

}  // namespace stagetool
