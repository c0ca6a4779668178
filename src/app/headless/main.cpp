// Headless front-end: runs the game with no window for a given time, deterministically.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/World.h"

namespace {

void usage() {
  std::fprintf(stderr, "usage: lumenshot-headless [--seconds N] [--data-dir DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3.0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--data-dir" && i + 1 < argc) {
      ++i;  // no stored state yet
    } else {
      usage();
      return 2;
    }
  }
  eng::World world;
  world.RegisterScene("Empty", [](eng::World&) {});
  world.LoadSceneNow("Empty");
  eng::FrameDriver driver(world);
  driver.stepSeconds(seconds);
  std::printf("lumenshot-headless: ran %lld frames (%.1f s of game time) of an empty scene; "
              "the game scene arrives with the board and screens.\n",
              static_cast<long long>(world.time().frameCount), world.time().time);
  return 0;
}
