// FrontEnd: Lumenshot through SDL2, shared by the desktop window and the browser page. Owns
// what a phone would give the game (the preference store in the data folder, the clock,
// haptics, sound output) and the World with the start-up and game scenes, and runs one pass of
// the frame loop at a time:
//   events -> script -> world tick -> draw list (+ overlay) -> SDL renderer -> screenshot ->
//   present -> the host's pacing.
// Going to the background (focus lost, a hidden page) pauses the game as a phone pauses an app:
// no ticks, sound held, the analytics service told; coming back resumes it with a one-frame step.
// What differs between the places it runs (window, links, data folder, pacing) is the Host's.
#pragma once
#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stage/DailyJob.h"

#include "app/frontend/FrameStats.h"
#include "app/frontend/InputScript.h"
#include "app/frontend/Options.h"
#include "app/frontend/Overlay.h"
#include "app/frontend/PadControl.h"
#include "app/frontend/RunRecorder.h"
#include "app/frontend/SdlRenderer.h"
#include "platform/device/Clock.h"
#include "platform/device/Haptics.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/PrefStore.h"
#include "platform/device/Random.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"

namespace eng {
class AppEvents;
class Audio;
class Mixer;
class Screen;
class FingerInput;
}  // namespace eng
class BallSpawner;
class SharedStage;
namespace scene {
struct GameSceneOptions;
}

namespace frontend {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a script step failed or a file could not be written
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;

// The haptic pulse as a debug line (LoggedHaptics), the moment to show its cue, and the
// device's own pulse where the host has one.
class CueHaptics final : public eng::Haptics {
 public:
  void pulse(eng::HapticType type) override;
  eng::LoggedHaptics logged;
  eng::Haptics* device = nullptr;
  int pulses = 0;            // seen by the front-end, which stamps the cue's start
  eng::HapticType last = eng::HapticType::Selection;
};

// What one place the game runs in provides. Everything it hands out outlives the FrontEnd.
class Host {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~Host() = default;

  // Starts SDL's video and event systems and opens the game's window; nullptr (reason printed)
  // when none opens, with the exit code to end with.
  virtual SDL_Window* openWindow(const Options& options, int& exitCode) = 0;
  // The folder for progress and logs, created; empty when there is none (memory only).
  virtual std::filesystem::path dataDir(const Options& options) = 0;
  // Where this copy's settings.ini is (the promoted games among them).
  virtual std::filesystem::path settingsDir(const std::filesystem::path& dataDir) { return dataDir; }
  // Opens store links; nullptr opens none.
  virtual eng::LinkOpener* linkOpener(const Options& options) = 0;
  // A device pulse besides the logged one and the glow cue; nullptr where there is none.
  virtual eng::Haptics* deviceHaptics() { return nullptr; }
  // Places the publisher's daily report in the world; it lives as long as the World.
  virtual void placePublisher(eng::World& world, eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events,
                              const std::filesystem::path& dataDir) = 0;
  // No touch screen here: the how-to names the mouse and the keys too. Asked once the window is open.
  virtual bool keysAndMouseOnly() const { return false; }
  // Whether each run is written to the data folder's replays/ (a bug report's attachment).
  virtual bool recordsRuns() const { return true; }
  // The background rule's triggers: a window losing focus (the desktop's), a page or window
  // being hidden (the browser's, where a blur is only a click into the address bar; and a
  // minimised window's, which holds even without the focus rule).
  virtual bool pausesOnFocusLoss() const { return true; }
  virtual bool pausesWhenHidden() const { return false; }
  // Waits out the rest of a frame that began at frameStart, for fps frames a second.
  virtual void pace(TimePoint frameStart, int fps) { (void)frameStart, (void)fps; }
  // Between loop passes while paused, once the pause screen is drawn: nothing more is drawn
  // until an event, so the host may sleep until one comes.
  virtual void idle() {}
  // Between loop passes while the screen rests (nothing on it is on its way anywhere): waits
  // until `until` or the next input, whichever comes first. A host whose loop is called back
  // returns at once and calls the next pass no sooner.
  virtual void rest(TimePoint until) { (void)until; }
  // Whether the window still holds the last frame drawn once it is shown (a page's canvas
  // that keeps its drawing buffer), so a frame may draw only what changed. Asked once the
  // renderer is made.
  virtual bool keepsFrame() const { return false; }
  // After a pass in which the preference store or the events log may have been written.
  virtual void afterFrame() {}
  // The sound device is opened at the player's first touch (FrontEnd::openSound) rather than
  // before the first frame: a page's audio costs it a long task, and plays nothing before a
  // touch anyway.
  virtual bool opensSoundLater() const { return false; }
  // Once the World is gone: lets go of what the World's components pointed into.
  virtual void shutdown() {}
  // Makes the daily stage; none where the generator is not built in (no daily entry).
  virtual DailyJobFactory dailyMaker() { return {}; }
  // Hands a daily result's share text to the place's clipboard or share sheet.
  virtual void share(const std::string& text) { (void)text; }
};

class FrontEnd final : private ScriptHands {
 public:
  FrontEnd(Options options, Host& host);
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Opens the window and plays until it is closed, the frames are done or the script quits.
  int run();
  // The same in steps, for a host whose loop calls in: start() once (false: finish() at once),
  // then step() for each pass until it returns false, then finish() for the exit code.
  bool start();
  // start() in two halves, the window and then the game, for a page that gives the browser a
  // turn between them (two shorter tasks, not one long one).
  bool startWindow();
  bool startGame();
  bool step();
  int finish();

