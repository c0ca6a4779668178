// Headless front-end: runs the real game (logo, then the game scene) with no window for a
// given time, deterministically, and can write what the screen shows at the end as a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/headless/GameHarness.h"
#include "platform/device/DataDir.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: lumenshot-headless [--seconds N] [--data-dir DIR] [--screenshot FILE.png] [--size WxH]\n"
               "  --seconds N      game time to run, from the logo on (default 3.5: the home screen)\n"
               "  --data-dir DIR   where the progress is kept (default: the user's data folder)\n"
               "  --screenshot F   write the last frame as a PNG\n"
               "  --size WxH       screen size in pixels (default 1242x2208)\n"
               "  --lang CODE      the language to speak (default: the stored choice, else English)\n");
}

// Both numbers must be read and lie in 1..8192. The outputs may be overwritten even when the
// result is false, so use them only after true.
bool parseSize(const char* s, int& w, int& h) {
  return std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3.5;
  std::string dataDir, screenshot;
  headless::GameHarnessOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--seconds" && hasValue) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--lang" && hasValue) {
      options.language = argv[++i];
    } else if (arg == "--data-dir" && hasValue) {
      dataDir = argv[++i];
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else if (arg == "--size" && hasValue && parseSize(argv[i + 1], options.width, options.height)) {
      ++i;
    } else {
      usage();
      return 2;
    }
  }
  options.dataDir = eng::resolveDataDir(dataDir);  // empty: progress kept in memory only
  eng::makeDataDirPrivate(options.dataDir);
  headless::GameHarness game(options);
  game.stepSeconds(seconds);
  std::printf("lumenshot-headless: %lld frames, %.2f s of game time, scene \"%s\"\n",
              static_cast<long long>(game.world().time().frameCount), game.world().time().time,
              game.world().activeScene().c_str());
  if (!screenshot.empty()) {
    if (!game.screenshot(screenshot)) return 1;
    std::printf("lumenshot-headless: wrote %s (%d x %d)\n", screenshot.c_str(), options.width, options.height);
  }
  // The store has logged why; the caller must not take the run's progress as kept.
  if (!game.prefs().flush() && game.prefs().losing()) return 1;
  return 0;
}
