// GameHarness: the real game, headless: a World with both scenes registered, the platform
// services a front-end would own (a preference store in a data folder or in memory, a fake
// clock, recorded haptics, a seeded random generator), a fixed 60 Hz frame driver, and the
// player's hands: taps on buttons found by name or caption, and a finger on the board. The
// end-to-end tests, the headless front-end and the screenshot tool share it.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Clock.h"
#include "platform/device/Haptics.h"
#include "platform/device/PrefStore.h"
#include "platform/device/Random.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "scene/GameScene.h"

namespace eng {
struct RgbaImage;
class Button;
class FontSet;
class PictureLibrary;
class Text;
}  // namespace eng

namespace headless {

struct GameHarnessOptions {
  int width = 1242;
  int height = 2208;
  std::filesystem::path dataDir;    // empty: preferences in memory only
  std::vector<std::string> stages;  // stage documents in play order; empty: the shipped ones
  uint64_t seed = 7;                // the chapter draws
  bool startup = true;              // open on the logo; false: straight into the game scene
  bool colourGlyphs = false;        // glyphs on for the run (--colour-glyphs)
  bool keysAndMouse = false;        // a desktop without a touch screen
  std::vector<scene::PromotionSetting> promotions;  // the promoted games; none: no promotion tile
  DailyJobFactory dailyMaker;       // none: no daily entry on home
  std::function<void(const std::string&)> share;
  LaunchRequest launch;             // what a link or a flag opens once home is up
  std::string language;             // for the run (--lang); empty: the stored choice, else English
  std::vector<std::string> locales; // what the system would say
};

class GameHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr const char* kPrefsFile = "prefs.dat";

  explicit GameHarness(GameHarnessOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  eng::World& world() { return *world_; }
  // The game scene's references; throws std::logic_error until the game scene is up.
  scene::GameScene& game();
  bool gameShown() const { return built_; }
  eng::PrefStore& prefs() { return *prefs_; }
  eng::RecordingHaptics& haptics() { return haptics_; }
  eng::FakeClock& clock() { return clock_; }

  // ---- time ----
  void step(int frames = 1);
  void stepSeconds(double seconds);
  // Steps until pred holds; false if it still fails after maxSeconds.
  bool stepUntil(const std::function<bool()>& pred, double maxSeconds = 10);
  // Runs until the game scene replaced the logo.
  void skipSplash();

  // ---- screens ----
  // The active button whose object name, or whose caption (a text on it or under it), is
  // label; nullptr if none is shown.
  eng::Button* button(std::string_view label) const;
  // A player's tap at the button's centre through the finger input, then two frames so the
  // click has landed. False when no such button is shown.
  bool press(std::string_view label);
  // The same for a button in hand (names repeat across screens).
  bool press(const eng::Button* b);
  void tap(eng::Vec2 screenPoint);
  // The surface resized, as a window is: the game fits itself to the new size.
  void resize(int width, int height);
  // A finger drawn across the screen over `frames` frames (a scroll), then lifted.
  void swipe(eng::Vec2 fromScreen, eng::Vec2 toScreen, int frames = 12);
  // Screen point at the centre of a UI object.
  eng::Vec2 screenCentreOf(const eng::GameObject& object) const;
  // The text of the active object of that name (its own Text or the first below it); "" if
  // none.
  std::string textOf(std::string_view objectName) const;
  static std::string textOf(const eng::GameObject& object);
  // Active in the hierarchy, by object name.
  bool shown(std::string_view objectName) const;

  // ---- the board (world units) ----
  void fingerDown(eng::Vec2 world);
  void fingerMove(eng::Vec2 world);
  void fingerUp(eng::Vec2 world);
  // Touches near the waiting ball, drags to aim, holds a frame and lifts; then waits for the
  // flight to end. Returns the path thrown (empty: nothing was thrown).
  std::vector<eng::Vec3> throwAt(eng::Vec2 aim);
  // Where the ball in the launch slot waits; (0, 0) without one.
  eng::Vec2 slotBall() const;

  // ---- pictures ----
  bool screenshot(const std::filesystem::path& png);
  // What the screen shows now, drawn by the software renderer.
  bool screenshotImage(eng::RgbaImage& image);

 private:
  eng::Vec2 worldToScreen(eng::Vec2 world) const;
  static constexpr int kFingerId = 3;
  static constexpr int kTapId = 4;

  GameHarnessOptions options_;
  eng::FakeClock clock_;
  eng::RecordingHaptics haptics_;
  eng::Random random_;
  std::unique_ptr<eng::PrefStore> prefs_;
  std::unique_ptr<eng::World> world_;
  scene::GameScene game_;
  bool built_ = false;
  std::unique_ptr<eng::FontSet> fonts_;
  std::unique_ptr<eng::PictureLibrary> pictures_;
};

}  // namespace headless
