// Small stage documents for the flow's end-to-end tests, written with the game's own writer,
// and a game harness fixture that starts on the home screen.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless/GameHarness.h"
#include "core/StageInfo.h"
#include "screens/UIFlowManager.h"
#include "stage/StageFile.h"

namespace flow_test {

// The launcher stands at (0, -7.5); its ball waits at (0.26, -6.95).
constexpr eng::Vec2 kStraightUp{0.26f, 2.0f};
constexpr eng::Vec2 kBulbAbove{0.26f, 3.0f};

// One red ball, one red bulb straight above the ball: a throw straight up clears. Ids 0 to 7
// get no extra balls (a clear leaves none), ids from 8 on three.
inline std::string oneShot(int stageID, eng::Vec2 bulb = kBulbAbove) {
  StageInfo info;
  info.stageID = stageID;
  info.spawnPos = {0, -7.5f, 0};
  info.ballTypeList = {ColorType::red};
  info.ballCount = 1;
  info.objStructList.push_back({objType::star, {bulb.x, bulb.y, 0}, {0, 0, 0}, {1, 1, 1}});
  info.starColorList.push_back(ColorType::red);
  info.hintDirList.push_back({0.3f, 1, 0});
  return StageFile::Write(info);
}

// The bulb in the top-left corner: a throw straight up misses it.
inline std::string missedShot(int stageID) { return oneShot(stageID, {-5.0f, 8.0f}); }

class GameFlow : public ::testing::Test {
 protected:
  void start(std::vector<std::string> stages, headless::GameHarnessOptions o = {}) {
    o.stages = std::move(stages);
    o.startup = false;
    game = std::make_unique<headless::GameHarness>(o);
    if (tutorialSeen) game->prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
    game->skipSplash();
  }
  scene::GameScene& g() { return game->game(); }
  void press(const std::string& label) { ASSERT_TRUE(game->press(label)) << label; }
  void press(const eng::Button* b) { ASSERT_TRUE(game->press(b)); }
  void seconds(double s) { game->stepSeconds(s); }

  std::unique_ptr<headless::GameHarness> game;
  // A player who has closed the how-to panel once; the tests of the panel itself start new.
  bool tutorialSeen = true;
};

}  // namespace flow_test