  // What a link opens, once home is up (a page's fragment changed while it runs).
  void launch(const LaunchRequest& request);
  // Text pasted while home shows: a stage code (or a link holding one) plays that stage.
  void paste(std::string_view text);

  // The background rule: a hidden page or a window without focus.
  void setPaused(bool paused);
  // Opens the sound device a host left for later (none before the game is built, or twice).
  void openSound();
  // A link's daily stage (`#daily=YYYY-MM-DD`, `--daily`): opens that date's, or today's for a
  // bad or future date. False while the game scene is not up or has no daily entry.
  bool openDaily(std::string_view date);
  bool paused() const { return paused_; }
  const FrameStats& frameStats() const { return stats_; }
  void restartFrameStats() { stats_ = FrameStats(!options_.frameStats.empty()); }
  // For a page's tests: the centre of the shown button named so (or captioned so), else of the
  // first shown UI object of that name, in drawn pixels from the top-left corner.
  std::optional<eng::Vec2> shownAt(std::string_view name) const;
  // Every button that takes touches and is drawn on screen, one "name x y width height" line
  // each (its drawn box, top-left origin, in drawn pixels).
  std::string shownButtons() const;
  // The name of the button a touch at that drawn pixel goes to, "" for none.
  std::string buttonAt(eng::Vec2 pixel) const;
  // A world point as the main camera draws it, in the same pixels.
  std::optional<eng::Vec2> worldAt(eng::Vec2 world) const;
  // The text shown by the first shown object of that name (or its first text below it).
  std::string captionOf(std::string_view name) const;
  // The world points of the last throw's path, empty before the first.
  std::span<const eng::Vec3> lastThrow() const;
  // Frames drawn, and game seconds played (still while paused).
  int frames() const { return frames_; }
  // Of those, the ones drawn again: an unchanged screen is left as it is.
  int drawnFrames() const { return drawn_; }
  // The fingerprint of the draw list the window shows.
  uint64_t shownPrint() const { return shownPrint_; }
  double gameTime() const;
  // The language the game speaks now, for words the page shows outside the game; null before start.
  const eng::i18n::Translations* translations() const;
  // Writes what the next frame shows to file (and file.software.png with compareSoftware).
  void screenshotNextFrame(const std::string& file) { pendingShots_.push_back(file); }

 private:
  using SteadyClock = std::chrono::steady_clock;

  bool openWindow();
  void openAudio();
  void openSoundDevice(eng::Audio& audio);
  bool buildWorld();
  void closeAudio();

  void pollEvents();
  void pasteOnHome();
  void handleWindowEvent(const SDL_WindowEvent& e);
  void handlePointer(const SDL_Event& e);
  void syncScreenSize();
  struct Mapping {
    eng::Vec2 screen;
    SDL_Rect area;
    eng::Vec2 pixelsPerPoint;
  };
  Mapping mapping() const;
  void fitTouchTargets(int outputWidth);
  eng::Vec2 toScreenPoint(float windowX, float windowY) const;
  eng::Vec2 toWindowPoint(eng::Vec2 screenPoint) const;
  eng::Vec2 touchToScreenPoint(float x, float y) const;
  int touchSlot(SDL_FingerID id, bool create);

  void frame();
  void drawPaused();
  void addOverlay();
  void drawUnsavedNotice();
  bool capture(const std::string& file);
  void pace(SteadyClock::time_point frameStart);
  bool inFlight() const;
  // Whether the next pass waits: a resting screen is stepped ten times a second, input at once.
  bool resting();
  // Something on screen is on its way somewhere (a finger, a flight, a tween that will end,
  // particles, a gliding list); endless loops and clips are only the screen's ambience.
  bool lively() const;
  bool pacesDown() const;

