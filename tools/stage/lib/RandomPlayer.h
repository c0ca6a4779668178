// RandomPlayer: a second measure of how hard a stage is, beside the share of aims that start a
// plan: a player who throws anywhere in the fan, uniformly, until the stage clears or the balls
// run out. Seeded, drawn with the engine's own integer generator and aimed without libm
// transcendentals, so a stage gives the same rate on every run and every build.
#pragma once
#include <cstdint>
#include <string>

namespace stagetool {

struct RandomPlay {
  int tries = 0, cleared = 0;
  float rate() const { return tries > 0 ? static_cast<float>(cleared) / static_cast<float>(tries) : 0.0f; }
};

// `tries` games on the real scene, each from a fresh board, the aims drawn from `seed`.
RandomPlay playAtRandom(const std::string& document, int tries, uint64_t seed);

// The seed every stage's rate is reported with: the same for all, so a board keeps its rate
// wherever it stands in the catalogue.
constexpr uint64_t kRandomPlayerSeed = 0x9e3779b97f4a7c15ull;

}  // namespace stagetool
