#include "app/frontend/FrontEnd.h"

#include "screens/DailyEntry.h"
#include "screens/InGameTutorialFinger.h"
#include "app/frontend/StageFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/headless/GameHarness.h"
#include "platform/i18n/Translations.h"
#include "platform/audio/Audio.h"
#include "platform/device/AppEventsLocal.h"
#include "platform/device/DataDir.h"
#include "platform/engine/Log.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Md5.h"
#include "lumen/Version.h"
#include "stage/SharedStage.h"
#include "stage/ShippedStages.h"
#include "platform/input/FingerInput.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorkAhead.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiLayout.h"
#include "play/BallSpawner.h"
#include "progress/UserData.h"
#include "scene/GameScene.h"
#include "services/FacebookManager.h"

namespace frontend {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr int kMouseFinger = 1;
constexpr int kScriptFinger = 2;
constexpr int kTouchFingerBase = 100;
constexpr uint32_t kFocusClickMs = 200;  // a press this soon after focus came back was the focus click
constexpr float kNarrowestShape = 0.45f;  // width over height the layouts hold whole (9:20)
// A window narrower than the layouts hold shows the game at the narrowest shape they are made
// for, centred between bars; any other shape is the game's own.
int gameHeight(int width, int height) {
  return width < kNarrowestShape * height ? std::max(1, static_cast<int>(std::lround(width / kNarrowestShape))) : height;
}

constexpr float kWheelNotchShare = 0.06f;  // of the screen's height: under half a row of stages
// A screen with nothing on its way anywhere for kSettle is stepped every kRestFrame and drawn
// at most every kRestDrawGap: blinking dots and pulsing glows still play, at a fraction of the
// cost, as each new look is a whole screen drawn again (in the page, a phone-sized canvas).
constexpr std::chrono::milliseconds kSettle{300};
constexpr std::chrono::milliseconds kRestFrame{250};
constexpr std::chrono::milliseconds kRestDrawGap{500};
constexpr float kTouchTarget = 46;  // points a side: the 44 a fingertip hits reliably, and a point of rounding each side

// The glow that stands in for a pulse: how long, how thick (share of the width), what colour.
struct Cue {
  double seconds;
  float thickness;
  eng::Color color;
};
// Success gets the longer, thicker, golden glow; other types share the short one.
Cue cueOf(eng::HapticType t) {
  if (t == eng::HapticType::Success) return {0.22, 0.030f, {1.0f, 0.84f, 0.45f, 0.55f}};
  return {0.12, 0.020f, {0.80f, 0.92f, 1.0f, 0.45f}};
}

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// "shot.png" becomes "shot.software.png"; a name with no extension, "shot", becomes the same.
std::string softwareShotName(const std::string& file) {
  std::filesystem::path p(file);
  std::filesystem::path ext = p.extension();
  p.replace_extension();
  return p.string() + ".software" + (ext.empty() ? std::string(".png") : ext.string());
}

}  // namespace

// The running count lets addOverlay() notice a new pulse by comparison. Several pulses within one
// frame show as a single glow, of the last type.
void CueHaptics::pulse(eng::HapticType type) {
  logged.pulse(type);
  if (device) device->pulse(type);
  last = type;
  ++pulses;
}

// automated_ and stats_ read options_, not the moved-from parameter, so options_ has to be
// declared ahead of them in the class.
FrontEnd::FrontEnd(Options options, Host& host)
    : options_(std::move(options)), host_(host), automated_(options_.automated()), stats_(!options_.frameStats.empty()) {
  showStats_ = options_.stats;
  if (options_.verbose) eng::log::setMinLevel(eng::log::Level::Debug);
}

FrontEnd::~FrontEnd() {
  if (scriptPad_) SDL_JoystickClose(scriptPad_);
  closeAudio();  // the device callback reads the World's mixer
  world_.reset();
  host_.shutdown();
  if (prefs_) prefs_->flush();
  prefs_.reset();
  if (!tempReplayDir_.empty()) {  // the replay's own folder: nothing in it is the player's
    std::error_code ec;
    std::filesystem::remove_all(tempReplayDir_, ec);
  }
  renderer_.reset();
  pad_.close();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// ---------------------------------------------------------------- setting up

bool FrontEnd::openWindow() {
  window_ = host_.openWindow(options_, exitCode_);
  if (!window_) return false;
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options_.fast ? 0 : SDL_RENDERER_PRESENTVSYNC);
  sdl_ = SDL_CreateRenderer(window_, -1, flags);
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!sdl_) {
    std::fprintf(stderr, "lumenshot: no renderer for the window (%s)\n", SDL_GetError());
    exitCode_ = kExitFailed;
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  keepsFrame_ = host_.keepsFrame();
  renderer_ = std::make_unique<SdlRenderer>(sdl_);
  renderer_->setSoftwareOnly(options_.software);
  // Nothing reads a picture's pixels again once uploaded unless frames (or screenshots to
  // compare) go through the software renderer: then the textures hold the only copy.
  renderer_->setReleasePixels(!options_.software && !options_.compareSoftware && renderer_->gpuMasks());
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  eng::log::info("frontend: window ", w, " x ", h, " (", ow, " x ", oh, " pixels), renderer ", info.name,
                 vsync_ ? ", vsync" : "", renderer_->gpuMasks() ? "" : ", masks in software",
                 options_.software ? ", software frames" : "");
  return true;
}

// Runs on SDL's audio thread. The acquire load pairs with the release store in openAudio(), so a
// mixer seen here is fully built. Until there is one the buffer must still be filled, hence the
// silence.
void FrontEnd::audioCallback(void* user, Uint8* stream, int len) {
  auto* link = static_cast<AudioLink*>(user);
  eng::Mixer* mixer = link->mixer.load(std::memory_order_acquire);
  if (!mixer) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  // A frame is one sample for each channel: 4096 bytes of stereo float are 4096 / (4 * 2) = 512
  // frames.
  size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(link->channels));
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

// Opens the sound device paused; without one the mixer is advanced by frames instead.
void FrontEnd::openAudio() {
  eng::AudioFormat format;  // 44100 Hz stereo: the clips' own rate, so no resampling
  auto& audio = world_->AddSystem(std::make_unique<eng::Audio>(format, eng::Audio::Drive::Frames));
  if (!host_.opensSoundLater()) return openSoundDevice(audio);
  soundWaiting_ = &audio;
}

void FrontEnd::openSound() {
  if (!soundWaiting_ || !world_) return;
  eng::Audio& audio = *soundWaiting_;
  soundWaiting_ = nullptr;
  openSoundDevice(audio);
  if (audioDevice_ && !paused_) SDL_PauseAudioDevice(audioDevice_, 0);
}

