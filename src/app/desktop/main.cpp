// lumenshot: the game in a desktop window (SDL2). See Flags.cpp for the flags and
// frontend/InputScript.h for the script format. Without a display it says so and names what
// still plays without one instead of failing with a video-system error.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/DesktopHost.h"
#include "app/desktop/EditorApp.h"
#include "app/desktop/Flags.h"
#include "app/frontend/FrontEnd.h"
#include "lumen/Version.h"
#include "platform/i18n/Language.h"

namespace {

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// A window needs an X or Wayland display, unless SDL was pointed at another video driver.
bool displayNamed() { return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER"); }

void noDisplayMessage() {
  std::fprintf(stderr,
               "lumenshot: there is no display here to open the game window on (neither DISPLAY nor\n"
               "WAYLAND_DISPLAY is set). Without a window, a stage still plays on the board:\n"
               "  lumenshot-stage play stage000.json --aim 0,3   throws at the first stage, prints the result\n"
               "or the game runs in its window on a virtual display (xvfb-run, in the package xvfb):\n"
               "  xvfb-run -a lumenshot --screenshot shot.png --frames 300\n");
}

// Only the display the environment names is tried, so a dead one fails plainly instead of
// falling through to other systems' messages or to drivers that show nothing.
void pickVideoDriver() {
  if (set("SDL_VIDEODRIVER")) return;
  if (set("DISPLAY") && !set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (set("WAYLAND_DISPLAY") && !set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
}

// Whether SDL's video system starts on a real display here; prints nothing.
bool videoStarts() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  bool real = desktop::onRealDisplay();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

}  // namespace

int main(int argc, char** argv) {
  // The stage editor takes its own flags (EditorApp.h).
  if (argc > 1 && std::string(argv[1]) == "--editor") {
    std::vector<std::string> editorArgs(argv + 2, argv + argc);
    const bool help = std::find(editorArgs.begin(), editorArgs.end(), "--help") != editorArgs.end();
    if (!help && !displayNamed()) {
      noDisplayMessage();
      return desktop::kExitNoDisplay;
    }
    return desktop::runEditor(editorArgs);
  }
  desktop::Options options;
  std::string error;
  if (!desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "lumenshot: %s\n%s", error.c_str(), desktop::usageText());
    return desktop::kExitUsage;
  }
  options.locales = eng::i18n::systemLocales([](const char* name) -> const char* { return std::getenv(name); });
  if (options.version) {
    std::printf("lumenshot %s\n", lumen::kVersion);
    return desktop::kExitOk;
  }
  if (options.help) {
    std::printf("%s", desktop::usageText());
    return desktop::kExitOk;
  }
  pickVideoDriver();
  if (options.probeDisplay) {
    bool ok = displayNamed() && videoStarts();
    SDL_Quit();
    return ok ? desktop::kExitOk : desktop::kExitNoDisplay;
  }
  if (!displayNamed()) {
    noDisplayMessage();
    return desktop::kExitNoDisplay;
  }
  desktop::DesktopHost host;
  frontend::FrontEnd game(std::move(options), host);
  return game.run();
}
