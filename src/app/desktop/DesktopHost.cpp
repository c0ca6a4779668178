#include "app/desktop/DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "lib/DailyStage.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataDir.h"
#include "platform/engine/Log.h"
#include "platform/render/Picture.h"
#include "scene/AccessReport.h"
#include "scene/MenuKit.h"

namespace desktop {

namespace {

constexpr float kFitShare = 0.92f;  // of the display's usable area
// The smallest window whose buttons a mouse still hits and whose texts still read.
constexpr int kMinWidth = 270, kMinHeight = 480;

// The game's ball, gold, as the window's icon.
void setWindowIcon(SDL_Window* window) {
  eng::PicturePtr ball = eng::pictures::circle(64);
  std::vector<uint8_t> px = ball->rgbaPixels();
  const eng::Color gold = scene::kit::kGold;
  for (size_t i = 0; i < px.size(); i += 4) {
    // The alpha byte at i + 3 is left alone, so the circle keeps its shape.
    px[i] = static_cast<uint8_t>(gold.r * 255), px[i + 1] = static_cast<uint8_t>(gold.g * 255);
    px[i + 2] = static_cast<uint8_t>(gold.b * 255);
  }
  // The surface borrows px without copying it, so px has to outlive the surface.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), ball->width(), ball->height(), 32,
                                                         ball->width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

bool onRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as unset.
  if (asked && *asked) return true;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Defined here because the header only declares scene::DesktopPublisher, and unique_ptr needs the
// full type to delete it.
DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() = default;

SDL_Window* DesktopHost::openWindow(const frontend::Options& options, int& exitCode) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !onRealDisplay()) {
    const char* shown = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "lumenshot: the display %s does not answer, so the game window cannot open.\n"
                 "Without a window, a stage still plays on the board: lumenshot-stage play FILE --aim X,Y.\n",
                 shown ? shown : "");
    exitCode = kExitNoDisplay;
    return nullptr;
  }
  int w = options.windowWidth, h = options.windowHeight;
  if (w <= 0 || h <= 0) {
    // Portrait at the reference shape, as large as the display comfortably allows.
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    h = static_cast<int>(usable.h * kFitShare);
    w = h * 1242 / 2208;
    if (w > usable.w * kFitShare) {
      w = static_cast<int>(usable.w * kFitShare);
      h = w * 2208 / 1242;
    }
    w = std::max(w, kMinWidth), h = std::max(h, kMinHeight);
  }
  SDL_Window* window = SDL_CreateWindow("Lumenshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "lumenshot: cannot open a window (%s)\n", SDL_GetError());
    exitCode = kExitNoDisplay;
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinWidth, kMinHeight);
  setWindowIcon(window);
  return window;
}

std::filesystem::path DesktopHost::dataDir(const frontend::Options& options) {
  std::filesystem::path dir = eng::resolveDataDir(options.dataDir);
  if (!dir.empty()) {
    std::string why;  // private from the start: it holds the device id and the progress
    if (!eng::fs::makeDirs(dir, 0700, why)) eng::log::error("desktop: cannot create the data folder: ", why);
    else eng::makeDataDirPrivate(dir);  // made by an older build that left it open
  }
  return dir;
}

// Scripted runs open no links, so they replay without side effects.
eng::LinkOpener* DesktopHost::linkOpener(const frontend::Options& options) {
  if (options.automated()) return nullptr;
  if (!links_) links_ = std::make_unique<eng::SystemLinkOpener>();
  return links_.get();
}

void DesktopHost::placePublisher(eng::World& world, eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events,
                                 const std::filesystem::path& dataDir) {
  publisher_ = std::make_unique<scene::DesktopPublisher>(prefs, clock, events, dataDir);
  publisher_->place(world);
}

// The last fraction of a millisecond is waited out by yielding, as sleeps overshoot a little.
void DesktopHost::pace(TimePoint frameStart, int fps) {
  if (fps <= 0) return;
  // At 60 fps the deadline is 16,666,666 ns after frameStart; a frame that is already late passes
  // both waits at once.
  const auto deadline = frameStart + std::chrono::nanoseconds(1'000'000'000LL / fps);
  std::this_thread::sleep_until(deadline - std::chrono::microseconds(300));
  while (std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

// Paused, nothing changes until an event (focus, a restored window, a click) says so.
void DesktopHost::idle() { SDL_WaitEvent(nullptr); }

void DesktopHost::rest(TimePoint until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  if (left.count() > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()));
}

void DesktopHost::shutdown() { publisher_.reset(); }


DailyJobFactory DesktopHost::dailyMaker() { return stagetool::makeDailyJobOnThread; }

// The desktop's share: the clipboard, for pasting into a message.
void DesktopHost::share(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) eng::log::error("share: the clipboard took nothing: ", SDL_GetError());
  else eng::log::info("share: copied the daily result to the clipboard");
}

}  // namespace desktop