void FrontEnd::openSoundDevice(eng::Audio& audio) {
  const eng::AudioFormat format = audio.mixer().format();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = format.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 512;  // about 12 ms
    want.callback = &FrontEnd::audioCallback;
    want.userdata = &audioLink_;
    audioLink_.channels = format.channels;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
    if (audioDevice_ == 0) eng::log::warn("frontend: no sound device (", SDL_GetError(), "); playing silently");
  } else {
    eng::log::warn("frontend: no sound system (", SDL_GetError(), "); playing silently");
  }
  if (!audioDevice_) return;
  audio.setDrive(eng::Audio::Drive::Device);
  audioLink_.mixer.store(&audio.mixer(), std::memory_order_release);
}

// The device is closed before the link is cleared, so no callback can be using the mixer when the
// caller goes on to destroy the world. A second call finds no device and does nothing.
void FrontEnd::closeAudio() {
  if (!audioDevice_) return;
  SDL_CloseAudioDevice(audioDevice_);  // waits for a callback in progress
  audioDevice_ = 0;
  audioLink_.mixer.store(nullptr);
}

bool FrontEnd::openDaily(std::string_view date) {
  eng::GameObject* o = world_ ? world_->Find("Daily") : nullptr;
  DailyEntry* entry = o ? o->GetComponent<DailyEntry>() : nullptr;
  return entry && o->activeInHierarchy() && entry->OpenLinked(date);
}

bool FrontEnd::buildWorld() {
  std::filesystem::path dataDir = host_.dataDir(options_);
  scene::GameSceneOptions so;
  if (!options_.stagesDir.empty()) {
    std::string error;
    std::vector<std::string> texts;
    if (!loadStageFolder(options_.stagesDir, texts, error)) {
      std::fprintf(stderr, "lumenshot: %s\n", error.c_str());
      exitCode_ = kExitUsage;
      return false;
    }
    for (std::string& t : texts) so.catalogue.push_back({std::move(t), -1});
  }
  const std::filesystem::path prefsFile = dataDir.empty() ? std::filesystem::path{} : dataDir / headless::GameHarness::kPrefsFile;
  RunStart start;
  start.version = lumen::kVersion;
  start.catalogue = catalogueDigest(so);
  if (replaying_) {
    start = replayStart_;
    if (!start.prefs.empty() && !eng::writeTextFile(dataDir, headless::GameHarness::kPrefsFile, start.prefs)) {
      exitCode_ = kExitFailed;
      return false;
    }
  } else {
    eng::SystemClock wall;
    start.clockMicros = wall.nowUtcMicros();
    start.utcOffsetSeconds = wall.utcOffsetSeconds(start.clockMicros);
    start.seed = options_.seed ? *options_.seed : (automated_ ? 7 : eng::Random::fromClock(wall).seed());
  }
  clock_ = eng::FakeClock(start.clockMicros, start.utcOffsetSeconds);
  prefs_ = std::make_unique<eng::PrefStore>(prefsFile, UserData::StoreGroups());
  // What the store's own bounded load made of the file, never the file read a second time.
  if (!replaying_) start.prefs = prefs_->encodedState();
  random_ = std::make_unique<eng::Random>(start.seed);
  haptics_.device = host_.deviceHaptics();

  world_ = std::make_unique<eng::World>();
  int ow = 1242, oh = 2208;
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  oh = gameHeight(ow, oh);
  if (replaying_) ow = replayStart_.screenWidth, oh = replayStart_.screenHeight;  // the recorded screen
  screen_ = &world_->AddSystem(std::make_unique<eng::Screen>(ow, oh));
  screen_->setResizable(true);  // a window, or a page, changes size; the game fits itself again
  openAudio();

  so.prefs = prefs_.get();
  so.clock = &clock_;
  so.random = random_.get();
  so.haptics = &haptics_;
  so.colourGlyphs = options_.colourGlyphs;
  so.keysAndMouse = host_.keysAndMouseOnly();
  so.launch = options_.launch;
  if (!options_.pageAddress.empty()) so.pageAddress = options_.pageAddress;
  so.language = options_.language;
  so.locales = options_.locales;
  so.linkOpener = host_.linkOpener(options_);
  so.promotions = scene::PromotionSettings(host_.settingsDir(dataDir));
  so.dailyMaker = host_.dailyMaker();
  so.share = [this](const std::string& text) { host_.share(text); };
  if (!dataDir.empty()) so.eventsLog = dataDir / "events.log";
  scene::registerScenes(*world_, so, [this](scene::GameScene& g) {
    magazine_ = g.board.ballSpawner;
    shared_ = g.shared;
    pad_.attach(*world_, [this](int id, PointerKind kind, eng::Vec2 p) { feed(id, kind, p); }, g);
  });
  world_->LoadSceneNow(scene::kStartupSceneName);
  // The menu's first frame would pack every glyph atlas it draws; the logo's frames do it.
  if (auto* ahead = world_->system<eng::WorkAhead>())
    for (int t = 0; t < static_cast<int>(eng::FontSet::kTiers.size()); ++t)
      for (eng::FontStyle style : {eng::FontStyle::Normal, eng::FontStyle::Bold})
        ahead->addSteps([this, style, t] { return fonts_.packAheadStep(style, t); });
  fitTouchTargets(ow);
  // The daily report lives from the start-up scene on and needs the app-events service it made.
  host_.placePublisher(*world_, *prefs_, clock_, world_->system<eng::AppEventsLocal>(), dataDir);
  input_ = world_->system<eng::FingerInput>();
  if (!input_) {
    std::fprintf(stderr, "lumenshot: the scene has no finger input\n");
    exitCode_ = kExitFailed;
    return false;
  }
  if (!replaying_ && !dataDir.empty() && host_.recordsRuns()) {
    start.screenWidth = ow, start.screenHeight = oh;
    char stamp[32];
    const std::time_t secs = static_cast<std::time_t>(clock_.nowLocalMicros() / 1'000'000);
    std::tm parts{};
    gmtime_r(&secs, &parts);  // local micros read as UTC give the local time of day
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    recorder_.open(dataDir, stamp, start);
  }
  return true;
}

// Each stage's text is followed by a zero byte so that the boundaries count: "ab", "c" and "a",
// "bc" would otherwise give the same digest. With no catalogue of its own, the run is identified
// by the shipped stages.
std::string FrontEnd::catalogueDigest(const scene::GameSceneOptions& so) const {
  std::string all;
  if (!so.catalogue.empty())
    for (const stageUserDataStruct& s : so.catalogue) all += s.stageInfo + '\0';
  else
    for (const ShippedStage& s : ShippedStages()) (all += s.text) += '\0';
  return eng::md5::hex(all);
}

