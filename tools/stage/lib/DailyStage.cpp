// DailyStage: draw, check, prove; the first candidate that holds is the day's stage.
#include "lib/DailyStage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "core/StageInfo.h"
#include "lib/BoardModel.h"
#include "lib/FirstThrowScan.h"
#include "lib/StageChecks.h"
#include "platform/device/Random.h"
#include "stage/StageFile.h"

namespace stagetool {
namespace {

// The chapters' plans and shares (the middle of each chapter's spread, so most of its stages
// fall inside); the days between two chapters take the overlap of both. Chapter 2 has no
// three-throw stage; chapter 4's take mostly two throws, so Saturday takes them too.
constexpr std::array<DailyBand, 7> kBands{{
    {"chapter 1", 1, 3, 0.18f, 0.52f},
    {"chapters 1 and 2", 1, 2, 0.13f, 0.50f},
    {"chapter 2", 1, 2, 0.10f, 0.40f},
    {"chapter 3", 2, 3, 0.08f, 0.38f},
    {"chapter 4", 2, 3, 0.05f, 0.27f},
    {"chapters 4 and 5", 2, 4, 0.04f, 0.22f},
    // Four of chapter 5's sixteen take two throws, three of them with a share of 1-7 %.
    {"chapter 5", 3, 4, 0.03f, 0.21f, 0.01f, 0.07f},
}};

// What a day's candidate is made of, by weekday.
struct Recipe {
  int bulbsLo, bulbsHi;
  int paintsLo, paintsHi;  // colour bars and boxes
  int specialsLo, specialsHi;  // cages with their keys, batteries
  int ballsLo, ballsHi;
};
constexpr std::array<Recipe, 7> kRecipes{{
    {2, 4, 0, 1, 0, 0, 1, 3},
    {2, 4, 0, 1, 0, 1, 1, 3},
    {3, 5, 0, 2, 1, 1, 2, 3},
    {4, 5, 1, 2, 1, 2, 2, 3},
    {4, 6, 1, 2, 1, 2, 2, 3},
    {5, 6, 1, 3, 1, 2, 3, 4},
    {5, 7, 2, 3, 1, 2, 3, 4},
}};

// Candidates in the weekday's band before the band widens to its neighbours, and in all.
constexpr int kStrictCandidates = 24;
constexpr int kMaxCandidates = 48;
// Past that, any candidate that proves will do (a weekday's stage a little off its band beats
// the one-bulb stage of last resort).
constexpr int kAnyCandidates = 72;
constexpr DailyBand kAnyBand{"any chapter", 1, 4, 0.0f, 1.0f};
// Boards (a state and a ball) the screen may work out windows for before a candidate is too
// dear to prove.
constexpr size_t kDearBoards = 160;

// Turns a piece may take, with their cosines and sines written out so no build computes them.
struct Turn {
  int deg;
  float c, s;
};
constexpr std::array<Turn, 12> kTurns{{{0, 1.0f, 0.0f},
                                       {15, 0.96592583f, 0.25881905f},
                                       {30, 0.8660254f, 0.5f},
                                       {45, 0.70710678f, 0.70710678f},
                                       {60, 0.5f, 0.8660254f},
                                       {75, 0.25881905f, 0.96592583f},
                                       {90, 0.0f, 1.0f},
                                       {-15, 0.96592583f, -0.25881905f},
                                       {-30, 0.8660254f, -0.5f},
                                       {-45, 0.70710678f, -0.70710678f},
                                       {-60, 0.5f, -0.8660254f},
                                       {-75, 0.25881905f, -0.96592583f}}};

// Where pieces may stand, in tenths of a unit: inside the walls with the room the shipped
// stages keep, above the slot and the waiting balls.
constexpr int kLeft = -52, kRight = 52, kBottom = -35, kTop = 82;
// Room between two pieces' rough outlines (the board's own check has the last word).
constexpr float kGap = 0.35f;

// A piece as a capsule: a segment (a point for most) and a radius around it.
struct Blob {
  Vec2 a, b;
  float r;
};

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = eng::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(eng::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vec2 q = a + ab * t - p;
  return std::sqrt(eng::dot(q, q));
}

float blobDistance(const Blob& x, const Blob& y) {
  float d = std::min({segmentDistance(x.a, y.a, y.b), segmentDistance(x.b, y.a, y.b), segmentDistance(y.a, x.a, x.b),
                      segmentDistance(y.b, x.a, x.b)});
  return d - x.r - y.r;
}

class Drawer {
 public:
  Drawer(uint64_t seed, int weekday) : rng_(seed), recipe_(kRecipes[static_cast<size_t>(weekday)]) {}

