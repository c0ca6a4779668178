// App: Lumenshot in an SDL2 window. Owns what a phone would give the game (the preference
// store in the data folder, the clock, haptics, the link opener, sound output) and the World
// with the start-up and game scenes, and runs the frame loop:
//   events -> script -> world tick -> draw list (+ overlay) -> SDL renderer -> screenshot ->
//   present -> pacing (vsync, or the world's target frame rate).
// Losing focus pauses the game as a phone pauses an app in the background: no ticks, sound
// held, the analytics service told; focus back resumes it with a one-frame step.
#pragma once
#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/FrameStats.h"
#include "app/desktop/InputScript.h"
#include "app/desktop/Options.h"
#include "app/desktop/Overlay.h"
#include "app/desktop/SdlRenderer.h"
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
class Mixer;
class Screen;
class FingerInput;
}  // namespace eng
class BallSpawner;
namespace scene {
class DesktopPublisher;
}

namespace desktop {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a script step failed or a file could not be written
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;

// With no display to reach, SDL falls back on video drivers that show nothing (offscreen,
// dummy); only a driver the user named on purpose (SDL_VIDEODRIVER) counts then. Call after
// the video system started.
bool onRealDisplay();

// The haptic pulse as a debug line (LoggedHaptics) and the moment to show its cue.
class CueHaptics final : public eng::Haptics {
 public:
  void pulse(eng::HapticType type) override;
  eng::LoggedHaptics logged;
  int pulses = 0;            // seen by the front-end, which stamps the cue's start
  eng::HapticType last = eng::HapticType::Selection;
};

class App final : private ScriptHands {
 public:
  explicit App(Options options);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and plays until it is closed, the frames are done or the script quits.
  int run();

 private:
  using SteadyClock = std::chrono::steady_clock;

  bool openWindow();
  void openAudio();
  bool buildWorld();
  void closeAudio();

  void pollEvents();
  void handleWindowEvent(const SDL_WindowEvent& e);
  void handlePointer(const SDL_Event& e);
  void setPaused(bool paused);
  void syncScreenSize();
  eng::Vec2 toScreenPoint(float windowX, float windowY) const;
  eng::Vec2 touchToScreenPoint(float x, float y) const;
  int touchSlot(SDL_FingerID id, bool create);

  void frame();
  void drawPaused();
  void addOverlay();
  bool capture(const std::string& file);
  void pace(SteadyClock::time_point frameStart);
  bool inFlight() const;

  // ScriptHands
  eng::Vec2 screenSize() const override;
  void pointer(PointerKind kind, eng::Vec2 screenPoint) override;
  std::optional<eng::Vec2> buttonCentre(std::string_view name) const override;
  bool shown(std::string_view objectName) const override;
  void background(int frames) override { pendingBackground_ = frames; }
  void resize(int width, int height) override;
  void requestScreenshot(const std::string& file) override { pendingShots_.push_back(file); }
  void requestQuit() override { quit_ = true; }

  Options options_;
  bool automated_;
  int exitCode_ = kExitOk;

  // What the phone gives the game; all outlive the World.
  eng::SystemClock clock_;
  std::unique_ptr<eng::Random> random_;
  CueHaptics haptics_;
  std::unique_ptr<eng::SystemLinkOpener> links_;
  std::unique_ptr<eng::PrefStore> prefs_;
  std::unique_ptr<scene::DesktopPublisher> publisher_;  // the daily access report's services
  std::unique_ptr<eng::World> world_;
  eng::Screen* screen_ = nullptr;
  eng::FingerInput* input_ = nullptr;
  BallSpawner* magazine_ = nullptr;  // of the game scene, once built

  // Window, renderer and sound.
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<SdlRenderer> renderer_;
  SDL_AudioDeviceID audioDevice_ = 0;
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
  FrameStats stats_;
  SteadyClock::time_point lastTick_{}, lastPresent_{};
};

}  // namespace desktop
