// lumenshot-art: the pictures an installed game carries beside its program, made at build time
// by the game itself: the launcher icon at any size, and screenshots of the real game scene for
// the software centre's page.
//   lumenshot-art icon SIZE OUT.png
//   lumenshot-art maskable-icon SIZE OUT.png   (full-bleed, the art inside the middle 80 % circle)
//   lumenshot-art screenshots DIR [WxH]     home.png, aiming.png, stage-select.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/headless/GameHarness.h"
#include "platform/render/SoftwareRenderer.h"
#include "scene/MenuArt.h"

namespace {

constexpr int kExitUsage = 2;

int usage() {
  std::fprintf(stderr,
               "usage: lumenshot-art icon SIZE OUT.png\n"
               "       lumenshot-art maskable-icon SIZE OUT.png\n"
               "       lumenshot-art screenshots DIR [WxH]\n");
  return kExitUsage;
}

int writeIcon(int size, const std::string& out, bool maskable) {
  if (size < 16 || size > 2048) return usage();
  eng::PicturePtr pic = scene::art::appIcon(size, maskable);
  eng::RgbaImage image;
  image.resize(size, size);
  image.pixels = pic->rgbaPixels();
  return eng::writePng(image, out) ? 0 : 1;
}

bool shot(headless::GameHarness& game, const std::filesystem::path& file) {
  if (game.screenshot(file)) return true;
  std::fprintf(stderr, "lumenshot-art: could not write %s\n", file.string().c_str());
  return false;
}

// The three screens a newcomer meets: home, the stage select, a first stage being aimed.
int writeScreenshots(const std::filesystem::path& dir, int width, int height) {
  headless::GameHarnessOptions o;
  o.width = width;
  o.height = height;
  headless::GameHarness game(o);
  game.skipSplash();
  game.stepSeconds(0.5);
  if (!shot(game, dir / "home.png")) return 1;
  if (!game.press("BtnStageSelect")) return 1;
  game.stepSeconds(0.5);
  if (!shot(game, dir / "stage-select.png")) return 1;
  if (!game.press("BtnBack") || (game.stepSeconds(0.5), !game.press("BtnPlay"))) return 1;
  game.stepSeconds(0.9);
  if (game.press("BtnCloseTutorial")) game.stepSeconds(0.4);  // a first start's how-to panel
  eng::Vec2 aim = game.slotBall() + eng::Vec2{2.2f, 5.0f};
  game.fingerDown(game.slotBall());
  game.step(2);
  game.fingerMove(aim);
  game.step(3);
  return shot(game, dir / "aiming.png") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "icon") return writeIcon(std::atoi(argv[2]), argv[3], false);
  if (argc == 4 && std::string(argv[1]) == "maskable-icon") return writeIcon(std::atoi(argv[2]), argv[3], true);
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "screenshots") {
    int w = 720, h = 1280;
    if (argc == 4 && (std::sscanf(argv[3], "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 4096 || h > 4096))
      return usage();
    return writeScreenshots(argv[2], w, h);
  }
  return usage();
}