  StageInfo draw(int stageID) {
    info_ = StageInfo{};
    blobs_.clear();
    info_.stageID = stageID;
    info_.spawnPos = {0.0f, -7.5f, 0.0f};
    const int bulbs = between(recipe_.bulbsLo, recipe_.bulbsHi);
    const int specials = between(recipe_.specialsLo, recipe_.specialsHi);
    const int paints = between(recipe_.paintsLo, recipe_.paintsHi);
    int placedBulbs = 0;
    for (int i = 0; i < specials; ++i) placedBulbs += rng_.range(0, 2) == 0 ? cage(i + 1) : battery(bulbs - placedBulbs);
    for (int i = 0; i < paints; ++i) rng_.range(0, 3) == 0 ? box() : bar();
    while (placedBulbs < bulbs) {
      // One draw after the other: the order of a call's arguments differs between compilers.
      const ColorType c = colour();
      if (!bulb(anywhere(0.5f), c)) break;
      ++placedBulbs;
    }
    const int balls = between(recipe_.ballsLo, recipe_.ballsHi);
    for (int i = 0; i < balls; ++i) info_.ballTypeList.push_back(ballColour());
    info_.ballCount = static_cast<int32_t>(info_.ballTypeList.size());
    return info_;
  }

 private:
  int between(int lo, int hi) { return rng_.range(lo, hi + 1); }
  ColorType colour() { return static_cast<ColorType>(rng_.range(0, 3)); }
  float tenth(int lo, int hi) { return static_cast<float>(rng_.range(lo, hi + 1)) / 10.0f; }
  const Turn& turn() { return kTurns[static_cast<size_t>(rng_.range(0, static_cast<int>(kTurns.size())))]; }

  // A ball mostly of a colour some bulb has; now and then colourless or rainbow where the
  // board can repaint it.
  ColorType ballColour() {
    const bool paints = !info_.boxStructList.empty() || !info_.triangleStructList.empty();
    const int roll = rng_.range(0, 12);
    if (paints && roll == 0) return ColorType::nonColor;
    if (roll == 1 && recipe_.ballsHi >= 4) return ColorType::rainBow;
    if (info_.starColorList.empty()) return colour();
    return info_.starColorList[static_cast<size_t>(rng_.range(0, static_cast<int>(info_.starColorList.size())))];
  }

  bool fits(const Blob& b) const {
    if (b.a.x - b.r < kLeft / 10.0f - 0.3f || b.b.x - b.r < kLeft / 10.0f - 0.3f) return false;
    if (b.a.x + b.r > kRight / 10.0f + 0.3f || b.b.x + b.r > kRight / 10.0f + 0.3f) return false;
    if (std::min(b.a.y, b.b.y) - b.r < kBottom / 10.0f - 0.3f || std::max(b.a.y, b.b.y) + b.r > kTop / 10.0f + 0.45f)
      return false;
    return std::all_of(blobs_.begin(), blobs_.end(), [&](const Blob& o) { return blobDistance(b, o) >= kGap; });
  }

  // A free spot for a round piece of radius r, or none after a few tries.
  std::optional<Vec2> anywhere(float r) {
    for (int tries = 0; tries < 24; ++tries) {
      Vec2 p{tenth(kLeft, kRight), tenth(kBottom, kTop)};
      if (fits({p, p, r})) return p;
    }
    return std::nullopt;
  }

  void place(objType kind, Vec2 p, int turnDeg, float scale) {
    info_.objStructList.push_back({kind, {p.x, p.y, 0.0f}, {0.0f, 0.0f, static_cast<float>(turnDeg)}, {scale, scale, 1.0f}});
  }