// The header of a recorded run: who recorded it, and what it started from. A replay plays in
// a data folder of its own (an empty one given with --data-dir, or a new temporary one), so the
// player's own progress is never touched.
namespace {

// What a recording writes: its header, then input and frames. Anything else (a screenshot, a
// resize, a quit, a click by name) came from another hand and is refused.
bool recordedLine(ScriptOp op) {
  switch (op) {
    case ScriptOp::Version:
    case ScriptOp::Catalogue:
    case ScriptOp::Seed:
    case ScriptOp::Clock:
    case ScriptOp::Prefs:
    case ScriptOp::Screen:
    case ScriptOp::Finger:
    case ScriptOp::Scroll:
    case ScriptOp::Pause:
    case ScriptOp::Resume:
    case ScriptOp::Frame: return true;
    default: return false;
  }
}

bool headerLine(ScriptOp op) {
  return op == ScriptOp::Version || op == ScriptOp::Catalogue || op == ScriptOp::Seed || op == ScriptOp::Clock ||
         op == ScriptOp::Prefs;
}

// Why the steps are not a whole recording, or empty when they are: every line one a recording
// writes, the header's lines once each before the first screen line, which comes before any
// input, and at least one frame.
std::string recordingProblem(const std::vector<ScriptStep>& steps) {
  constexpr const char* kNames[] = {"version", "catalogue", "seed", "clock", "prefs"};
  int seen[5] = {};
  bool screen = false, frame = false;
  for (const ScriptStep& st : steps) {
    const std::string at = "line " + std::to_string(st.line) + ": ";
    if (!recordedLine(st.op))
      return at + "a recorded run holds only its header, input and frames; this line is a command of another kind "
                  "(screenshot, resize, click...), which a replay never carries out";
    if (headerLine(st.op)) {
      const int i = static_cast<int>(st.op) - static_cast<int>(ScriptOp::Version);
      if (screen || ++seen[i] > 1) return at + "the header's " + kNames[i] + " line again, or after the run began";
      continue;
    }
    if (st.op == ScriptOp::Screen) {
      screen = true;
      continue;
    }
    if (!screen) return at + "input before the run's screen size";
    frame = frame || st.op == ScriptOp::Frame;
  }
  for (int i = 0; i < 5; ++i)
    if (seen[i] != 1) return std::string("no ") + kNames[i] + " line in the header";
  if (!screen) return "no screen line in the header";
  if (!frame) return "no frame to play";
  return {};
}

}  // namespace

bool FrontEnd::prepareReplay(const std::vector<ScriptStep>& steps) {
  if (std::string problem = recordingProblem(steps); !problem.empty()) {
    std::fprintf(stderr, "lumenshot: %s is not a whole recorded run (%s): not replayed\n", options_.replay.c_str(),
                 problem.c_str());
    return false;
  }
  for (const ScriptStep& st : steps) {
    const char* t = st.text.c_str();
    switch (st.op) {
      case ScriptOp::Version: replayStart_.version = st.text; break;
      case ScriptOp::Catalogue: replayStart_.catalogue = st.text; break;
      case ScriptOp::Seed: std::from_chars(t, t + st.text.size(), replayStart_.seed); break;
      case ScriptOp::Clock: {
        const char* space = std::strchr(t, ' ');
        std::from_chars(t, space ? space : t + st.text.size(), replayStart_.clockMicros);
        if (space) std::from_chars(space + 1, t + st.text.size(), replayStart_.utcOffsetSeconds);
        break;
      }
      case ScriptOp::Prefs:
        if (st.text != "-") {
          try {
            std::vector<uint8_t> bytes = eng::base64::decode(st.text);
            replayStart_.prefs.assign(bytes.begin(), bytes.end());
          } catch (const std::exception& e) {
            std::fprintf(stderr, "lumenshot: %s: its preference file is damaged (%s)\n", options_.replay.c_str(), e.what());
            return false;
          }
        }
        break;
      case ScriptOp::Screen:
        if (replayStart_.screenWidth == 0) replayStart_.screenWidth = static_cast<int>(st.a.x), replayStart_.screenHeight = static_cast<int>(st.a.y);
        break;
      default: break;
    }
  }
  scene::GameSceneOptions so;
  if (!options_.stagesDir.empty()) {
    std::vector<std::string> texts;
    std::string error;
    if (loadStageFolder(options_.stagesDir, texts, error))
      for (std::string& t : texts) so.catalogue.push_back({std::move(t), -1});
  }
  const std::string catalogue = catalogueDigest(so);
  if (replayStart_.version != lumen::kVersion || replayStart_.catalogue != catalogue) {
    std::fprintf(stderr,
                 "lumenshot: %s was recorded by version %s with stages %s; this is version %s with stages %s,\n"
                 "so it would not play back the same: not replayed\n",
                 options_.replay.c_str(), replayStart_.version.c_str(), replayStart_.catalogue.c_str(), lumen::kVersion,
                 catalogue.c_str());
    return false;
  }
  std::error_code ec;
  if (options_.dataDir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumenshot-replay-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::fprintf(stderr, "lumenshot: no temporary folder to replay in\n");
      return false;
    }
    options_.dataDir = tmpl;
    tempReplayDir_ = tmpl;
  } else if (std::filesystem::exists(options_.dataDir, ec) && !std::filesystem::is_empty(options_.dataDir, ec)) {
    std::fprintf(stderr, "lumenshot: a replay needs an empty data folder; %s is not\n", options_.dataDir.c_str());
    return false;
  }
  std::fprintf(stderr, "lumenshot: replaying %s in %s\n", options_.replay.c_str(), options_.dataDir.c_str());
  if (options_.windowWidth == 0) options_.windowWidth = replayStart_.screenWidth, options_.windowHeight = replayStart_.screenHeight;
  return true;
}

// ---------------------------------------------------------------- the loop

int FrontEnd::run() {
  if (start())
    while (step()) {}
  return finish();
}

bool FrontEnd::start() { return startWindow() && startGame(); }

bool FrontEnd::startWindow() {
  replaying_ = !options_.replay.empty();
  if (replaying_ && !options_.inputScript.empty()) {
    std::fprintf(stderr, "lumenshot: --replay plays a recorded run; it takes no --input script\n");
    exitCode_ = kExitUsage;
    return false;
  }
  const std::string& scriptFile = replaying_ ? options_.replay : options_.inputScript;
  if (!scriptFile.empty()) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!loadInputScript(scriptFile, steps, error) || (replaying_ && !prepareReplay(steps))) {
      if (!error.empty()) std::fprintf(stderr, "lumenshot: %s\n", error.c_str());
      exitCode_ = kExitUsage;
      return false;
    }
    script_.emplace(std::move(steps));
  }
  return openWindow();
}

