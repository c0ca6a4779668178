/*
 * Plays the real board without a display, for code that needs to know how a throw ends. The
 * constructor builds services and board in one world and wires them together; startStage then
 * loads a stage, throwAt sends finger events and ticks the world until the flight is over, and
 * outcome reads which result screen is active. Everything moves through world ticks whose length
 * comes from nextFrame, so even or uneven frames suit the same calls. BoardGameLease reuses
 * finished games per thread, swapping only the catalogue.
 */
#include "app/headless/BoardGame.h"

#include "pieces/Lights.h"
#include "pieces/StageSetter.h"
#include "platform/input/FingerInput.h"
#include "platform/render/Camera.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "play/GuideLineDrawer.h"
#include "play/InputManager.h"
#include "progress/UserData.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"
#include "stage/StageStarReceiver.h"

namespace headless {
namespace {

constexpr int kFingerId = 1;
// The next ball glides into the slot in 0.5 s; a throw waits until it has arrived.
constexpr double kSettleSeconds = 0.6;
// Bounds the wait in throwAt, so a ball that never comes to an end cannot hang the caller.
constexpr double kMaxFlightSeconds = 60;

// The stage select is not part of the board; the catalogue still hands it the grades.
class GradeSink : public eng::Component, public StageStarReceiver {
 public:
  void SetData() override {}
  void SetStageStarInfo() override {}
};

// Moves each text into its entry; the -1 beside it matches what the star list is filled with.
std::vector<stageUserDataStruct> catalogueOf(std::vector<std::string> documents) {
  std::vector<stageUserDataStruct> out;
  for (auto& d : documents) out.push_back({std::move(d), -1});
  return out;
}

}  // namespace

// An in-memory store: a tool run never touches the player's progress.
BoardGame::BoardGame(std::vector<std::string> documents) : prefs_(std::filesystem::path{}) {
  world_.Batch([&] {
    scene::ServiceOptions options;
    options.prefs = &prefs_;
    options.clock = &clock_;
    options.haptics = &haptics_;
    options.catalogue = catalogueOf(std::move(documents));
    services_ = scene::buildServices(world_, options);
    board_ = scene::buildBoard(world_);

    auto& sink = world_.CreateObject("StageSelect").AddComponent<GradeSink>();
    // One entry per stage, so the list must be sized again whenever the catalogue changes, as
    // setCatalogue does.
    sink.stageStarCountList.assign(services_.stageList->stageList.size(), -1);
    services_.stageList->stageSellect = &sink;
    services_.userData->stageLoader = board_.stageLoader;
    board_.stageLoader->stageList = services_.stageList;

    eng::GameObject& screens = world_.CreateObject("Screens");
    eng::GameObject& clear = world_.CreateObject("ClearUI", &screens);
    eng::GameObject& fail = world_.CreateObject("FailUI", &screens);
    StageSetter& judge = *board_.stageSetter;
    judge.userData = services_.userData;
    judge.stageList = services_.stageList;
    judge.clearUI = &clear.AddComponent<ClearUI>();
    judge.failUI = &fail.AddComponent<FailUI>();
    // Both start hidden, since outcome takes an active screen as the result.
    clear.SetActive(false);
    fail.SetActive(false);
  });
  step(1);
}

BoardGame::~BoardGame() = default;

// Keeping parsed stages is switched off before the documents are replaced, because those records
// belong to the old ones; a lease switches it on again afterwards. Frame length, jitter and the
// unseen setting return to their defaults, so nothing chosen by the last user carries over.
void BoardGame::setCatalogue(std::vector<std::string> documents) {
  services_.stageList->keepParsed(false);
  services_.stageList->stageList = catalogueOf(std::move(documents));
  services_.stageList->stageSellect->stageStarCountList.assign(services_.stageList->stageList.size(), -1);
  setFrameSeconds(1.0f / 60.0f);
  world_.setUnseen(false);
}

namespace {
// A few are enough: a solve holds one or two at a time.
constexpr size_t kSpareGames = 4;
// One list per thread, so taking and returning a game needs no lock.
thread_local std::vector<std::unique_ptr<BoardGame>> spareGames;
}  // namespace

// A lease's documents stay as they are until it ends: its restarts copy the parsed stages.
BoardGameLease::BoardGameLease(std::vector<std::string> documents) {
  if (spareGames.empty()) {
    game_ = std::make_unique<BoardGame>(std::move(documents));
  } else {
    game_ = std::move(spareGames.back());
    spareGames.pop_back();
    game_->setCatalogue(std::move(documents));
  }
  game_->services().stageList->keepParsed(true);
}

// With the list already full, the game is destroyed along with the lease.
BoardGameLease::~BoardGameLease() {
  if (spareGames.size() < kSpareGames) spareGames.push_back(std::move(game_));
}

// Hides both result screens first, or outcome would still report the previous play. The index must
// be set before LoadStage is called.
void BoardGame::startStage(int index) {
  board_.stageSetter->clearUI->gameObject().SetActive(false);
  board_.stageSetter->failUI->gameObject().SetActive(false);
  board_.stageMaker->loadStageNum = index;
  board_.stageMaker->LoadStage();
  board_.inputManager->gameObject().SetActive(true);
  // The first physics step locks caged bulbs: at a high frame rate a frame may hold none.
  const int64_t steps = world_.time().fixedStepCount;
  do step(1);
  while (world_.time().fixedStepCount == steps);
}

eng::Vec2 BoardGame::toScreen(eng::Vec2 world) const {
  return board_.camera->worldToScreenPoint(eng::Vec3{world, 0});
}

// The three finger calls share one id, so a press, its moves and its lift belong to the same
// finger.
void BoardGame::fingerDown(eng::Vec2 world) { world_.system<eng::FingerInput>()->pointerDown(kFingerId, toScreen(world)); }
void BoardGame::fingerMove(eng::Vec2 world) { world_.system<eng::FingerInput>()->pointerMove(kFingerId, toScreen(world)); }
void BoardGame::fingerUp(eng::Vec2 world) { world_.system<eng::FingerInput>()->pointerUp(kFingerId, toScreen(world)); }

// The low bit is forced on because xorshift never leaves a zero state; seeds 6 and 7 therefore
// give the same frames. The shortest length also becomes frame_, which throwAt uses for its frame
// limit.
void BoardGame::setFrameJitter(float shortest, float longest, uint32_t seed) {
  frame_ = shortest;
  jitter_ = {shortest, longest, seed | 1u};
}

float BoardGame::nextFrame() {
  if (jitter_.longest <= 0) return frame_;
  uint32_t& x = jitter_.state;  // xorshift32: the same frames for the same seed everywhere
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // The top 24 bits over 2^24 give a fraction from 0 to just under 1, which a float holds exactly.
  return jitter_.shortest + (jitter_.longest - jitter_.shortest) * static_cast<float>(x >> 8) / 16777216.0f;
}

void BoardGame::step(int frames) {
  for (int i = 0; i < frames; ++i) world_.tick(nextFrame());
}

// Even frames are rounded to the nearest count: 0.6 s at 1/60 s is 36 frames. Uneven ones are
// added up until the time is reached, so they may overrun by part of a frame.
void BoardGame::stepSeconds(double seconds) {
  if (jitter_.longest <= 0) {
    step(static_cast<int>(seconds / frame_ + 0.5));
    return;
  }
  for (double t = 0; t < seconds;) {
    const float dt = nextFrame();
    world_.tick(dt);
    t += dt;
  }
}

bool BoardGame::flightInProgress() const { return board_.ballSpawner->fireBall.get() != nullptr; }

// Each finger event is followed by one frame, so the game handles press, drag and lift in separate
// ticks. The press goes to where the front ball is now, which is why the previous ball must have
// settled first.
std::vector<eng::Vec3> BoardGame::throwAt(eng::Vec2 aim, bool settle) {
  BallSpawner& magazine = *board_.ballSpawner;
  if (magazine.spawnBallList.empty()) return {};
  eng::Vec2 slot = magazine.spawnBallList.front()->transform().position().xy();
  fingerDown(slot);
  step(1);
  fingerMove(aim);
  step(1);  // held at the aim point: the path is traced
  // Copied while the finger is still down, before the lift and the flight's frames run.
  std::vector<eng::Vec3> path = board_.guideLine->hitPointList;
  fingerUp(aim);
  step(1);
  // No ball in flight one frame after the lift is taken as a rejected aim.
  if (!flightInProgress()) return {};
  // With jitter, frame_ is the shortest length, so the limit covers at least about the full time.
  const int maxFrames = static_cast<int>(kMaxFlightSeconds / frame_);
  for (int i = 0; i < maxFrames && flightInProgress(); ++i) step(1);
  if (settle) stepSeconds(kSettleSeconds);
  // Fewer than two points make no path, so the result is then empty even after a flight.
  return path.size() >= 2 ? path : std::vector<eng::Vec3>{};
}

int BoardGame::ballsLeft() const { return static_cast<int>(board_.ballSpawner->spawnBallList.size()); }

int BoardGame::bulbsLit() const {
  int n = 0;
  for (const Lights* l : board_.stageSetter->lightList)
    if (l && l->isClear) ++n;
  return n;
}

int BoardGame::bulbsTotal() const { return static_cast<int>(board_.stageSetter->lightList.size()); }

// The grade is the number of balls left when this is called, and stays -1 unless the clear screen
// is active.
BoardOutcome BoardGame::outcome() const {
  BoardOutcome o;
  o.cleared = board_.stageSetter->clearUI->gameObject().activeSelf();
  o.failed = board_.stageSetter->failUI->gameObject().activeSelf();
  if (o.cleared) o.grade = ballsLeft();
  return o;
}

}  // namespace headless