  bool bulb(std::optional<Vec2> p, ColorType c) {
    if (!p) return false;
    blobs_.push_back({*p, *p, 0.5f});
    info_.starColorList.push_back(c);
    place(objType::star, *p, 0, 1.0f);
    return true;
  }

  // A caged bulb and its key elsewhere: one bulb when both find room.
  int cage(int number) {
    auto at = anywhere(0.7f);
    if (!at) return 0;
    blobs_.push_back({*at, *at, 0.7f});
    auto keyAt = anywhere(0.55f);
    if (!keyAt) {
      blobs_.pop_back();
      return 0;
    }
    bulb(at, colour());  // inside its cage on purpose
    info_.prisonIndexList.push_back(number);
    place(objType::prison, *at, 0, 1.0f);
    blobs_.push_back({*keyAt, *keyAt, 0.55f});
    info_.keyStructList.push_back({static_cast<ColorType>(rng_.range(0, 3)), number});
    place(objType::key, *keyAt, turn().deg, 1.0f);
    return 1;
  }

  // A battery with a bulb or two in its beam's way; the bulbs it placed.
  int battery(int bulbsLeft) {
    for (int tries = 0; tries < 12; ++tries) {
      const Turn& t = kTurns[static_cast<size_t>(rng_.range(0, static_cast<int>(kTurns.size())))];
      const int flip = rng_.range(0, 2);  // beam along +y turned by t, or the opposite way
      const int deg = flip ? (t.deg > 0 ? t.deg - 180 : t.deg + 180) : t.deg;
      // The beam runs along the battery's local y: turned by deg, that is (-sin, cos).
      Vec2 dir = flip ? Vec2{t.s, -t.c} : Vec2{-t.s, t.c};
      Vec2 p{tenth(kLeft, kRight), tenth(kBottom, kTop)};
      if (!fits({p, p, 0.6f})) continue;
      std::vector<Vec2> along;
      for (float d = 2.0f + 0.1f * static_cast<float>(rng_.range(0, 10)); along.size() < 2 && d < 12; d += 2.2f) {
        Vec2 q = p + dir * d;
        q = {static_cast<float>(static_cast<int>(q.x * 10.0f + (q.x < 0 ? -0.5f : 0.5f))) / 10.0f,
             static_cast<float>(static_cast<int>(q.y * 10.0f + (q.y < 0 ? -0.5f : 0.5f))) / 10.0f};
        blobs_.push_back({p, p, 0.6f});
        const bool ok = fits({q, q, 0.5f});
        blobs_.pop_back();
        if (!ok) break;
        along.push_back(q);
      }
      if (along.empty()) continue;
      if (static_cast<int>(along.size()) > std::max(1, bulbsLeft)) along.resize(static_cast<size_t>(std::max(1, bulbsLeft)));
      blobs_.push_back({p, p, 0.6f});
      place(objType::batery, p, deg, 1.0f);
      for (Vec2 q : along) bulb(q, colour());
      return static_cast<int>(along.size());
    }
    return 0;
  }

  void bar() {
    for (int tries = 0; tries < 16; ++tries) {
      const float width = 1.8f + 0.2f * static_cast<float>(rng_.range(0, 6));
      const Turn& t = turn();
      Vec2 p{tenth(kLeft, kRight), tenth(kBottom, kTop)};
      Vec2 half{t.c * width * 0.5f, t.s * width * 0.5f};
      Blob b{p - half, p + half, 0.15f};
      if (!fits(b)) continue;
      blobs_.push_back(b);
      const bool clear = rng_.range(0, 6) == 0;
      info_.boxStructList.push_back({clear ? ColorType::nonColor : colour(), width, clear});
      place(objType::box, p, t.deg, 1.0f);
      return;
    }
  }

  void box() {
    for (int tries = 0; tries < 16; ++tries) {
      const float scale = 1.0f + 0.2f * static_cast<float>(rng_.range(0, 3));
      const int turned = kTurns[static_cast<size_t>(rng_.range(0, static_cast<int>(kTurns.size())))].deg;
      const int deg = turned + 180 * rng_.range(0, 2);
      Vec2 p{tenth(kLeft, kRight), tenth(kBottom, kTop)};
      Blob b{p, p, 0.6f * scale};
      if (!fits(b)) continue;
      blobs_.push_back(b);
      const bool clear = rng_.range(0, 8) == 0;
      info_.triangleStructList.push_back({clear ? ColorType::nonColor : colour(), 1.04f * scale, clear});
      place(objType::triangle, p, deg, scale);
      return;
    }
  }