bool FrontEnd::startGame() {
  if (!buildWorld()) return false;
  pad_.open();
  if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, 0);
  lastTick_ = SteadyClock::now() - std::chrono::microseconds(16'667);
  lastPresent_ = SteadyClock::now();
  return true;
}

bool FrontEnd::step() {
  if (quit_) return false;
  if (resting()) return true;
  pollEvents();
  if (quit_) return false;
  if (paused_) {
    if (!pausedShown_) drawPaused();
    host_.afterFrame();
    if (backgroundFrames_ > 0) {
      if (--backgroundFrames_ == 0) setPaused(false);
    } else {
      host_.idle();
    }
    return true;
  }
  frame();
  host_.afterFrame();
  if (pendingBackground_ > 0) {
    backgroundFrames_ = pendingBackground_;
    pendingBackground_ = 0;
    setPaused(true);
  }
  if (options_.frames > 0 && frames_ >= options_.frames) quit_ = true;
  if (!quit_ && !paused_) resting();  // a loop that is called back sleeps from here, not one pass later
  return !quit_;
}

int FrontEnd::finish() {
  if (!world_) return exitCode_;
  // The store has said why once; a scripted run must not end as if its progress were kept.
  if (prefs_ && !prefs_->flush() && prefs_->losing() && automated_ && exitCode_ == kExitOk) exitCode_ = kExitFailed;
  eng::log::info("frontend: ", frames_, " frames stepped, ", drawn_, " drawn");
  // An open-ended run shoots the last frame it drew.
  if (!options_.screenshot.empty() && options_.frames <= 0 && frames_ > 0) {
    renderer_->draw(list_);
    if (!capture(options_.screenshot)) exitCode_ = kExitFailed;
  }
  if (!options_.frameStats.empty()) {
    if (!stats_.write(options_.frameStats, peakRssKb())) {
      eng::log::error("frontend: cannot write frame stats to '", options_.frameStats, "'");
      exitCode_ = kExitFailed;
    } else {
      std::fprintf(stderr, "%s", stats_.summaryText(peakRssKb()).c_str());
    }
  }
  return exitCode_;
}

void FrontEnd::frame() {
  const SteadyClock::time_point start = SteadyClock::now();
  if (scriptPadRelease_ >= 0) {
    if (scriptPad_) SDL_JoystickSetVirtualButton(scriptPad_, scriptPadRelease_, SDL_RELEASED);
    scriptPadRelease_ = -1;
  }
  if (script_ && script_->state() == ScriptRunner::State::Running &&
      script_->beginFrame(*this) == ScriptRunner::State::Failed) {
    std::fprintf(stderr, "lumenshot: %s\n", script_->error().c_str());
    exitCode_ = kExitFailed;
    quit_ = true;
    return;
  }
  if (replaying_ && !scriptDelta_) {  // the recording has no further frame
    quit_ = true;
    return;
  }
  float dt = scriptDelta_ ? *scriptDelta_ : automated_ || options_.fixedFrames ? kFixedFrame : static_cast<float>(msBetween(lastTick_, start) / 1000.0);
  scriptDelta_.reset();
  lastDelta_ = dt;
  lastTick_ = start;
  fitTouchTargets(static_cast<int>(screen_->size().x));  // the scene's UI may be new
  pad_.beginFrame(dt);
  recorder_.frame(dt);
  clock_.advanceMicros(std::llround(static_cast<double>(dt) * 1e6));
  world_->tick(dt);

  eng::DrawSettings settings;
  settings.screen = screen_->size();
  settings.fonts = &fonts_;
  settings.pictures = &pictures_;
  eng::buildDrawList(*world_, settings, list_);
  addOverlay();
  ++frames_;

  if (options_.frames > 0 && frames_ == options_.frames && !options_.screenshot.empty())
    pendingShots_.push_back(options_.screenshot);
  if (pacesDown() && (inputSeen_ || lively())) lastLively_ = start;
  const bool atRest = pacesDown() && start - lastLively_ >= kSettle;
  // The same list draws the same pixels: the window keeps showing them (no GPU work, no present).
  // At rest a new look waits out kRestDrawGap since the last one drawn: a blink is drawn as
  // one dim look and the bright one after it.
  const uint64_t print = eng::drawListPrint(list_);
  const bool held = atRest && !redraw_ && start - lastDrawn_ < kRestDrawGap;
  SteadyClock::time_point handed;
  if (redraw_ || (print != shownPrint_ && !held) || !pendingShots_.empty()) {
    // At rest a blink or a glow changes a corner of the screen: where the window keeps its
    // last frame, only that corner is drawn again.
    eng::Vec2 lo, hi;
    if (atRest && keepsFrame_ && !redraw_ && pendingShots_.empty() && shown_.changedBox(list_, lo, hi))
      renderer_->drawWithin(list_, lo, hi);
    else
      renderer_->draw(list_);
    if (keepsFrame_) shown_.keep(list_);
    for (const std::string& f : pendingShots_)
      if (!capture(f)) exitCode_ = kExitFailed;
    pendingShots_.clear();
    SDL_RenderFlush(sdl_);
    handed = SteadyClock::now();
    SDL_RenderPresent(sdl_);
    renderer_->endFrame();
    shownPrint_ = print;
    redraw_ = false;
    lastDrawn_ = start;
    ++drawn_;
  } else {
    handed = SteadyClock::now();
  }
  restUntil_ = atRest ? start + kRestFrame : SteadyClock::time_point{};
  inputSeen_ = false;
  pace(start);
  const SteadyClock::time_point presented = SteadyClock::now();
  stats_.add({static_cast<float>(msBetween(start, handed)), static_cast<float>(msBetween(lastPresent_, presented)),
              inFlight()});
  lastPresent_ = presented;
}

// Vsync paces a display of the game's rate; otherwise (no vsync, a faster display) the host
// waits out the world's target frame rate.
void FrontEnd::pace(SteadyClock::time_point frameStart) {
  if (options_.fast) return;
  if (replaying_) {  // in real time: each frame as long as it was when recorded
    // A frame recorded at 25 ms that took 10 ms here waits about 15 more. One that is already late
    // isn't held at all.
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(std::llround(lastDelta_ * 1e6)));
    return;
  }
  host_.pace(frameStart, world_->time().targetFrameRate);
}

