/*
 * Measures how easily a clearing throw can be found, by sweeping evenly spaced angles across the
 * fan on a headless board. Both scans build a Fan, which holds the board, the sample count and the
 * span, the window in which clears are counted. The full scan throws at each angle that yields an
 * aim and reports the widest run and densest window. firstThrowFindable only answers whether some
 * window is at least half clears, so it skips aims that cannot change that.
 */
#include "lib/FirstThrowScan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "lib/Solver.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "stage/StageFile.h"

namespace stagetool {

// Id 15 gets 2 degrees, id 16 gets 1, and so do negative ids and date-sized daily ones.
float fingerRoom(int stageID) { return stageID >= 0 && stageID < 16 ? 2.0f : 1.0f; }

namespace {

// A stage's fan as the scans throw it: a lent board stepped once a frame, nobody watching.
struct Fan {
  Fan(const std::string& document, float stepDeg) : lease({document}) {
    StageInfo info;
    StageFile::Read(document, info);
    room = fingerRoom(info.stageID);
    // Both ends count: a room of 1 at steps of 0.05 gives 20 + 1 = 21 aims. Rounding keeps a
    // quotient just under 20 from losing one.
    span = static_cast<int>(std::lround(room / stepDeg)) + 1;
    samples = static_cast<int>((kFanTo - kFanFrom) / stepDeg) + 1;
    lease->setFrameSeconds(0.02f);
    lease->setUnseen(true);
    lease->startStage(0);
    slot = lease->board().ballSpawner->spawnBallList.front()->transform().position().xy();
  }
  headless::BoardGameLease lease;
  float room = 0;
  int span = 0;     // sampled aims in a span as wide as the room
  int samples = 0;  // aims across the fan
  eng::Vec2 slot{0, 0};
};

}  // namespace

FirstThrowScan scanFirstThrows(const std::string& document, float stepDeg) { return scanThrowsAfter(document, {}, stepDeg); }

FirstThrowScan scanThrowsAfter(const std::string& document, const std::vector<eng::Vec2>& before, float stepDeg) {
  Fan fan(document, stepDeg);
  headless::BoardGame& game = *fan.lease;
  const eng::Vec2 slot = fan.slot;
  const int samples = fan.samples;
  FirstThrowScan scan;
  scan.room = fan.room;
  scan.span = fan.span;
  std::vector<bool> cleared(static_cast<size_t>(samples));
  float runFrom = 0;
  bool inRun = false;
  int inSpan = 0, densestFrom = 0;
  for (int k = 0; k < samples; ++k) {
    const float angle = kFanFrom + stepDeg * static_cast<float>(k);
    bool clears = false;
    if (auto aim = aimFor(slot, angle)) {
      // Restarting for each aim, and replaying the earlier throws, keeps one sample's result out
      // of the next.
      game.startStage(0);
      for (eng::Vec2 first : before) game.throwAt(first);
      game.throwAt(*aim, /*settle=*/false);
      clears = game.outcome().cleared;
      ++scan.thrown;
    }
    if (clears && !inRun) runFrom = angle;
    inRun = clears;
    // Width is last angle minus first, so a lone clear measures 0 and five in a row at 0.05
    // measure 0.2.
    if (clears && angle - runFrom > scan.widest) scan.widest = angle - runFrom, scan.widestAt = runFrom;
    cleared[static_cast<size_t>(k)] = clears;
    // Sliding count: with a span of 21, aim 0 drops out as aim 21 comes in.
    inSpan += clears - (k >= scan.span && cleared[static_cast<size_t>(k - scan.span)]);
    if (inSpan > scan.densest) scan.densest = inSpan, densestFrom = std::max(k - scan.span + 1, 0);
  }
  scan.densestAt = kFanFrom + stepDeg * static_cast<float>(densestFrom);
  return scan;
}

// A run of clears as wide as the room holds a span's aims and more, so the span's count alone
// decides; every span holds each remainder of its length once, hence the first pass's pattern.
bool firstThrowFindable(const std::string& document, float stepDeg, const std::vector<bool>* near) {
  Fan fan(document, stepDeg);
  headless::BoardGame& game = *fan.lease;
  const eng::Vec2 slot = fan.slot;
  const int span = fan.span, samples = fan.samples;
  const int need = (span + 1) / 2;
  enum : char { kUnknown, kMiss, kClear };
  std::vector<char> seen(static_cast<size_t>(samples), kUnknown);
  auto look = [&](int k) {
    if (seen[static_cast<size_t>(k)] != kUnknown) return;
    bool clears = false;
    // An angle that near leaves out, or is too short to cover, is recorded as a miss without a
    // throw.
    const bool thrown = !near || (static_cast<size_t>(k) < near->size() && (*near)[static_cast<size_t>(k)]);
    if (auto aim = thrown ? aimFor(slot, kFanFrom + stepDeg * static_cast<float>(k)) : std::nullopt) {
      game.startStage(0);
      game.throwAt(*aim, /*settle=*/false);
      clears = game.outcome().cleared;
    }
    seen[static_cast<size_t>(k)] = clears ? kClear : kMiss;
  };
  // A short fan is one span, as the full scan counts it.
  const int width = std::min(span, samples);
  // With a span of 21, need is 11, so any full window has 11 known aims and 10 unknown. If all 11
  // miss, 2 * 10 < 21 settles it without further throws.
  for (int k = 0; k < samples; ++k)
    if (k % span < need) look(k);
  for (;;) {
    bool more = false;
    int clears = 0, unknown = 0;
    for (int k = 0; k < samples; ++k) {
      clears += seen[static_cast<size_t>(k)] == kClear;
      unknown += seen[static_cast<size_t>(k)] == kUnknown;
      if (k >= width) {
        clears -= seen[static_cast<size_t>(k - width)] == kClear;
        unknown -= seen[static_cast<size_t>(k - width)] == kUnknown;
      }
      if (k + 1 < width) continue;
      if (2 * clears >= span) return true;
      // Requiring an unknown aim means each repeated pass has resolved at least one, so the outer
      // loop ends.
      if (unknown > 0 && 2 * (clears + unknown) >= span) {
        for (int j = k + 1 - width; j <= k; ++j) look(j);
        more = true;
        clears = unknown = 0;
        // look() has changed entries already tallied as unknown, so the clears are recounted
        // before the window slides on.
        for (int j = std::max(0, k + 1 - width); j <= k; ++j) clears += seen[static_cast<size_t>(j)] == kClear;
        if (2 * clears >= span) return true;
      }
    }
    if (!more) return false;
  }
}

}  // namespace stagetool