  // ScriptHands
  eng::Vec2 screenSize() const override;
  void pointer(PointerKind kind, eng::Vec2 screenPoint) override;
  std::optional<eng::Vec2> buttonCentre(std::string_view name) const override;
  bool shown(std::string_view objectName) const override;
  void background(int frames) override { pendingBackground_ = frames; }
  void resize(int width, int height) override;
  void requestScreenshot(const std::string& file) override { pendingShots_.push_back(file); }
  void requestQuit() override { quit_ = true; }
  void finger(int id, PointerKind kind, eng::Vec2 screenPoint) override { feed(id, kind, screenPoint); }
  void screenTo(int width, int height) override;
  void pauseRun() override { tellPause(true); }
  void resumeRun(int64_t micros) override;
  void frameDelta(float seconds) override { scriptDelta_ = seconds; }

  // Every pointer event reaches the game here, and the recording.
  void feed(int id, PointerKind kind, eng::Vec2 screenPoint);
  // What the game hears of a trip to the background.
  void tellPause(bool paused);
  // A replay's start: its header checked against this build, its data folder made ready.
  bool prepareReplay(const std::vector<ScriptStep>& steps);
  std::string catalogueDigest(const scene::GameSceneOptions& so) const;
  bool key(std::string_view name) override;
  bool pad(std::string_view what) override;
  void padStick(eng::Vec2 tilt) override;
  void wheel(eng::Vec2 screenPoint, float notches) override;
  // Every wheel's scroll reaches the game here, and the recording.
  void scroll(eng::Vec2 screenPoint, float screenPoints) override;

  Options options_;
  Host& host_;
  bool automated_;
  int exitCode_ = kExitOk;

  // What the phone gives the game; all outlive the World.
  eng::FakeClock clock_;  // the wall clock at the start, moved on by each frame's delta and each pause
  RunStart replayStart_;  // from a replay's header
  std::unique_ptr<eng::Random> random_;
  CueHaptics haptics_;
  std::unique_ptr<eng::PrefStore> prefs_;
  std::unique_ptr<eng::World> world_;
  eng::Screen* screen_ = nullptr;
  eng::FingerInput* input_ = nullptr;
  BallSpawner* magazine_ = nullptr;  // of the game scene, once built
  SharedStage* shared_ = nullptr;    // of the game scene, once built

  // Window, renderer and sound.
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  bool vsync_ = false;
  bool keepsFrame_ = false;  // the host's keepsFrame()
  ShownFrame shown_;         // what the window shows, where it keeps it
  std::unique_ptr<SdlRenderer> renderer_;
  SDL_AudioDeviceID audioDevice_ = 0;
  eng::Audio* soundWaiting_ = nullptr;  // opensSoundLater(): the mixer whose device openSound() opens
  struct AudioLink {
    std::atomic<eng::Mixer*> mixer{nullptr};
    int channels = 2;
  } audioLink_;
  static void audioCallback(void* user, Uint8* stream, int len);

  // Drawing.
  eng::FontSet fonts_;
  eng::PictureLibrary pictures_;
  eng::DrawList list_;
  Overlay overlay_{fonts_};
  char readout_[3][96] = {};

  // Keys and gamepads; a script's gamepad is SDL's virtual joystick.
  PadControl pad_;
  SDL_Joystick* scriptPad_ = nullptr;
  int scriptPadRelease_ = -1;  // the button a script pressed last frame

  // Recording and replaying.
  RunRecorder recorder_;
  bool replaying_ = false;
  std::filesystem::path tempReplayDir_;  // made for this replay, removed at exit
  std::optional<float> scriptDelta_;
  float lastDelta_ = 0;
  SteadyClock::time_point pausedAt_{};

  // Loop state.
  std::optional<ScriptRunner> script_;
  std::vector<std::string> pendingShots_;
  bool quit_ = false;
  bool paused_ = false;
  int pendingBackground_ = 0;  // a script's stay in the background, from the end of this frame
  int backgroundFrames_ = 0;   // frames of it still to go
  bool showStats_ = false;
  bool mouseDown_ = false;
  bool swallowMouse_ = false;  // the click that brought focus back is not a touch
  uint32_t focusBackAt_ = 0;   // SDL ticks; 0 before any pause
  eng::Vec2 mouseAt_{0, 0};
  std::array<SDL_FingerID, 10> touches_{};
  std::array<bool, 10> touchUsed_{};
  int seenPulses_ = 0;
  double cueStart_ = -1;
  eng::HapticType cueType_ = eng::HapticType::Selection;
  int frames_ = 0;
  int drawn_ = 0;             // frames actually drawn and presented
  uint64_t shownPrint_ = 0;   // the draw list the window shows
  bool redraw_ = true;        // the window lost what it showed
  bool pausedShown_ = false;  // the pause screen is up and unchanged
  bool inputSeen_ = false;    // an event arrived in this pass
  SteadyClock::time_point lastLively_{}, restUntil_{}, lastDrawn_{};
  FrameStats stats_;
  SteadyClock::time_point lastTick_{}, lastPresent_{};
};

}  // namespace frontend