bool FrontEnd::inFlight() const { return magazine_ && magazine_->fireBall; }

// Runs timed by the game (scripts, replays, fixed frames, --fast) step every frame as before;
// only what a player sees in real time is paced down.
bool FrontEnd::pacesDown() const {
  return !automated_ && !replaying_ && !options_.fixedFrames && !options_.fast && !showStats_;
}

bool FrontEnd::lively() const {
  if (inFlight() || input_->fingerCount() > 0 || cueStart_ >= 0) return true;
  if (const auto* tweens = world_->system<eng::Tweens>(); tweens && tweens->finiteCount() > 0) return true;
  // While the daily stage is made its job is stepped (or its worker asked) each frame: resting
  // would slow the making, not the drawing.
  if (world_->AnyObjectOfType<DailyEntry>([](const DailyEntry& d) { return d.making(); })) return true;
  // Paced down, the work ahead would still be painting when the player opens the next screen.
  if (const auto* ahead = world_->system<eng::WorkAhead>(); ahead && ahead->hasWork()) return true;
  // The first stage's finger shows how to aim: a swipe drawn twice a second would only jump.
  if (world_->AnyObjectOfType<InGameTutorialFinger>([](const InGameTutorialFinger&) { return true; })) return true;
  // A looping emitter (the waiting ball's shimmer) is ambient, as an endless tween is; a burst
  // or an emitter's last particles are on their way out.
  return world_->AnyObjectOfType<eng::ParticleSystem>([](const eng::ParticleSystem& p) {
           return p.isAlive() && !(p.isPlaying() && p.settings().looping);
         }) ||
         world_->AnyObjectOfType<eng::ScrollView>(
             [](const eng::ScrollView& v) { return v.isDragging() || v.velocity() != 0; });
}

bool FrontEnd::resting() {
  if (restUntil_ == SteadyClock::time_point{}) return false;
  if (SteadyClock::now() >= restUntil_ || !pendingShots_.empty() ||
      SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    restUntil_ = {};
    return false;
  }
  host_.rest(restUntil_);
  return true;
}

void FrontEnd::drawPaused() {
  eng::DrawSettings settings;
  settings.screen = screen_->size();
  settings.fonts = &fonts_;
  settings.pictures = &pictures_;
  eng::buildDrawList(*world_, settings, list_);
  const eng::Vec2 s = list_.screen;
  overlay_.rect(list_, 0, 0, s.x, s.y, {0.02f, 0.02f, 0.06f, 0.6f});
  const float big = s.y * 0.05f, small = s.y * 0.022f;
  const auto* tr = world_->system<eng::i18n::Translations>();
  auto words = [tr](const char* english) { return tr ? tr->lookup({}, english) : std::string_view(english); };
  // TRANSLATORS: over the dimmed game when the desktop window loses focus.
  const std::string_view paused = words(N_("PAUSED"));
  overlay_.text(list_, paused, (s.x - overlay_.measure(paused, big, eng::FontStyle::Bold)) / 2, s.y * 0.42f, big,
                eng::Color::white(), eng::FontStyle::Bold);
  const std::string_view hint = words(N_("click to resume"));
  overlay_.text(list_, hint, (s.x - overlay_.measure(hint, small)) / 2, s.y * 0.42f + big * 1.6f, small,
                {1, 1, 1, 0.75f});
  renderer_->draw(list_);
  SDL_RenderPresent(sdl_);
  renderer_->endFrame();
  pausedShown_ = true;
  redraw_ = true;  // the game's own frame is drawn again on return
}

void FrontEnd::addOverlay() {
  const eng::Vec2 s = list_.screen;
  const double now = world_->time().realtimeSinceStartup;
  if (haptics_.pulses != seenPulses_) {
    seenPulses_ = haptics_.pulses;
    cueStart_ = now;
    cueType_ = haptics_.last;
  }
  if (cueStart_ >= 0) {
    Cue cue = cueOf(cueType_);
    double age = now - cueStart_;
    if (age < cue.seconds) {
      eng::Color c = cue.color;
      c.a *= static_cast<float>(1.0 - age / cue.seconds);
      overlay_.edgeGlow(list_, std::max(4.0f, s.x * cue.thickness), c);
    } else {
      cueStart_ = -1;
    }
  }
  pad_.drawFocus(overlay_, list_);
  if (prefs_ && prefs_->losing()) drawUnsavedNotice();
  if (!showStats_) return;
  TimeSummary interval = stats_.recentInterval(), work = stats_.recentWork();
  double fps = interval.median > 0 ? 1000.0 / interval.median : 0;
  std::snprintf(readout_[0], sizeof readout_[0], "frame %.1f ms  p99 %.1f  (%.0f fps)", interval.median, interval.p99, fps);
  std::snprintf(readout_[1], sizeof readout_[1], "work  %.2f ms  p99 %.2f", work.median, work.p99);
  std::snprintf(readout_[2], sizeof readout_[2], "%zu quads  %zu textures  masks %d%s", list_.commands.size(),
                renderer_->textureCount(), list_.maxStencilDepth, renderer_->softwareOnly() ? "  software" : "");
  // Bottom-left, where neither the menus nor the board put anything to touch.
  const float size = std::max(11.0f, s.y * 0.013f), pad = size * 0.5f, lineH = size * 1.35f;
  float width = 0;
  for (const char* line : readout_) width = std::max(width, overlay_.measure(line, size));
  const float top = s.y - pad - (3 * lineH + pad);
  overlay_.rect(list_, pad, top, width + 2 * pad, 3 * lineH + pad, {0, 0, 0, 0.55f});
  for (int i = 0; i < 3; ++i)
    overlay_.text(list_, readout_[i], 2 * pad, top + pad * 0.4f + i * lineH, size, {0.7f, 1.0f, 0.7f, 1.0f});
}

// Across the top, over everything: the player must know before playing on.
void FrontEnd::drawUnsavedNotice() {
  const eng::Vec2 s = list_.screen;
  const UnsavedNotice notice = unsavedNotice(world_->system<eng::i18n::Translations>());
  const std::string_view title = notice.title, why = notice.why;
  const float big = std::max(12.0f, s.y * 0.022f), small = std::max(10.0f, s.y * 0.014f);
  const float pad = big * 0.5f, height = pad * 2.5f + big + small * 1.3f;
  overlay_.rect(list_, 0, 0, s.x, height, {0.45f, 0.03f, 0.03f, 0.92f});
  overlay_.text(list_, title, (s.x - overlay_.measure(title, big, eng::FontStyle::Bold)) / 2, pad, big, eng::Color::white(),
                eng::FontStyle::Bold);
  const float whyWidth = overlay_.measure(why, small);
  const float whySize = whyWidth > s.x - 2 * pad ? small * (s.x - 2 * pad) / whyWidth : small;
  overlay_.text(list_, why, (s.x - overlay_.measure(why, whySize)) / 2, pad * 1.5f + big * 1.2f, whySize,
                eng::Color::white());
}

