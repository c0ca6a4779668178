/*
 * Builds the game's world around services that this object owns, then plays it by queueing finger
 * input and ticking fixed frames. Scene loading hands the built scene's references back through a
 * callback, and board access depends on that having happened. Screen helpers find objects by
 * walking the world and turn them into screen points for taps, while board helpers start from
 * world points and go through the main camera. No time passes between calls: game time moves only
 * inside the stepping methods and the helpers that call them.
 */
#include "app/headless/GameHarness.h"
#include "progress/UserData.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/input/FingerInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiLayout.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "play/GuideLineDrawer.h"
#include "screens/InGameScaler.h"

namespace headless {

namespace {

// 2026-03-02 09:00 UTC: any fixed instant keeps day counting reproducible.
constexpr int64_t kClockStart = 1'772'442'000'000'000;
// 3600 frames, a minute of game time at 60 Hz: the bound that lets throwAt return even if a ball
// stays in flight.
constexpr int kMaxFlightFrames = 60 * 60;
constexpr double kSettleSeconds = 0.6;  // the next ball glides into the slot in 0.5 s

}  // namespace

// The seed is read from options_, not from the parameter, which has been moved from by then. This
// relies on options_ being declared before random_.
GameHarness::GameHarness(GameHarnessOptions options)
    : options_(std::move(options)), clock_(kClockStart, 0), random_(options_.seed) {
  InGameScaler::scale = 1.0f;  // each harness is a fresh run of the game
  std::filesystem::path prefsPath;
  if (!options_.dataDir.empty()) prefsPath = options_.dataDir / kPrefsFile;
  prefs_ = std::make_unique<eng::PrefStore>(prefsPath, UserData::StoreGroups());
  world_ = std::make_unique<eng::World>();
  world_->AddSystem(std::make_unique<eng::Screen>(options_.width, options_.height));

  // The scenes get addresses of this object's members, so the harness must outlive its world and
  // cannot be copied.
  scene::GameSceneOptions so;
  so.prefs = prefs_.get();
  so.clock = &clock_;
  so.random = &random_;
  so.colourGlyphs = options_.colourGlyphs;
  so.keysAndMouse = options_.keysAndMouse;
  so.promotions = options_.promotions;
  so.launch = options_.launch;
  so.language = options_.language;
  so.locales = options_.locales;
  so.haptics = &haptics_;
  so.dailyMaker = options_.dailyMaker;
  so.share = options_.share;
  if (!options_.dataDir.empty()) so.eventsLog = options_.dataDir / "events.log";
  // Moves the texts out, so options_.stages holds no usable documents after this loop.
  for (std::string& doc : options_.stages) so.catalogue.push_back({std::move(doc), -1});
  // Registered before the load below, as the callback is what fills game_ and sets built_. When
  // starting on the logo it runs later, during a step.
  scene::registerScenes(*world_, so, [this](scene::GameScene& g) {
    game_ = g;
    built_ = true;
  });
  world_->LoadSceneNow(options_.startup ? scene::kStartupSceneName : scene::kGameSceneName);
}

GameHarness::~GameHarness() {
  world_.reset();  // components first, while the store they write to still exists
  // Comes after the world is gone so that values written by components as they die are flushed
  // too.
  prefs_->flush();
}

scene::GameScene& GameHarness::game() {
  if (!built_) throw std::logic_error("GameHarness: the game scene is not up yet");
  return game_;
}

void GameHarness::step(int frames) {
  for (int i = 0; i < frames; ++i) world_->tick(kFrame);
}

// Rounds to the nearest frame. kFrame is a float slightly above 1/60, so 0.6 s gives 35.999998,
// which plain truncation would turn into 35 frames instead of 36.
void GameHarness::stepSeconds(double seconds) { step(static_cast<int>(seconds / kFrame + 0.5)); }

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last. With 10 s that is up to 600 frames and 601 tests.
bool GameHarness::stepUntil(const std::function<bool()>& pred, double maxSeconds) {
  int frames = static_cast<int>(maxSeconds / kFrame + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (pred()) return true;
    step();
  }
  return pred();
}

void GameHarness::skipSplash() {
  if (!stepUntil([this] { return built_; }, 10)) throw std::runtime_error("GameHarness: the game scene never came");
  step(2);  // its starts have run and its first frame is drawn
}

// ---------------------------------------------------------------- screens

eng::Button* GameHarness::button(std::string_view label) const {
  // The first match wins, whether by name or by caption; for a repeated label, pass the button
  // itself to press.
  for (eng::Button* b : world_->FindObjectsOfType<eng::Button>()) {
    const eng::GameObject& o = b->gameObject();
    if (o.name() == label || eng::hasCaption(o, label)) return b;
  }
  return nullptr;
}

bool GameHarness::press(std::string_view label) { return press(button(label)); }

// True means the tap was sent to the button's centre, not that the button reacted to it.
bool GameHarness::press(const eng::Button* b) {
  if (!b || !b->gameObject().activeInHierarchy()) return false;
  tap(screenCentreOf(b->gameObject()));
  return true;
}

// Down and up each get a frame of their own, so the game sees the finger held before it lifts.
void GameHarness::tap(eng::Vec2 p) {
  auto* input = world_->system<eng::FingerInput>();
  if (!input) throw std::logic_error("GameHarness: no finger input");
  input->pointerDown(kTapId, p);
  step(1);
  input->pointerUp(kTapId, p);
  step(1);
}

void GameHarness::resize(int width, int height) {
  auto* screen = world_->system<eng::Screen>();
  if (!screen) throw std::logic_error("GameHarness: no screen");
  screen->setResizable(true);
  screen->setSize(width, height);
  // Read back from the screen, not copied from the arguments, because screenshotImage sizes its
  // picture from options_.
  options_.width = screen->width();
  options_.height = screen->height();
}

void GameHarness::swipe(eng::Vec2 from, eng::Vec2 to, int frames) {
  auto* input = world_->system<eng::FingerInput>();
  if (!input) throw std::logic_error("GameHarness: no finger input");
  // At least one move, so the finger reaches the end point before lifting. The default 12 moves
  // take 14 frames with the press and the lift; the third move is a quarter of the way.
  frames = std::max(frames, 1);
  input->pointerDown(kTapId, from);
  step(1);
  for (int i = 1; i <= frames; ++i) {
    input->pointerMove(kTapId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    step(1);
  }
  input->pointerUp(kTapId, to);
  step(1);
}

eng::Vec2 GameHarness::screenCentreOf(const eng::GameObject& object) const {
  return eng::uiToScreen(object).apply(eng::uiRect(object).center());
}

std::string GameHarness::textOf(std::string_view objectName) const {
  // A match without any text does not end the search; later roots are still tried.
  for (const auto& root : world_->roots())
    if (const eng::GameObject* o = eng::findShown(*root, objectName))
      if (const eng::Text* t = eng::firstText(*o)) return t->text();
  return "";
}

std::string GameHarness::textOf(const eng::GameObject& object) {
  const eng::Text* t = eng::firstText(object);
  return t ? t->text() : "";
}

bool GameHarness::shown(std::string_view objectName) const {
  for (const auto& root : world_->roots()) {
    const eng::GameObject* o = eng::findShown(*root, objectName);
    if (o && o->activeInHierarchy()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- board

eng::Vec2 GameHarness::worldToScreen(eng::Vec2 w) const {
  const eng::Camera* cam = eng::Camera::main(*world_);
  if (!cam) throw std::logic_error("GameHarness: no main camera");
  return cam->worldToScreenPoint(eng::Vec3{w, 0});
}

// These three only queue input and run no frame; the caller must step for the game to react. Their
// finger id differs from the one tap and swipe use.
void GameHarness::fingerDown(eng::Vec2 w) { world_->system<eng::FingerInput>()->pointerDown(kFingerId, worldToScreen(w)); }
void GameHarness::fingerMove(eng::Vec2 w) { world_->system<eng::FingerInput>()->pointerMove(kFingerId, worldToScreen(w)); }
void GameHarness::fingerUp(eng::Vec2 w) { world_->system<eng::FingerInput>()->pointerUp(kFingerId, worldToScreen(w)); }

eng::Vec2 GameHarness::slotBall() const {
  if (!built_ || !game_.board.ballSpawner || game_.board.ballSpawner->spawnBallList.empty()) return {};
  return game_.board.ballSpawner->spawnBallList.front()->transform().position().xy();
}

std::vector<eng::Vec3> GameHarness::throwAt(eng::Vec2 aim) {
  BallSpawner& magazine = *game().board.ballSpawner;
  if (magazine.spawnBallList.empty()) return {};
  fingerDown(slotBall());
  step(1);
  fingerMove(aim);
  step(1);  // held at the aim point: the path is traced
  // Copied while the finger is still down, so what the lift does to the guide line cannot change
  // the result.
  std::vector<eng::Vec3> path = game_.board.guideLine->hitPointList;
  fingerUp(aim);
  step(1);
  // A ball in flight is the sign that the lift threw; without one there is nothing to wait for.
  if (!magazine.fireBall) return {};
  for (int i = 0; i < kMaxFlightFrames && magazine.fireBall; ++i) step(1);
  // Lets the next ball reach the slot, so a following throwAt touches it at rest.
  stepSeconds(kSettleSeconds);
  return path.size() >= 2 ? path : std::vector<eng::Vec3>{};
}

// ---------------------------------------------------------------- pictures

bool GameHarness::screenshotImage(eng::RgbaImage& image) {
  // Made at the first picture and kept for later ones; a run that takes none never creates them.
  if (!fonts_) fonts_ = std::make_unique<eng::FontSet>();
  if (!pictures_) pictures_ = std::make_unique<eng::PictureLibrary>();
  eng::DrawSettings settings;
  settings.screen = eng::screenSizeOf(*world_);
  settings.fonts = fonts_.get();
  settings.pictures = pictures_.get();
  eng::DrawList list;
  eng::buildDrawList(*world_, settings, list);
  image.resize(options_.width, options_.height);
  eng::SoftwareRenderer renderer;
  renderer.render(list, image);
  return true;
}

bool GameHarness::screenshot(const std::filesystem::path& png) {
  eng::RgbaImage image;
  if (!screenshotImage(image)) return false;
  // A bare file name has no parent folder to create. The error code keeps a failed creation from
  // throwing, leaving writePng's result to decide.
  if (!png.parent_path().empty()) {
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
  }
  return eng::writePng(image, png.string());
}

}  // namespace headless
