// Solver: window search on the model, then the real scene has the last word.
#include "lib/Solver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <map>
#include <thread>
#include <tuple>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/StageInfo.h"
#include "lib/FirstThrowScan.h"
#include "play/GuideLineDrawer.h"
#include "stage/StageFile.h"

namespace stagetool {
namespace {

constexpr float kAimLength = 6.0f;
constexpr float kScreenHalfWidth = 6.1f;
constexpr float kAimTop = 8.4f, kAimBottom = -7.4f;  // inside the guide line's band
constexpr float kAimMinCityBlock = 2.2f;
constexpr int kExtraBalls = 3;
constexpr float kEdgePrecision = 0.002f;  // degrees
constexpr float kSpanStep = 0.05f;        // the real scene's sampling of a dense span, as the scan's

struct Node {
  BoardState state;
  float narrowest = 1e9f;
  int parent = -1;
  AimWindow via;
};

bool better(const Node& a, const Node& b) {
  int la = std::popcount(a.state.lit), lb = std::popcount(b.state.lit);
  if (la != lb) return la > lb;
  return a.narrowest > b.narrowest;
}

using CacheKey = std::tuple<uint32_t, uint32_t, uint32_t, int>;
// Every state's windows by ball, shared by the plan searches and the share pass of one solve:
// the share pass walks the same states again.
using WindowCache = WindowMemo::Windows;

}  // namespace

Vec2 directionOf(float angleDeg) {
  float r = angleDeg * 3.14159265358979f / 180.0f;
  return {std::cos(r), std::sin(r)};
}

std::optional<Vec2> aimFor(Vec2 slot, float angleDeg) { return aimAlong(slot, directionOf(angleDeg)); }

std::optional<Vec2> aimAlong(Vec2 slot, Vec2 d) {
  float len = kAimLength;
  if (d.y > 1e-6f) len = std::min(len, (kAimTop - slot.y) / d.y);
  if (d.y < -1e-6f) len = std::min(len, (kAimBottom - slot.y) / d.y);
  if (d.x > 1e-6f) len = std::min(len, (kScreenHalfWidth - slot.x) / d.x);
  if (d.x < -1e-6f) len = std::min(len, (-kScreenHalfWidth - slot.x) / d.x);
  if (len <= 0) return std::nullopt;
  Vec2 a = slot + d * len;
  if (std::fabs(a.x - slot.x) + std::fabs(a.y - slot.y) < kAimMinCityBlock) return std::nullopt;
  return a;
}

namespace {

// The fan's directions at a sampling step, each thread working them out once (cos and sin are
// dear next to a sweep's bookkeeping).
const std::vector<Vec2>& fanDirections(float stepDeg, int samples) {
  thread_local std::map<float, std::vector<Vec2>> byStep;
  std::vector<Vec2>& dirs = byStep[stepDeg];
  if (dirs.size() != static_cast<size_t>(samples)) {
    dirs.clear();
    for (int i = 0; i < samples; ++i) dirs.push_back(directionOf(kFanFrom + stepDeg * i));
  }
  return dirs;
}

// The flights a sweep takes from a coarser one (its every `every`-th sample is the coarse one's
// next), and where it keeps its own for a finer one.
struct SweepFlights {
  const std::vector<SampledFlight>* coarse = nullptr;
  int every = 0;
  std::vector<SampledFlight>* record = nullptr;
};

// Sweeps this coarse keep their flights: a finer one samples every angle of theirs again.
constexpr float kKeptFlightsFrom = 0.2f;

// What a sweep of the state at this step takes from the coarser sweeps and keeps for the finer.
// A coarse step a whole number of times the fine one, exactly, gives the fine samples on the
// coarse ones the very same angles (the same product, rounded once): the same flights.
SweepFlights sweepFlights(WindowMemo::Flights* store, const CacheKey& key, float stepDeg,
                          std::vector<SampledFlight>* record) {
  SweepFlights out;
  if (!store) return out;
  for (auto it = store->upper_bound(stepDeg); it != store->end() && !out.coarse; ++it) {
    const long every = std::lround(static_cast<double>(it->first) / stepDeg);
    if (every < 2 || static_cast<double>(stepDeg) * static_cast<double>(every) != static_cast<double>(it->first)) continue;
    auto found = it->second.find(key);
    if (found == it->second.end()) continue;
    out.coarse = &found->second;
    out.every = static_cast<int>(every);
  }
  if (stepDeg >= kKeptFlightsFrom && !(store->count(stepDeg) && store->at(stepDeg).count(key))) out.record = record;
  return out;
}

// One sweep of the fan: every run in fan order into *everyRun when asked, and the widest window
// per outcome unless only the runs are wanted (the runs come out the same either way).
std::vector<AimWindow> sweepWindows(const BoardModel& m, const BoardState& s, ColorType ball, float stepDeg, bool bridge,
                                    float room, std::vector<AimWindow>* everyRun, bool wantWindows,
                                    const SweepFlights& kept = {}) {
  using Outcome = std::tuple<uint32_t, uint32_t, uint32_t, bool>;
  std::map<Outcome, AimWindow> widest;
  std::vector<std::pair<Outcome, int>> cleanSamples;  // for the dense spans
  bool open = false;
  AimWindow run;
  float lastClean = 0;
  auto close = [&] {
    if (!open) return;
    open = false;
    // Close calls at the edge are not trusted to widen it; the throw goes where none is.
    run.hi = lastClean;
    while (!run.closeCalls.empty() && run.closeCalls.back() > run.hi) run.closeCalls.pop_back();
    run.aim = run.closeCalls.empty() ? run.centre() : run.lo;
    for (float a = run.lo; !run.closeCalls.empty() && a <= run.hi + stepDeg * 0.5f; a += stepDeg)
      if (std::fabs(a - run.centre()) < std::fabs(run.aim - run.centre()) &&
          std::none_of(run.closeCalls.begin(), run.closeCalls.end(), [&](float c) { return std::fabs(c - a) < stepDeg * 0.5f; }))
        run.aim = a;
    if (everyRun) everyRun->push_back(run);
    auto key = std::make_tuple(run.after.lit, run.after.open, run.after.fired, run.clears);
    auto it = widest.find(key);
    if (it == widest.end() || it->second.width() < run.width()) widest[key] = run;
  };
  const int samples = static_cast<int>((kFanTo - kFanFrom) / stepDeg) + 1;
  const std::vector<Vec2>& directions = fanDirections(stepDeg, samples);
  Flight f;  // its path's room kept from sample to sample
  if (kept.record) kept.record->reserve(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    float a = kFanFrom + stepDeg * i;
    if (!aimFor(m.slot, a)) {
      if (kept.record) kept.record->push_back({});
      close();
      continue;
    }
    const SampledFlight* had = nullptr;
    if (kept.coarse && i % kept.every == 0 && static_cast<size_t>(i / kept.every) < kept.coarse->size() &&
        (*kept.coarse)[static_cast<size_t>(i / kept.every)].aimed)
      had = &(*kept.coarse)[static_cast<size_t>(i / kept.every)];
    if (had) {
      f.after = had->after, f.litAtEnd = had->litAtEnd, f.reflections = had->reflections, f.clean = had->clean;
    } else {
      m.fly(s, directions[static_cast<size_t>(i)], ball, f);
    }
    if (kept.record) kept.record->push_back({f.after, f.litAtEnd, f.reflections, f.clean, true});
    const bool clears = (f.litAtEnd & m.allBulbs()) == m.allBulbs();
    const bool same = open && f.after == run.after && clears == run.clears;
    if (room > 0 && f.clean) cleanSamples.push_back({Outcome{f.after.lit, f.after.open, f.after.fired, clears}, i});
    if (!f.clean && !bridge) {
      close();
      continue;
    }
    // A close call that comes out the same inside a window (a graze that changes nothing on
    // the model) does not split it; the real scene measures the window in the end.
    if (!f.clean) {
      if (same) {
        run.hi = a;
        run.closeCalls.push_back(a);
        continue;
      }
      close();
      continue;
    }
    if (same) {
      run.hi = lastClean = a;
      run.reflections = std::max(run.reflections, f.reflections);
      continue;
    }
    close();
    open = true;
    run = AimWindow{a, a, f.after, f.reflections, clears, a, {}};
    lastClean = a;
  }
  close();
  if (!wantWindows) return {};
  if (room > 0) {
    const int span = static_cast<int>(std::lround(room / stepDeg)) + 1;
    std::stable_sort(cleanSamples.begin(), cleanSamples.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t from = 0, to = 0; from < cleanSamples.size(); from = to) {
      while (to < cleanSamples.size() && cleanSamples[to].first == cleanSamples[from].first) ++to;
      auto it = widest.find(cleanSamples[from].first);
      if (it == widest.end()) continue;
      AimWindow& w = it->second;
      w.span = span;
      for (size_t a = from, b = from; a < to; ++a) {
        while (b < to && cleanSamples[b].second - cleanSamples[a].second < span) ++b;
        if (static_cast<int>(b - a) > w.dense) {
          w.dense = static_cast<int>(b - a);
          w.denseAt = kFanFrom + stepDeg * static_cast<float>(cleanSamples[a].second);
        }
      }
    }
    // Edges between the samples, by halving towards the neighbour, for the windows whose
    // sampled width leaves it open whether they have the room.
    auto same = [&](const AimWindow& w, float a) {
      if (!aimFor(m.slot, a)) return false;
      m.fly(s, directionOf(a), ball, f);
      return f.clean && f.after == w.after && ((f.litAtEnd & m.allBulbs()) == m.allBulbs()) == w.clears;
    };
    for (auto& [key, w] : widest) {
      if (w.width() >= room || w.width() + 2 * stepDeg < room) continue;
      for (float sign : {-1.0f, 1.0f}) {
        float good = 0, bad = stepDeg;
        const float edge = sign < 0 ? w.lo : w.hi;
        for (int it = 0; it < 7; ++it) {
          float mid = (good + bad) * 0.5f;
          (same(w, edge + sign * mid) ? good : bad) = mid;
        }
        (sign < 0 ? w.lo : w.hi) = edge + sign * good;
      }
    }
  }
  std::vector<AimWindow> out;
  for (auto& [key, w] : widest) out.push_back(w);
  return out;
}

}  // namespace

// Every window of a throw, the widest per outcome (everyRun: every run, in fan order).
std::vector<AimWindow> aimWindows(const BoardModel& m, const BoardState& s, ColorType ball, float stepDeg,
                                  bool everyRun, bool bridge, float room) {
  if (!everyRun) return sweepWindows(m, s, ball, stepDeg, bridge, room, nullptr, true);
  std::vector<AimWindow> runs;
  sweepWindows(m, s, ball, stepDeg, bridge, room, &runs, false);
  return runs;
}

// ---------------------------------------------------------------- real scene

RealBoard::RealBoard(const std::string& document) : game_({document}) { game_->setUnseen(true); }

RealBoard::Result RealBoard::play(const std::vector<Vec2>& aims) {
  game_->startStage(0);
  Result r;
  for (Vec2 aim : aims) {
    headless::BoardOutcome o = game_->outcome();
    if (o.cleared || o.failed) break;
    game_->throwAt(aim);
    ++r.thrown;
  }
  headless::BoardOutcome o = game_->outcome();
  r.cleared = o.cleared;
  r.grade = o.grade;
  return r;
}

std::vector<eng::Vec3> RealBoard::traceFirst(Vec2 aim) {
  game_->startStage(0);
  return game_->throwAt(aim);
}

// ---------------------------------------------------------------- search

namespace {

struct Plan {
  std::vector<AimWindow> windows;
  float narrowest = 0;
};

// The cores this process may run on: a process pinned to one core gains nothing from threads
// but the cost of starting them at every level.
unsigned usableCores() {
  static const unsigned cores = [] {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

// The windows of every state of a level not yet in the cache, worked out on all cores: the
// model is read-only and each flight keeps its own scratch.
void expandAll(const BoardModel& m, const std::vector<Node>& level, ColorType ball, float stepDeg,
               WindowCache& cache, bool bridge, float room) {
  std::vector<CacheKey> todo;
  for (const Node& n : level) {
    CacheKey key{n.state.lit, n.state.open, n.state.fired, static_cast<int>(ball)};
    if (!cache.byState.count(key) && std::find(todo.begin(), todo.end(), key) == todo.end()) todo.push_back(key);
  }
  std::vector<std::vector<AimWindow>> found(todo.size());
  // The same sweep gives the first throw's every run, which the share asks for next.
  const bool first = !m.balls.empty() && ball == m.balls.front() && !cache.firstRuns.count(static_cast<int>(ball));
  std::vector<AimWindow> firstRuns;
  int firstAt = -1;
  std::vector<std::vector<SampledFlight>> flown(todo.size());
  std::vector<SweepFlights> kept;
  for (size_t i = 0; i < todo.size(); ++i) kept.push_back(sweepFlights(cache.flights, todo[i], stepDeg, &flown[i]));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) {
      BoardState s{std::get<0>(todo[i]), std::get<1>(todo[i]), std::get<2>(todo[i])};
      const bool runs = first && s == BoardState{};
      if (runs) firstAt = static_cast<int>(i);
      found[i] = sweepWindows(m, s, ball, stepDeg, bridge, room, runs ? &firstRuns : nullptr, true, kept[i]);
    }
  };
  unsigned threads = std::min(usableCores(), static_cast<unsigned>(todo.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (size_t i = 0; i < todo.size(); ++i) {
    cache.byState.emplace(todo[i], std::move(found[i]));
    if (kept[i].record) (*cache.flights)[stepDeg].emplace(todo[i], std::move(flown[i]));
  }
  if (firstAt >= 0) cache.firstRuns.emplace(static_cast<int>(ball), std::move(firstRuns));
}

// The first throw's every run, in fan order, from the empty board; its widest windows are kept
// too, for the plan search that asks for them next.
const std::vector<AimWindow>& firstThrowRuns(const BoardModel& m, float stepDeg, WindowCache& cache, bool bridge,
                                             float room) {
  const ColorType ball = m.balls.front();
  auto found = cache.firstRuns.find(static_cast<int>(ball));
  if (found != cache.firstRuns.end()) return found->second;
  std::vector<AimWindow> runs;
  const CacheKey key{0, 0, 0, static_cast<int>(ball)};
  const bool windows = !cache.byState.count(key);
  std::vector<SampledFlight> flown;
  const SweepFlights kept = sweepFlights(cache.flights, key, stepDeg, &flown);
  std::vector<AimWindow> widest = sweepWindows(m, {}, ball, stepDeg, bridge, room, &runs, windows, kept);
  if (windows) cache.byState.emplace(key, std::move(widest));
  if (kept.record) (*cache.flights)[stepDeg].emplace(key, std::move(flown));
  return cache.firstRuns.emplace(static_cast<int>(ball), std::move(runs)).first->second;
}

// The windows worked out so far: the caller's memo of them where it keeps one (for these
// options), else `local`.
WindowCache& cacheFor(const SolveOptions& opt, WindowCache& local) {
  if (!opt.memo) return local;
  WindowCache& windows = opt.memo->byOptions[{opt.stepDeg, opt.bridgeCloseCalls}];
  windows.flights = &opt.memo->flights;
  return windows;
}

// How roomy a throw is for a finger: its width, or the room itself when it was found in a dense
// span; negative when a finger cannot find it.
float roominess(const AimWindow& w, float minWindow, float room) {
  if (w.width() >= minWindow) return w.width();
  return w.denseSpan() ? room : -1.0f;
}

// Plans of the fewest findable throws, from `atLeast` throws on.
std::vector<Plan> searchPlans(const BoardModel& m, int maxThrows, float minWindow, float room, const SolveOptions& opt,
                              int atLeast, WindowCache& cache) {
  std::vector<std::vector<Node>> levels(1);
  levels[0].push_back(Node{});
  const uint32_t all = m.allBulbs();
  for (int k = 0; k < maxThrows && k < static_cast<int>(m.balls.size()); ++k) {
    std::map<std::tuple<uint32_t, uint32_t, uint32_t, bool>, Node> next;
    ColorType ball = m.balls[k];
    expandAll(m, levels[k], ball, opt.stepDeg, cache, opt.bridgeCloseCalls, room);
    for (size_t n = 0; n < levels[k].size(); ++n) {
      const Node& from = levels[k][n];
      CacheKey key{from.state.lit, from.state.open, from.state.fired, static_cast<int>(ball)};
      auto it = cache.byState.find(key);
      for (const AimWindow& w : it->second) {
        const float roomy = roominess(w, minWindow, room);
        if (roomy < 0) continue;
        Node to{w.after, std::min(from.narrowest, roomy), static_cast<int>(n), w};
        auto id = std::make_tuple(w.after.lit, w.after.open, w.after.fired, w.clears);
        auto found = next.find(id);
        if (found == next.end() || found->second.narrowest < to.narrowest) next[id] = to;
      }
    }
    std::vector<Node> level;
    for (auto& [id, node] : next) level.push_back(node);
    if (std::getenv("LUMEN_SOLVE_DEBUG")) {
      uint32_t reach = 0;
      for (const Node& n : level) reach |= n.state.lit;
      std::fprintf(stderr, "throw %d: %zu states, bulbs reached %x of %x\n", k + 1, level.size(), reach, all);
    }
    std::vector<Plan> plans;
    for (const Node& goal : level) {
      if (k + 1 < atLeast) break;
      if (!goal.via.clears) continue;  // the judge clears at the end of this throw
      Plan p;
      p.narrowest = goal.narrowest;
      const Node* at = &goal;
      for (int depth = k + 1; depth > 0; --depth) {
        p.windows.push_back(at->via);
        at = &levels[depth - 1][at->parent];
      }
      std::reverse(p.windows.begin(), p.windows.end());
      plans.push_back(p);
    }
    if (!plans.empty()) {
      std::stable_sort(plans.begin(), plans.end(), [](const Plan& a, const Plan& b) { return a.narrowest > b.narrowest; });
      if (static_cast<int>(plans.size()) > opt.candidates) plans.resize(opt.candidates);
      return plans;
    }
    // Stable: ties keep their map order, so every standard library keeps the same states.
    std::stable_sort(level.begin(), level.end(), better);
    if (static_cast<int>(level.size()) > opt.keepStates) level.resize(opt.keepStates);
    levels.push_back(std::move(level));
  }
  return {};
}

// The share of the sampled first throws from which the stage's own balls can still clear it
// with three stars, every later throw in a window a finger can find. Level by level over the
// model (the states of a level worked out on all cores), at most keepStates per level, then
// back from the clearing states to the first throw.
float planShare(const BoardModel& m, int maxThrows, float minWindow, float room, const SolveOptions& opt,
                WindowCache& cache) {
  using Key = std::tuple<uint32_t, uint32_t, uint32_t>;
  auto keyOf = [](const BoardState& s) { return Key{s.lit, s.open, s.fired}; };
  const std::vector<AimWindow>& first = firstThrowRuns(m, opt.stepDeg, cache, opt.bridgeCloseCalls, room);
  // levels[k]: the states after k + 1 throws that have not cleared yet, and where they lead.
  std::vector<std::vector<Key>> levels(1);
  std::vector<std::map<Key, std::vector<Key>>> next(1);
  std::vector<std::map<Key, bool>> good(static_cast<size_t>(std::max(1, maxThrows)));
  for (const AimWindow& w : first)
    if (!w.clears && !good[0].count(keyOf(w.after))) {
      good[0][keyOf(w.after)] = false;
      levels[0].push_back(keyOf(w.after));
    }
  for (int k = 1; k < maxThrows && k < static_cast<int>(m.balls.size()); ++k) {
    std::vector<Node> nodes;
    for (const Key& key : levels[static_cast<size_t>(k - 1)])
      nodes.push_back(Node{{std::get<0>(key), std::get<1>(key), std::get<2>(key)}, 0, -1, {}});
    if (static_cast<int>(nodes.size()) > opt.keepStates) {
      std::stable_sort(nodes.begin(), nodes.end(), better);
      nodes.resize(static_cast<size_t>(opt.keepStates));
    }
    const ColorType ball = m.balls[static_cast<size_t>(k)];
    expandAll(m, nodes, ball, opt.stepDeg, cache, opt.bridgeCloseCalls, room);
    levels.emplace_back();
    next.emplace_back();
    for (const Node& n : nodes) {
      const Key from = keyOf(n.state);
      std::vector<Key>& to = next[static_cast<size_t>(k - 1)][from];
      for (const AimWindow& w : cache.byState[CacheKey{n.state.lit, n.state.open, n.state.fired, static_cast<int>(ball)}]) {
        if (roominess(w, minWindow, room) < 0) continue;
        if (w.clears) {
          good[static_cast<size_t>(k - 1)][from] = true;
          continue;
        }
        to.push_back(keyOf(w.after));
        if (!good[static_cast<size_t>(k)].count(keyOf(w.after))) {
          good[static_cast<size_t>(k)][keyOf(w.after)] = false;
          levels[static_cast<size_t>(k)].push_back(keyOf(w.after));
        }
      }
    }
  }
  for (int k = static_cast<int>(next.size()) - 1; k >= 0; --k)
    for (auto& [from, to] : next[static_cast<size_t>(k)])
      for (const Key& t : to)
        if (good[static_cast<size_t>(k + 1)][t]) good[static_cast<size_t>(k)][from] = true;
  double covered = 0;
  for (const AimWindow& w : first)
    if (w.clears || good[0][keyOf(w.after)]) covered += w.width() + opt.stepDeg;
  return static_cast<float>(covered / (kFanTo - kFanFrom));
}

bool clearsWithStars(RealBoard& real, const std::vector<Vec2>& aims) {
  RealBoard::Result r = real.play(aims);
  return r.cleared && r.grade >= kExtraBalls;
}

// The window as the real scene has it: from the model's centre, step outwards on each side while
// the whole plan still earns three stars with this throw moved, a little past the model's edges.
// The throw is then re-centred in what held.
AimWindow realWindow(RealBoard& real, const BoardModel& m, std::vector<Vec2> aims, size_t index, const AimWindow& w,
                     float stepDeg) {
  const float centre = w.aim;
  const float reach = std::max(w.aim - w.lo, w.hi - w.aim) + 2 * stepDeg;
  float edge[2] = {0, 0};
  auto holds = [&](float angle) {
    auto aim = aimFor(m.slot, angle);
    if (!aim) return false;
    aims[index] = *aim;
    return clearsWithStars(real, aims);
  };
  // Coarse strides outwards, then halving between the last angle that held and the first that
  // did not, down to a fraction of the sampling step.
  const float stride = std::max(stepDeg, 0.5f);
  for (int side = 0; side < 2; ++side) {
    float sign = side == 0 ? -1.0f : 1.0f;
    float good = 0, bad = -1;
    for (float off = std::min(stride, reach); off <= reach + 1e-4f; off += stride) {
      if (!holds(centre + sign * off)) {
        bad = off;
        break;
      }
      good = off;
      if (off >= reach) break;
      if (off + stride > reach) off = reach - stride;
    }
    // Fine enough that a window of just the room is not lost to where the halving stops.
    while (bad > 0 && bad - good > kEdgePrecision) {
      float mid = (good + bad) * 0.5f;
      (holds(centre + sign * mid) ? good : bad) = mid;
    }
    edge[side] = good;
  }
  AimWindow out = w;
  out.lo = centre - edge[0];
  out.hi = centre + edge[1];
  return out;
}

// The aims of a room-wide span from `from` that keep the whole plan at three stars, counted at
// the angles the span's own start gives, as anyone checking it would.
int spanHolds(RealBoard& real, const BoardModel& m, std::vector<Vec2> aims, size_t index, float from, int n) {
  int holds = 0;
  for (int j = 0; j < n; ++j) {
    auto aim = aimFor(m.slot, from + kSpanStep * static_cast<float>(j));
    if (!aim) continue;
    aims[index] = *aim;
    holds += clearsWithStars(real, aims);
  }
  return holds;
}

// A dense span as the real scene has it: every kSpanStep around the model's span, the room-wide
// span where the most aims keep the whole plan at three stars with this throw moved there, and
// the throw at the middle of the longest run of them in it.
struct RealSpan {
  int holds = 0, aims = 0;
  float from = 0, angle = 0, run = 0;
};
RealSpan realSpan(RealBoard& real, const BoardModel& m, std::vector<Vec2> aims, size_t index, const AimWindow& w,
                  float room) {
  const int n = static_cast<int>(std::lround(room / kSpanStep)) + 1;
  const int margin = static_cast<int>(std::lround(0.25f / kSpanStep));
  const float from = w.denseAt - kSpanStep * static_cast<float>(margin);
  std::vector<char> held(static_cast<size_t>(n + 2 * margin));
  for (size_t k = 0; k < held.size(); ++k) {
    auto aim = aimFor(m.slot, from + kSpanStep * static_cast<float>(k));
    if (!aim) continue;
    aims[index] = *aim;
    held[k] = clearsWithStars(real, aims);
  }
  RealSpan out;
  out.aims = n;
  int best = 0;
  for (int k = 0; k + n <= static_cast<int>(held.size()); ++k) {
    int c = 0;
    for (int j = k; j < k + n; ++j) c += held[static_cast<size_t>(j)];
    if (c > out.holds) out.holds = c, best = k;
  }
  out.from = from + kSpanStep * static_cast<float>(best);
  int runFrom = -1, runLen = 0;
  for (int j = best, len = 0; j < best + n; ++j) {
    len = held[static_cast<size_t>(j)] ? len + 1 : 0;
    if (len > runLen) runLen = len, runFrom = j - len + 1;
  }
  if (runFrom >= 0) {
    out.angle = from + kSpanStep * (static_cast<float>(runFrom) + static_cast<float>(runLen - 1) * 0.5f);
    // An even run has no middle sample: its middle is between two that held.
    if (runLen % 2 == 0) out.angle -= kSpanStep * 0.5f;
    out.run = kSpanStep * static_cast<float>(runLen - 1);
  }
  return out;
}

}  // namespace

StageSolution solveStage(const std::string& document, const SolveOptions& opt) {
  auto started = std::chrono::steady_clock::now();
  StageSolution out;
  StageInfo info;
  StageFile::Read(document, info);
  out.ownBalls = static_cast<int>(info.ballTypeList.size());
  out.pieces = static_cast<int>(info.objStructList.size());

  RealBoard real(document);
  real.game().startStage(0);
  BoardModel model = BoardModel::fromGame(real.game());
  out.bulbs = static_cast<int>(model.bulbs.size());
  const int maxThrows = static_cast<int>(model.balls.size()) - kExtraBalls;
  if (model.bulbs.empty()) out.problem = "no bulb";
  if (std::string beyond = model.beyondModel(); !beyond.empty()) out.problem = beyond;
  if (maxThrows <= 0) out.problem = "fewer than four balls in the magazine: three stars cannot be earned";
  const float minWindow = opt.minWindow >= 0 ? opt.minWindow : fingerRoom(info.stageID);
  // The model samples every stepDeg, so a window a finger can find may show up to a step
  // narrower: plans are searched with that much grace and the real scene measures them. When
  // no plan of the fewest throws holds there, the search goes on to one more throw.
  const float searchWindow = std::max(0.0f, minWindow - opt.stepDeg);
  const bool blocked = !out.problem.empty();
  WindowCache local;
  WindowCache& cache = cacheFor(opt, local);
  for (int atLeast = 1; !blocked && !out.solved && atLeast <= maxThrows;) {
  std::vector<Plan> plans = searchPlans(model, maxThrows, searchWindow, minWindow, opt, atLeast, cache);
  if (plans.empty()) {
    if (out.problem.empty()) out.problem = "no three-star clear found";
    break;
  }
  atLeast = static_cast<int>(plans.front().windows.size()) + 1;
  for (const Plan& plan : plans) {
    std::vector<Vec2> aims;
    for (const AimWindow& w : plan.windows) aims.push_back(*aimFor(model.slot, w.aim));
    RealBoard::Result r = real.play(aims);
    if (std::getenv("LUMEN_SOLVE_DEBUG")) {
      std::fprintf(stderr, "plan:");
      for (const AimWindow& w : plan.windows) std::fprintf(stderr, " %.2f (%.2f..%.2f)", w.centre(), w.lo, w.hi);
      std::fprintf(stderr, " -> real %s grade %d after %d throws\n", r.cleared ? "clear" : "no clear", r.grade, r.thrown);
    }
    if (!r.cleared || r.grade < kExtraBalls) {
      out.problem = "the found throws did not clear on the real scene";
      continue;
    }
    std::vector<PlannedThrow> throws;
    bool roomy = true;
    for (size_t i = 0; i < plan.windows.size() && roomy; ++i) {
      const AimWindow& found = plan.windows[i];
      roomy = false;
      if (found.width() >= searchWindow) {
        AimWindow w = opt.confirmEdges ? realWindow(real, model, aims, i, found, opt.stepDeg) : found;
        auto centred = aimFor(model.slot, w.centre());
        if (centred && w.width() >= minWindow) {
          aims[i] = *centred;
          throws.push_back({w.centre(), aims[i], w.width(), w.reflections});
          roomy = true;
        }
      }
      if (!roomy && found.denseSpan()) {
        if (!opt.confirmEdges) {
          throws.push_back({found.aim, aims[i], found.width(), found.reflections, found.dense, found.span, found.denseAt});
          roomy = true;
          continue;
        }
        RealSpan span = realSpan(real, model, aims, i, found, minWindow);
        auto at = aimFor(model.slot, span.angle);
        if (at && 2 * span.holds >= span.aims) {
          aims[i] = *at;
          throws.push_back({span.angle, aims[i], span.run, found.reflections, span.holds, span.aims, span.from});
          roomy = true;
        }
      }
    }
    // Re-centred throws are played once more, all together.
    if (roomy && !clearsWithStars(real, aims)) {
      out.problem = "the re-centred throws did not clear on the real scene";
      continue;
    }
    // A dense span counted again with every other throw where it ended up.
    for (size_t i = 0; roomy && opt.confirmEdges && i < throws.size(); ++i) {
      PlannedThrow& t = throws[i];
      if (!t.inDenseSpan()) continue;
      t.denseAims = spanHolds(real, model, aims, i, t.spanFrom, t.spanAims);
      roomy = 2 * t.denseAims >= t.spanAims;
    }
    if (!roomy) {
      out.problem = "a window held on the real scene is narrower than " + std::to_string(minWindow) +
                    " degrees and no dense span holds there";
      continue;
    }
    out.problem.clear();
    out.solved = true;
    out.grade = r.grade;
    out.throws = throws;
    break;
  }
  }
  if (!out.solved && !blocked && opt.bridgeCloseCalls && opt.strictAgain) {
    SolveOptions strict = opt;
    strict.bridgeCloseCalls = false;
    StageSolution again = solveStage(document, strict);
    if (again.solved) return again;
  }
  if (out.solved && opt.planShare) {
    out.planShare = planShare(model, maxThrows, searchWindow, minWindow, opt, cache);
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return out;
}

float modelPlanShare(const std::string& document, const SolveOptions& opt) {
  StageInfo info;
  StageFile::Read(document, info);
  RealBoard real(document);
  real.game().startStage(0);
  BoardModel model = BoardModel::fromGame(real.game());
  const int maxThrows = static_cast<int>(model.balls.size()) - kExtraBalls;
  if (model.bulbs.empty() || !model.beyondModel().empty() || maxThrows <= 0) return -1;
  const float minWindow = opt.minWindow >= 0 ? opt.minWindow : fingerRoom(info.stageID);
  WindowCache local;
  WindowCache& cache = cacheFor(opt, local);
  return planShare(model, maxThrows, std::max(0.0f, minWindow - opt.stepDeg), minWindow, opt, cache);
}

}  // namespace stagetool