bool FrontEnd::capture(const std::string& file) {
  int w = 0, h = 0;
  if (!writeWindowShot(sdl_, file, "frontend", w, h)) return false;
  eng::log::info("frontend: screenshot of frame ", frames_, " written to ", file);
  if (!options_.compareSoftware) return true;
  // The same frame in the same place of the window, bars and all.
  const SDL_Rect area = fitArea(w, h, list_.screen);
  eng::RgbaImage game, reference;
  game.resize(area.w, area.h);
  eng::SoftwareRenderer software;
  software.render(list_, game);
  reference.resize(w, h);
  for (size_t i = 0; i < reference.pixels.size(); i += 4)
    reference.pixels[i] = kBarColour.r, reference.pixels[i + 1] = kBarColour.g, reference.pixels[i + 2] = kBarColour.b;
  for (int y = 0; y < area.h; ++y)
    std::copy_n(&game.pixels[static_cast<size_t>(y) * area.w * 4], static_cast<size_t>(area.w) * 4,
                &reference.pixels[(static_cast<size_t>(y + area.y) * w + area.x) * 4]);
  for (size_t i = 3; i < reference.pixels.size(); i += 4) reference.pixels[i] = 255;
  return eng::writePng(reference, softwareShotName(file));
}

// ---------------------------------------------------------------- events

void FrontEnd::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    inputSeen_ = true;
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
      case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) showStats_ = !showStats_;
        else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && !e.key.repeat && !paused_ && !replaying_)
          pasteOnHome();
        else if (!paused_ && !replaying_) pad_.handle(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        if (replaying_) break;  // the recording plays; the hands here only watch
        if (e.type != SDL_MOUSEMOTION) pad_.pointerUsed();
        handlePointer(e);
        break;
      case SDL_MOUSEWHEEL:
        if (replaying_ || paused_) break;
        {
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          // A notch moves a list by a fixed share of the screen, whatever the window's size.
          const float notches = flip * e.wheel.preciseY;
          if (notches != 0)
            scroll(toScreenPoint(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                   -notches * kWheelNotchShare * screen_->size().y);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED: pad_.handle(e); break;
      case SDL_CONTROLLERAXISMOTION:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (!paused_ && !replaying_) pad_.handle(e);
        break;
      default: break;
    }
  }
}

// A code (or a link holding one) pasted while home shows plays that stage.
void FrontEnd::pasteOnHome() {
  if (!shared_ || !shared_->homeShowing() || !SDL_HasClipboardText()) return;
  char* text = SDL_GetClipboardText();
  if (!text) return;
  paste(text);
  SDL_free(text);
}

void FrontEnd::paste(std::string_view text) {
  if (shared_ && shared_->homeShowing()) shared_->Open(text);
}

void FrontEnd::launch(const LaunchRequest& request) {
  options_.launch = request;
  if (shared_ && !request.stageCode.empty()) shared_->pendingCode = request.stageCode;
  if (shared_ && !request.daily.empty()) shared_->pendingDaily = request.daily;
}

void FrontEnd::handleWindowEvent(const SDL_WindowEvent& e) {
  const bool pauses = !options_.noPause && !automated_;
  const bool onFocus = pauses && host_.pausesOnFocusLoss();
  // Unseen, a frame is work for no one: even a game kept running without focus waits then.
  // (A new window may be hidden and shown again while it is set up, before the first frame.)
  const bool onHidden = !automated_ && host_.pausesWhenHidden() && frames_ > 0;
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      syncScreenSize();
      redraw_ = true, pausedShown_ = false;
      break;
    case SDL_WINDOWEVENT_EXPOSED: redraw_ = true, pausedShown_ = false; break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (onFocus) setPaused(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (onFocus || onHidden) setPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // With the focus rule, the focus that comes back with the window resumes it.
      if (onHidden && !onFocus && paused_) setPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (onFocus && paused_) {
        focusBackAt_ = e.timestamp;
        setPaused(false);
      }
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      if (onHidden) setPaused(true);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      if (onHidden && !onFocus && paused_) setPaused(false);
      break;
    default: break;
  }
}

// Preferences are written out before the service is told of the pause. Without a FacebookManager
// instance only that flush happens.
void FrontEnd::tellPause(bool paused) {
  if (paused) prefs_->flush();
  if (FacebookManager* fb = FacebookManager::instance)
    world_->call(*fb, "OnApplicationPause", [&] { fb->OnApplicationPause(paused); });
}

// Makes the same clock step and notice as the end of a pause in setPaused(), but with the length
// given instead of measured. paused_, the sound device and the frame timers are left alone.
void FrontEnd::resumeRun(int64_t micros) {
  clock_.advanceMicros(micros);
  tellPause(false);
}

void FrontEnd::syncScreenSize() {
  int w = 0, h = 0;
  if (replaying_ || SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  h = gameHeight(w, h);
  fitTouchTargets(w);
  const eng::Vec2 was = screen_->size();
  screen_->setSize(w, h);
  if (was.x != static_cast<float>(w) || was.y != static_cast<float>(h)) recorder_.screen(w, h);
}

// A fingertip's reach on a button: 46 of the window's points (CSS pixels on a page), in the
// drawn pixels the UI's hit tests see.
void FrontEnd::fitTouchTargets(int outputWidth) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  auto* ui = world_ ? world_->system<eng::UiSystem>() : nullptr;
  if (!ui || ww <= 0) return;
  ui->setMinimumHit(kTouchTarget * static_cast<float>(outputWidth) / static_cast<float>(ww));
}

void FrontEnd::screenTo(int width, int height) {
  // The counterpart of syncScreenSize(): it sets the size only in a replay, where the window's
  // size is ignored.
  if (replaying_) screen_->setSize(width, height);
}

