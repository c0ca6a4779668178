// A world for the menu and clear screens: screen, tweens, UI touches, one canvas, a sound
// service with short named clips, and haptics that remember when each pulse came. Renders the
// canvas headless into PNG files for a look.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "feedback/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Haptics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progress/UserData.h"

namespace menus_test {

// Pulses with the game time they came at.
class TimedHaptics : public eng::Haptics {
 public:
  // Keeps only a reference, so the world must outlive this object; each pulse reads the world's
  // clock at the moment it arrives.
  explicit TimedHaptics(const eng::World& world) : world_(world) {}
  void pulse(eng::HapticType type) override { pulses.push_back({type, world_.time().time}); }
  std::vector<std::pair<eng::HapticType, double>> pulses;

 private:
  const eng::World& world_;
};

// The name is what sounding() later reports. The samples are a constant quiet level, as many as
// half the clip's sample rate: at 44100 that is 22050.
inline eng::AudioClipPtr namedClip(const char* name) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(0.5 * clip->sampleRate), 0.05f);
  return clip;
}

// Sets up process-wide state (the UserData switches and SoundManager::instance) as well as its own
// world, so tests should not keep two of these alive side by side.
struct MenusScene {
  explicit MenusScene(int width = 1242, int height = 2208) {
    // Saved before the lines below overwrite the switches, so that the destructor can hand the
    // next test the values it found.
    savedSound_ = UserData::isOnSound;
    savedHaptic_ = UserData::isOnHaptic;
    savedCursor_ = UserData::cursorStage;
    UserData::isOnSound = true;
    UserData::isOnHaptic = true;
    SoundManager::instance = nullptr;
    screen = &world.AddSystem(std::make_unique<eng::Screen>(width, height));
    tweens = &world.AddSystem(std::make_unique<eng::Tweens>(world));
    ui = &eng::UiSystem::install(world);
    world.AddSystem(std::make_unique<eng::Audio>(eng::AudioFormat{44100, 1}));
    world.Batch([&] {
      eng::GameObject& cam = world.CreateObject("Main Camera");
      cam.setTag("MainCamera");
      cam.AddComponent<eng::Camera>().setBackgroundColor(eng::Color::bytes(55, 48, 137));
      canvas = &world.CreateObject("Canvas");
      canvas->AddComponent<eng::Canvas>();
      eng::GameObject& s = world.CreateObject("SoundManager");
      s.AddComponent<eng::AudioSource>();
      sound = &s.AddComponent<SoundManager>();
    });
    sound->soundBtn = namedClip("button");
    sound->clear = namedClip("clear");
    sound->clearBG = namedClip("clearBG");
    // The haptics member is declared further down but is already built here, since member
    // initialisers run before the constructor's body. Tests read the recorded pulses from it.
    sound->haptics = &buttonHaptics;
  }
  // The stage cursor is restored too, although the constructor leaves it alone, because a test may
  // move it. The instance is cleared so that no pointer into this world survives it.
  ~MenusScene() {
    UserData::isOnSound = savedSound_;
    UserData::isOnHaptic = savedHaptic_;
    UserData::cursorStage = savedCursor_;
    SoundManager::instance = nullptr;
  }

  void run(double seconds) { driver.stepSeconds(seconds); }
  double now() const { return world.time().time; }

  std::vector<std::string> sounding() {
    std::vector<std::string> names;
    for (const auto& clip : world.system<eng::Audio>()->mixer().playing()) names.push_back(clip->name);
    return names;
  }

  // A finger down and up on the middle of the object, through the UI's touch handling.
  void tap(const eng::GameObject& o, int id = 1) {
    // Brings the layout up to date first, so the point matches changes made since the last frame.
    // No frame passes between down and up, so the caller has to run some to see anything animate.
    ui->syncLayout();
    eng::Vec2 p = centreOf(o);
    ui->pointerDown(id, p);
    ui->pointerUp(id, p);
  }
  eng::Vec2 centreOf(const eng::GameObject& o) const {
    eng::Rect r = eng::uiRect(o);
    return eng::uiToScreen(o).apply(r.center());
  }

  // Draws the scene and writes it under the screenshot folder; returns the path.
  std::string shoot(const std::string& name) {
    // Shared by every scene in the process, so the fonts are set up once rather than for each
    // picture.
    static eng::FontSet fonts;
    eng::DrawSettings settings;
    settings.screen = screen->size();
    settings.fonts = &fonts;
    eng::DrawList list;
    eng::buildDrawList(world, settings, list);
    eng::RgbaImage image;
    image.resize(screen->width(), screen->height());
    eng::SoftwareRenderer().render(list, image);
    std::filesystem::path dir = std::getenv("LUMEN_SHOTS") ? std::getenv("LUMEN_SHOTS") : "screenshots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    // A failed write marks the test as failed but lets it go on, and the path is returned either
    // way.
    EXPECT_TRUE(eng::writePng(image, path)) << path;
    return path;
  }

  // Finger in screen points, through the UI's touch handling, in frames of the driver.
  void drag(eng::Vec2 from, eng::Vec2 to, int frames, int id = 2) {
    ui->syncLayout();
    ui->pointerDown(id, from);
    for (int i = 1; i <= frames; ++i) {
      // With 4 frames the finger goes to 0.25, 0.5, 0.75 and then 1 of the way, so it reaches the
      // end before it lifts. The cast keeps the division from being done in whole numbers.
      ui->pointerMove(id, eng::lerp(from, to, static_cast<float>(i) / frames));
      driver.step();
    }
    ui->pointerUp(id, to);
  }

  // Declared before the haptics and the driver, which are built from it, and therefore destroyed
  // after them.
  eng::World world;
  eng::Screen* screen = nullptr;
  eng::Tweens* tweens = nullptr;
  eng::UiSystem* ui = nullptr;
  eng::GameObject* canvas = nullptr;
  SoundManager* sound = nullptr;
  TimedHaptics buttonHaptics{world};
  // Frames of 0.02 s, so run(0.1) is about five of them.
  eng::FrameDriver driver{world, 0.02f};

 private:
  bool savedSound_ = false, savedHaptic_ = false;
  int savedCursor_ = 0;
};

// Gives each TEST_F a fresh scene; a plain TEST can create a MenusScene by itself instead.
class MenusWorld : public ::testing::Test, public MenusScene {
 protected:
  explicit MenusWorld(int width = 1242, int height = 2208) : MenusScene(width, height) {}
};

}  // namespace menus_test
