// Solver: finds throws that clear a stage with three stars. A fast search over aim angles on the
// BoardModel (every 0.1 degrees over the upper half-plane and a little below it) groups the
// angles that end in the same board into aim windows and searches throw sequences, the fewest
// throws first and, among those, the one whose narrowest window is widest. The plan is then
// played on the real scene headless through the finger path, and each window's edges are
// played too, so a reported width is one a player can rely on.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/headless/BoardGame.h"
#include "lib/BoardModel.h"

namespace stagetool {

// The sampled fan of first throws (degrees off the slot): a little below the horizontal on both
// sides, where the band still takes an aim point beside the ball.
constexpr float kFanFrom = -12.0f, kFanTo = 192.0f;

// The aim point for a throw at `angleDeg` from the slot: up to 6 units out, kept on the screen
// and inside the band the guide line accepts.
std::optional<Vec2> aimFor(Vec2 slot, float angleDeg);
// The same along a unit direction.
std::optional<Vec2> aimAlong(Vec2 slot, Vec2 d);
Vec2 directionOf(float angleDeg);

struct AimWindow {
  float lo = 0, hi = 0;  // degrees, both sampled and clean
  BoardState after;
  int reflections = 0;
  bool clears = false;  // every bulb lit when the flight ends
  float aim = 0;        // where to throw: the sample nearest the centre that is no close call
  std::vector<float> closeCalls;  // samples inside that came out the same but too close to call
  // The most clean samples with this outcome in one span as wide as the finger room, of the
  // span's samples, and where that span starts (worked out when a room is given).
  int dense = 0, span = 0;
  float denseAt = 0;
  float width() const { return hi - lo; }
  float centre() const { return (lo + hi) * 0.5f; }
  // A room-wide span where half the aims or more come out this way (narrow misses between
  // them or not): a finger finds it as it finds a window as wide as the room.
  bool denseSpan() const { return span > 0 && 2 * dense >= span; }
};

// Every window of one throw from state s with a ball of colour `ball`, the widest per outcome.
// With a finger room, each outcome also gets its densest room-wide span, and the edges of the
// windows near the room's width are found between the samples, so a window of just the room
// is not lost to the sampling.
std::vector<AimWindow> aimWindows(const BoardModel& m, const BoardState& s, ColorType ball, float stepDeg = 0.1f,
                                  bool everyRun = false, bool bridge = true, float room = 0);

struct PlannedThrow {
  float angle = 0;   // degrees
  Vec2 aim{0, 0};    // the stored aim point
  float window = 0;  // confirmed width in degrees, centred on the angle
  int reflections = 0;
  // Found in a dense span instead of a window: the aims in the span that hold, of its aims
  // (every 0.05 degrees from spanFrom over the finger room).
  int denseAims = 0, spanAims = 0;
  float spanFrom = 0;
  bool inDenseSpan() const { return spanAims > 0; }
};

struct StageSolution {
  bool solved = false;     // cleared with three stars on the real scene
  std::string problem;     // why not, when not
  int grade = -1;          // balls left at the clear, on the real scene
  int ownBalls = 0;        // the stage's own balls (the magazine less the extra ones)
  int bulbs = 0, pieces = 0;
  std::vector<PlannedThrow> throws;
  // How much of the aim range (every sampled first throw) starts some three-star plan, 0 to 1:
  // the lower, the harder the stage is to find. Negative when not worked out.
  float planShare = -1;
  double seconds = 0;
};

// One stage document on the real scene: replays aim points through the finger path.
class RealBoard {
 public:
  explicit RealBoard(const std::string& document);
  struct Result {
    bool cleared = false;
    int grade = -1;
    int thrown = 0;
  };
  Result play(const std::vector<Vec2>& aims);
  // The path of a first throw at `aim` on the freshly built stage.
  std::vector<eng::Vec3> traceFirst(Vec2 aim);
  headless::BoardGame& game() { return *game_; }

 private:
  headless::BoardGameLease game_;
};

// The windows a solve worked out, for the next solve of the same pieces: a window hangs on the
// board and the ball's colour, not on the magazine, so a stage cut to fewer balls reuses them.
struct SampledFlight {
  BoardState after;
  uint32_t litAtEnd = 0;
  int reflections = 0;
  bool clean = false, aimed = false;  // aimed: the sample's angle has an aim point
};
struct WindowMemo {
  using Key = std::tuple<uint32_t, uint32_t, uint32_t, int>;  // state and ball
  // Every sample's flight of the coarse sweeps, by sampling step: a finer sweep of the same state
  // whose samples fall on theirs flies only the ones between.
  using Flights = std::map<float, std::map<Key, std::vector<SampledFlight>>>;
  struct Windows {
    std::map<Key, std::vector<AimWindow>> byState;
    std::map<int, std::vector<AimWindow>> firstRuns;  // every run of the first throw, by ball
    Flights* flights = nullptr;                        // the memo's, shared by every option
  };
  std::map<std::pair<float, bool>, Windows> byOptions;  // by sampling step and bridging
  Flights flights;
};

struct SolveOptions {
  // The narrowest window a throw may have: a finger cannot find a narrower one. New players in
  // the first chapter (stage ids below 16) get twice the room. Negative: these defaults.
  float minWindow = -1;
  float stepDeg = 0.1f;
  int keepStates = 400;     // states kept per throw in the search
  int candidates = 12;       // plans tried on the real scene before giving up
  bool confirmEdges = true;
  bool planShare = true;     // work out StageSolution::planShare
  // Close calls inside a window that come out the same do not split it. Without, every window
  // is one of clean samples only (the solver falls back to that when the first finds no plan).
  bool bridgeCloseCalls = true;
  // With bridging and no plan held on the real scene, search once more without it (dear: every
  // window again). A caller with other boards to try may rather try one.
  bool strictAgain = true;
  WindowMemo* memo = nullptr;  // none: windows are kept for this solve only
};

StageSolution solveStage(const std::string& document, const SolveOptions& options = {});

// The share of the aim range that starts a plan, from the model alone: what solveStage reports
// for the stage once it is solved (through the same options). Negative when the stage cannot be
// modelled. Cheap with a memo the solve then shares.
float modelPlanShare(const std::string& document, const SolveOptions& options = {});

}  // namespace stagetool