// The game pauses as an app sent to the background: nothing ticks and sound holds; the
// analytics service hears of both moves (it reports an activation when the game comes back).
void FrontEnd::setPaused(bool paused) {
  if (paused == paused_ || !world_) return;
  paused_ = paused;
  pausedShown_ = false;
  restUntil_ = {};
  if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, paused ? 1 : 0);
  if (paused) {
    pausedAt_ = SteadyClock::now();
    recorder_.pause();
    tellPause(true);
  } else {
    const auto away = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - pausedAt_).count();
    recorder_.resume(away);
    clock_.advanceMicros(away);
    tellPause(false);
  }
  if (!paused) {  // the first frame back is one frame long, not the whole pause
    lastPresent_ = SteadyClock::now();
    lastTick_ = lastPresent_ - std::chrono::microseconds(16'667);
  }
  eng::log::info(paused ? "frontend: paused (in the background)" : "frontend: resumed");
}

// Window points (what mice and touches report; fewer than pixels on a high-density display)
// to the game's screen, drawn in its fitArea of the window's pixels, and back.
FrontEnd::Mapping FrontEnd::mapping() const {
  Mapping m;
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) ow = ww, oh = wh;
  m.screen = screen_->size();
  m.area = fitArea(ow, oh, m.screen);
  m.pixelsPerPoint = {static_cast<float>(ow) / std::max(ww, 1), static_cast<float>(oh) / std::max(wh, 1)};
  return m;
}

eng::Vec2 FrontEnd::toScreenPoint(float windowX, float windowY) const {
  const Mapping m = mapping();
  const float px = windowX * m.pixelsPerPoint.x - m.area.x, py = windowY * m.pixelsPerPoint.y - m.area.y;
  return {px * m.screen.x / std::max(m.area.w, 1), m.screen.y - py * m.screen.y / std::max(m.area.h, 1)};
}

eng::Vec2 FrontEnd::toWindowPoint(eng::Vec2 p) const {
  const Mapping m = mapping();
  const float px = p.x * m.area.w / std::max(m.screen.x, 1.0f) + m.area.x;
  const float py = (m.screen.y - p.y) * m.area.h / std::max(m.screen.y, 1.0f) + m.area.y;
  return {px / m.pixelsPerPoint.x, py / m.pixelsPerPoint.y};
}

eng::Vec2 FrontEnd::touchToScreenPoint(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return toScreenPoint(x * ww, y * wh);
}

// Maps SDL's arbitrary finger ids to small numbers that stay the same while the finger is down. A
// known finger keeps its slot even with create set; -1 means it is unknown or the slots are full.
int FrontEnd::touchSlot(SDL_FingerID id, bool create) {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touchUsed_[i] && touches_[i] == id) return static_cast<int>(i);
  if (!create) return -1;
  for (size_t i = 0; i < touches_.size(); ++i)
    if (!touchUsed_[i]) {
      touchUsed_[i] = true;
      touches_[i] = id;
      return static_cast<int>(i);
    }
  return -1;  // more fingers than a hand has
}

// The mouse is one finger while its left button is down; real touches are fingers of their own
// (the mouse events SDL makes up from touches are skipped). Moves are dropped while paused.
void FrontEnd::handlePointer(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      // With focus back at 1000 ms, a press at 1150 is swallowed and one at 1200 goes through. The
      // flag makes the matching release vanish too, so the game never sees half a click.
      if (paused_ || (focusBackAt_ != 0 && e.button.timestamp - focusBackAt_ < kFocusClickMs)) {
        swallowMouse_ = true;
        return;
      }
      mouseDown_ = true;
      mouseAt_ = toScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      feed(kMouseFinger, PointerKind::Down, mouseAt_);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_ || paused_) return;
      mouseAt_ = toScreenPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      feed(kMouseFinger, PointerKind::Move, mouseAt_);
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (swallowMouse_) {
        swallowMouse_ = false;
        return;
      }
      // A release whose press never reached the game is dropped.
      if (!mouseDown_) return;
      mouseDown_ = false;
      mouseAt_ = toScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      feed(kMouseFinger, PointerKind::Up, mouseAt_);
      return;
    default: break;
  }
  const SDL_TouchFingerEvent& t = e.tfinger;
  // Only a finger going down may claim a slot; moves and releases of a finger that got none are
  // ignored.
  int slot = touchSlot(t.fingerId, e.type == SDL_FINGERDOWN);
  if (slot < 0) return;
  eng::Vec2 p = touchToScreenPoint(t.x, t.y);
  if (e.type == SDL_FINGERDOWN) feed(kTouchFingerBase + slot, PointerKind::Down, p);
  else if (e.type == SDL_FINGERMOTION && !paused_) feed(kTouchFingerBase + slot, PointerKind::Move, p);
  else if (e.type == SDL_FINGERUP) {
    // Sent even while paused, so the game isn't left with a finger held down. The slot is freed
    // afterwards for the next touch.
    feed(kTouchFingerBase + slot, PointerKind::Up, p);
    touchUsed_[static_cast<size_t>(slot)] = false;
  }
}

// ---------------------------------------------------------------- script hands

eng::Vec2 FrontEnd::screenSize() const { return screen_->size(); }

void FrontEnd::pointer(PointerKind kind, eng::Vec2 p) { feed(kScriptFinger, kind, p); }

// The one way into the game's finger input, whoever the hand belongs to. A route around it would
// be missing from recordings, and the replay would drift from the run.
void FrontEnd::feed(int id, PointerKind kind, eng::Vec2 p) {
  recorder_.finger(id, kind, p);
  switch (kind) {
    case PointerKind::Down: input_->pointerDown(id, p); break;
    case PointerKind::Move: input_->pointerMove(id, p); break;
    case PointerKind::Up: input_->pointerUp(id, p); break;
  }
}

// The script's wheel comes as the mouse's does, through SDL's events.
void FrontEnd::wheel(eng::Vec2 p, float notches) {
  const eng::Vec2 at = toWindowPoint(p);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(window_);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.preciseY = notches;
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.mouseX = static_cast<Sint32>(std::lround(at.x));
  e.wheel.mouseY = static_cast<Sint32>(std::lround(at.y));
  SDL_PushEvent(&e);
}

void FrontEnd::scroll(eng::Vec2 p, float screenPoints) {
  recorder_.scroll(p, screenPoints);
  if (auto* ui = world_->system<eng::UiSystem>()) ui->wheel(p, screenPoints);
}

// Takes the first button that can be clicked now and matches by object name or caption. The point
// has y upwards; shownAt() turns it over.
std::optional<eng::Vec2> FrontEnd::buttonCentre(std::string_view name) const {
  for (eng::Button* b : world_->FindObjectsOfType<eng::Button>()) {
    const eng::GameObject& o = b->gameObject();
    if (!b->canClick() || (o.name() != name && !eng::hasCaption(o, name))) continue;
    return eng::uiToScreen(o).apply(eng::uiRect(o).center());
  }
  return std::nullopt;
}