  eng::Random rng_;
  Recipe recipe_;
  StageInfo info_;
  std::vector<Blob> blobs_;
};

// FNV-1a over the date's text: the seed every build derives alike.
uint64_t seedOf(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool shareInBand(const DailyBand& band, float share, bool widened) {
  if (!widened) return share >= band.minShare && share <= band.maxShare;
  return share >= band.minShare * 0.5f && share <= std::min(1.0f, band.maxShare * 1.5f);
}

bool inBand(const DailyBand& band, const StageSolution& s, bool widened) {
  const int throws = static_cast<int>(s.throws.size());
  const int slack = widened ? 1 : 0;
  return throws >= band.minThrows - slack && throws <= band.maxThrows + slack && shareInBand(band, s.planShare, widened);
}

// A first throw that clears a stage whose plan takes more, as the scan finds it. The model's
// flights are looked at first: the real scene is asked only within a finger's room of an aim
// the model sees clear (the year's documents are scanned whole by the tests).
bool luckyFirstThrow(const std::string& document, const BoardModel& model, int stageID) {
  const float step = 0.05f;
  const int samples = static_cast<int>((kFanTo - kFanFrom) / step) + 1;
  const int reach = static_cast<int>(std::lround(fingerRoom(stageID) / step)) + 1;
  std::vector<bool> near(static_cast<size_t>(samples), false);
  bool any = false;
  const uint32_t all = model.allBulbs();
  for (int k = 0; k < samples; ++k) {
    const float a = kFanFrom + step * static_cast<float>(k);
    if (!aimFor(model.slot, a)) continue;
    Flight f = model.fly({}, directionOf(a), model.balls.front());
    if ((f.litAtEnd & all) != all) continue;
    any = true;
    for (int j = std::max(0, k - reach); j <= std::min(samples - 1, k + reach); ++j) near[static_cast<size_t>(j)] = true;
  }
  return any && firstThrowFindable(document, step, &near);
}

// The stage with only its first `throws` balls: the fewest throws are then the three-star ones.
StageInfo trimmed(StageInfo info, size_t throws) {
  info.ballTypeList.resize(std::min(info.ballTypeList.size(), throws));
  info.ballCount = static_cast<int32_t>(info.ballTypeList.size());
  return info;
}

// LUMEN_DAILY_DEBUG=1: how long each step of a candidate's proof took.
struct Phases {
  bool on = std::getenv("LUMEN_DAILY_DEBUG") != nullptr;
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
  void mark(const char* what) {
    if (!on) return;
    auto now = std::chrono::steady_clock::now();
    std::fprintf(stderr, "  %s %.3f s\n", what, std::chrono::duration<double>(now - at).count());
    at = now;
  }
};

// One candidate through every check, cheapest first; the proved document, or empty. A coarse
// plan search on the model alone sets the balls, the stage is cut to them, and only a cut
// stage whose share of aims falls in the band is searched finely and measured on the real scene.
std::string prove(StageInfo info, const DailyBand& weekday, bool widened, StageSolution& out, bool& searched) {
  searched = false;
  Phases phases;
  auto no = [&](const char* why) {
    phases.mark(why);
    return std::string{};
  };
  std::string doc = StageFile::Write(info);
  if (!checkStage(doc).empty()) return no("refused by the checks");
  searched = true;
  WindowMemo memo;
  const SolveOptions screen = dailyScreenOptions(&memo);
  StageSolution first = solveStage(doc, screen);
  phases.mark("screen");
  if (!first.solved) return no("screen: no plan");
  const int slack = widened ? 1 : 0;
  size_t throws = first.throws.size();
  // The widened band's slack already takes a throw fewer.
  DailyBand band = widened ? weekday : weekday.forThrows(static_cast<int>(throws));
  if (static_cast<int>(throws) > band.maxThrows + slack) return no("screen: too many throws");
  if (static_cast<int>(throws) < band.minThrows - slack) return no("screen: too few throws");
  // The share is the kept stage's, cut to its plan's balls: with a ball to spare almost any
  // first throw still leads to a clear, and the whole stage would look easy.
  if (throws < info.ballTypeList.size()) {
    info = trimmed(info, throws);
    doc = StageFile::Write(info);
  }
  // The coarse share mostly lands within a few per cent of the fine one, which is dear to work
  // out when outside the band: a little outside is turned away here.
  const float lo = band.minShare * (widened ? 0.5f : 1.0f), hi = band.maxShare * (widened ? 1.5f : 1.0f);
  const float coarse = modelPlanShare(doc, screen);
  phases.mark("screen share");
  if (coarse < lo * 0.9f || coarse > hi * 1.05f) return no(coarse < lo * 0.9f ? "screen: share too low" : "screen: share too high");
  // The fine proof's cost follows the boards the screen worked out: past this many it takes
  // seconds on a phone, and another candidate is cheaper to find.
  if (memo.byOptions[{screen.stepDeg, screen.bridgeCloseCalls}].byState.size() > kDearBoards) return no("screen: too dear to prove");
  SolveOptions full;
  full.memo = &memo;
  // Model plans the real scene turns down are dear to replay and seldom followed by one it
  // takes: another candidate is cheaper.
  full.candidates = 4;
  full.strictAgain = false;
  StageSolution s;
  // The fine search may find fewer throws than the coarse one: the stage is cut again to them.
  for (int again = 0; again < 3; ++again) {
    // The share from the model first: outside the band, the real scene need not measure the plan.
    const float share = modelPlanShare(doc, full);
    if (!shareInBand(band, share, widened)) return no("share: outside the band");
    // The solve would work the same share out once more.
    full.planShare = false;
    s = solveStage(doc, full);
    s.planShare = share;
    phases.mark("plan");
    if (!s.solved) return no("plan: none");
    if (s.throws.size() >= throws) break;
    throws = s.throws.size();
    if (!widened) band = weekday.forThrows(static_cast<int>(throws));
    info = trimmed(info, throws);
    doc = StageFile::Write(info);
  }
  if (!s.solved || s.throws.size() != throws) return no("plan: throws do not settle");
  if (static_cast<int>(throws) < band.minThrows - slack || static_cast<int>(throws) > band.maxThrows + slack)
    return no("plan: throws outside the band");
  if (!inBand(band, s, widened)) return no("share: outside the band");
  RealBoard real(doc);
  real.game().startStage(0);
  BoardModel model = BoardModel::fromGame(real.game());
  if (throws > 1 && luckyFirstThrow(doc, model, info.stageID)) return no("scan: a lucky first throw");
  phases.mark("scan");
  // The hint arrow: the first stretch of the plan's first throw, as the editor adds it, on a
  // grid of 1/256: the traced path's last bits come from the C library's cos and sin, which
  // differ between the desktop's and the page's.
  std::vector<eng::Vec3> path = real.traceFirst(s.throws.front().aim);
  if (path.size() < 2) return no("no hint path");
  auto grid = [](float v) { return std::round(v * 256.0f) / 256.0f; };
  info.hintDirList.push_back({grid(path[1].x - path[0].x), grid(path[1].y - path[0].y), 0.0f});
  doc = StageFile::Write(info);
  std::vector<Vec2> aims;
  for (const PlannedThrow& t : s.throws) aims.push_back(t.aim);
  RealBoard::Result r = RealBoard(doc).play(aims);
  if (!r.cleared || r.grade < 3) return no("replay: no three stars");
  out = s;
  return doc;
}

// A small stage every day can fall back on: two bulbs either side, one ball each.
StageInfo fallbackStage(int stageID) {
  StageInfo info;
  info.stageID = stageID;
  info.spawnPos = {0.0f, -7.5f, 0.0f};
  info.objStructList.push_back({objType::star, {0.26f, 2.5f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}});
  info.starColorList.push_back(ColorType::red);
  info.ballTypeList = {ColorType::red};
  info.ballCount = 1;
  return info;
}

}  // namespace

SolveOptions dailyScreenOptions(WindowMemo* memo) {
  SolveOptions screen;
  screen.stepDeg = 0.4f;
  screen.keepStates = 100;
  screen.candidates = 2;
  screen.confirmEdges = false;
  screen.bridgeCloseCalls = false;
  screen.planShare = false;
  screen.memo = memo;
  return screen;
}

DailyBand DailyBand::forThrows(int throws) const {
  if (throws != minThrows - 1 || shortMaxShare <= 0) return *this;
  return {like, throws, throws, shortMinShare, shortMaxShare, 0, 0};
}

const DailyBand& dailyBand(int weekday) { return kBands[static_cast<size_t>(std::clamp(weekday, 0, 6))]; }

int dailyStageID(const DailyDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

DailyMaker::DailyMaker(const DailyDate& date) { proof_.date = date; }

float dailyProgress(int decided) {
  return std::min(0.95f, static_cast<float>(decided) / static_cast<float>(kStrictCandidates));
}

float DailyMaker::progress() const { return done_ ? 1.0f : dailyProgress(proof_.candidates); }

int dailyLastCandidate() { return kAnyCandidates; }

DailyCandidate proveDailyCandidate(const DailyDate& date, int index) {
  DailyCandidate c;
  const int weekday = date.weekday();
  const int id = dailyStageID(date);
  if (index >= kAnyCandidates) {
    c.document = prove(fallbackStage(id), kAnyBand, false, c.solution, c.searched);
    c.fallback = true;
    return c;
  }
  // Each candidate draws from its own stream, so a change to how one is drawn leaves the
  // others as they were.
  Drawer drawer(seedOf(date.text()) + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(index + 1), weekday);
  const bool widened = index >= kStrictCandidates;
  const bool any = index >= kMaxCandidates;
  c.document = prove(drawer.draw(id), any ? kAnyBand : dailyBand(weekday), widened && !any, c.solution, c.searched);
  c.inBand = !widened;
  return c;
}

bool DailyMaker::step() {
  if (done_) return true;
  const auto started = std::chrono::steady_clock::now();
  DailyCandidate c = proveDailyCandidate(proof_.date, proof_.candidates);
  ++proof_.candidates;
  proof_.proved += c.searched;
  if (!c.document.empty() || c.fallback) {
    proof_.document = std::move(c.document);
    proof_.solution = std::move(c.solution);
    proof_.inBand = c.inBand && !c.fallback;
    proof_.fallback = c.fallback;
    done_ = true;
  }
  spent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  proof_.seconds = spent_;
  return done_;
}

namespace {
class MakerJob final : public DailyJob {
 public:
  explicit MakerJob(const DailyDate& date) : maker_(date) {}
  bool step() override { return maker_.step(); }
  float progress() const override { return maker_.progress(); }
  std::string document() const override { return maker_.proof().document; }

 private:
  DailyMaker maker_;
};

class ThreadJob final : public DailyJob {
 public:
  explicit ThreadJob(const DailyDate& date)
      : thread_([this, date] {
          DailyMaker maker(date);
          while (!stop_.load() && !maker.step()) progress_.store(maker.progress());
          if (maker.done()) document_ = maker.proof().document;
          done_.store(true);
        }) {}
  ~ThreadJob() override {
    stop_.store(true);
    thread_.join();
  }
  ThreadJob(const ThreadJob&) = delete;
  ThreadJob& operator=(const ThreadJob&) = delete;
  bool step() override { return done_.load(); }
  float progress() const override { return done_.load() ? 1.0f : progress_.load(); }
  std::string document() const override { return done_.load() ? document_ : std::string{}; }

 private:
  std::atomic<bool> stop_{false}, done_{false};
  std::atomic<float> progress_{0.0f};
  std::string document_;  // written by the thread before done_
  std::thread thread_;    // last: it starts once the rest is in place
};
}  // namespace

std::unique_ptr<DailyJob> makeDailyJob(const DailyDate& date) { return std::make_unique<MakerJob>(date); }

std::unique_ptr<DailyJob> makeDailyJobOnThread(const DailyDate& date) { return std::make_unique<ThreadJob>(date); }

DailyProof makeDailyStage(const DailyDate& date) {
  DailyMaker maker(date);
  while (!maker.step()) {
  }
  return maker.proof();
}

}  // namespace stagetool
