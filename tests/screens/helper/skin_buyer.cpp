// Crash-test buyer: the real game scene, headless, buying skins by tapping their cards and BUY,
// until the test kills it. A round starts from a grant of every skin's price in coins and only
// the plain ball owned, written as one commit; each purchase is reported on stdout once the
// frame that made it has ended (and so committed). Usage: skin_buyer <data folder>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless/GameHarness.h"
#include "progress/UserData.h"
#include "scene/Skins.h"

namespace {

void report(const std::string& line) {
  std::string out = line + "\n";
  if (::write(1, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::vector<scene::Skin> skins = scene::buildSkins();
  const int count = static_cast<int>(skins.size());
  int32_t grant = 0;
  for (const scene::Skin& s : skins) grant += s.price;

  for (;;) {
    headless::GameHarnessOptions o;
    o.dataDir = argv[1];
    o.startup = false;
    headless::GameHarness game(o);
    game.step(2);
    UserData& user = *game.game().services.userData;
    int owned = 0;
    for (int skin = 0; skin < count; ++skin) owned += user.OwnsSkin(skin);
    if (owned == count || !game.prefs().hasKey("COIN")) {
      game.prefs().setInt("COIN", grant);
      game.prefs().setInt("SKINOWNED", 1);
      game.prefs().setInt("SKININUSE", 0);
      if (!game.prefs().flush()) return 4;
      report("round");
      continue;  // the next run of the game reads it back
    }
    if (!game.press("BtnSkin")) return 5;
    game.stepSeconds(0.3);
    report("ready");
    for (int skin = 1; skin < count; ++skin) {
      if (user.OwnsSkin(skin)) continue;
      if (!game.press("Skin" + std::to_string(skin)) || !game.press("BtnBuy")) return 6;
      if (!user.OwnsSkin(skin)) return 7;
      report("bought " + std::to_string(skin));
    }
  }
}