// Buttons come first, so a name shared by a button and a plain object finds the button. Otherwise
// the first shown match in root order is used.
std::optional<eng::Vec2> FrontEnd::shownAt(std::string_view name) const {
  if (!world_) return std::nullopt;
  std::optional<eng::Vec2> at = buttonCentre(name);
  if (!at) {
    for (const auto& root : world_->roots()) {
      const eng::GameObject* o = eng::findShown(*root, name);
      if (!o) continue;
      at = eng::uiToScreen(*o).apply(eng::uiRect(*o).center());
      break;
    }
  }
  if (!at) return std::nullopt;
  // Turned to count down from the top: y 1200 on a screen 1600 high becomes 400.
  return eng::Vec2{at->x, screen_->size().y - at->y};
}

std::string FrontEnd::shownButtons() const {
  std::string out;
  if (!world_) return out;
  const eng::Vec2 s = screen_->size();
  for (const eng::Button* b : world_->FindObjectsOfType<eng::Button>()) {
    if (!b->takesTouches()) continue;
    const eng::GameObject& o = b->gameObject();
    const eng::Rect r = eng::uiRect(o);
    const eng::Affine2 m = eng::uiToScreen(o);
    eng::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (eng::Vec2 c : {r.min, r.min + eng::Vec2{r.size.x, 0}, r.min + eng::Vec2{0, r.size.y}, r.min + r.size}) {
      const eng::Vec2 p = m.apply(c);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (hi.x <= 0 || hi.y <= 0 || lo.x >= s.x || lo.y >= s.y || hi.x - lo.x < 1 || hi.y - lo.y < 1) continue;
    char line[160];
    std::snprintf(line, sizeof line, "%s %.1f %.1f %.1f %.1f\n", o.name().c_str(), (lo.x + hi.x) / 2, s.y - (lo.y + hi.y) / 2,
                  hi.x - lo.x, hi.y - lo.y);
    out += line;
  }
  return out;
}

std::string FrontEnd::buttonAt(eng::Vec2 pixel) const {
  const auto* ui = world_ ? world_->system<eng::UiSystem>() : nullptr;
  if (!ui) return {};
  const eng::UiHit hit = ui->raycast({pixel.x, screen_->size().y - pixel.y});
  return hit.button ? hit.button->gameObject().name() : std::string();
}

// Empty when there is no world, no such object shown, or no text in it; callers can't tell these
// apart.
std::string FrontEnd::captionOf(std::string_view name) const {
  if (!world_) return {};
  for (const auto& root : world_->roots())
    if (const eng::GameObject* o = eng::findShown(*root, name)) {
      const eng::Text* t = eng::firstText(*o);
      return t ? std::string(t->text()) : std::string();
    }
  return {};
}

std::span<const eng::Vec3> FrontEnd::lastThrow() const {
  return magazine_ ? magazine_->thrownPath() : std::span<const eng::Vec3>{};
}

const eng::i18n::Translations* FrontEnd::translations() const {
  return world_ ? world_->system<eng::i18n::Translations>() : nullptr;
}

double FrontEnd::gameTime() const { return world_ ? world_->time().time : 0.0; }

// Projects a point on the z = 0 plane through the main camera and counts y from the top, as
// shownAt() does. No value without a world or a camera.
std::optional<eng::Vec2> FrontEnd::worldAt(eng::Vec2 world) const {
  const eng::Camera* cam = world_ ? eng::Camera::main(*world_) : nullptr;
  if (!cam) return std::nullopt;
  const eng::Vec2 s = screen_->size();
  const eng::Vec2 p = cam->worldToScreenPoint({world.x, world.y, 0}, s);
  return eng::Vec2{p.x, s.y - p.y};
}

void FrontEnd::resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  syncScreenSize();  // the size event may come later; the game sees the new size from this frame
}

bool FrontEnd::key(std::string_view name) {
  SDL_Keymod mod = KMOD_NONE;
  if (name.size() > 6 && SDL_strncasecmp(name.data(), "shift+", 6) == 0) {
    mod = KMOD_LSHIFT;
    name.remove_prefix(6);
  } else if (name.size() > 5 && SDL_strncasecmp(name.data(), "ctrl+", 5) == 0) {
    mod = KMOD_LCTRL;
    name.remove_prefix(5);
  }
  const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
  if (code == SDLK_UNKNOWN) return false;
  SDL_Event e{};
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  e.key.keysym.mod = static_cast<Uint16>(mod);
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    if (SDL_PushEvent(&e) < 0) return false;
  }
  return true;
}

// The script's gamepad: SDL's virtual joystick, laid out as a game controller, so its buttons
// and stick reach the game through the same events as a real one's.
bool FrontEnd::pad(std::string_view what) {
  if (what == "connect") {
    // Connecting twice is harmless: the pad already open is kept.
    if (scriptPad_) return true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Lumenshot script pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    scriptPad_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!scriptPad_) eng::log::error("frontend: no virtual gamepad: ", SDL_GetError());
    return scriptPad_ != nullptr;
  }
  if (!scriptPad_) return false;
  if (what == "disconnect") {
    // Despite its name this is the instance id, read while the joystick is still open. Detaching
    // needs the device index, which can shift as devices come and go, so the loop looks it up
    // again by that id.
    const int index = SDL_JoystickInstanceID(scriptPad_);
    SDL_JoystickClose(scriptPad_);
    scriptPad_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == index) SDL_JoystickDetachVirtual(i);
    return true;
  }
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(what).c_str());
  if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
  SDL_JoystickSetVirtualButton(scriptPad_, b, SDL_PRESSED);
  // frame() releases the button at the start of the next frame.
  scriptPadRelease_ = b;
  return true;
}

void FrontEnd::padStick(eng::Vec2 tilt) {
  if (!scriptPad_) return;
  // Tilts beyond 1 are clamped before scaling, as they would overflow 16 bits: 0.5 gives 16383 and
  // 2 gives 32767.
  auto value = [](float t) { return static_cast<Sint16>(std::clamp(t, -1.0f, 1.0f) * 32767.0f); };
  SDL_JoystickSetVirtualAxis(scriptPad_, SDL_CONTROLLER_AXIS_LEFTX, value(tilt.x));
  SDL_JoystickSetVirtualAxis(scriptPad_, SDL_CONTROLLER_AXIS_LEFTY, value(tilt.y));
}

bool FrontEnd::shown(std::string_view objectName) const {
  const eng::GameObject* o = world_->Find(std::string(objectName));
  // Active in the hierarchy means that its parents are active too. The world must already be
  // built.
  return o && o->activeInHierarchy();
}

}  // namespace frontend
