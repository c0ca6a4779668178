// A stage from a code, played as a player would: it opens after the logo with its caption,
// clears under its stored solution through the fingers, keeps its best grade per code and pays
// no coins, fails and retries like any stage, and every way out leads home. A bad code shows its
// message on home and leaves the store byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/headless/GameHarness.h"
#include "lib/SolutionFile.h"
#include "platform/device/PrefStore.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "pieces/StageSetter.h"
#include "platform/ui/RectTransform.h"
#include "screens/ClearUI.h"
#include "screens/FailUI.h"
#include "screens/HintArrow.h"
#include "screens/FlowStages.h"
#include "stage/SharedStage.h"
#include "stage/ShippedStages.h"
#include "stage/StageCode.h"
#include "stage/StageFile.h"

namespace {

constexpr size_t kStage = 20;

bool active(const eng::GameObject* o) { return o && o->activeInHierarchy(); }
bool active(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

StageInfo shipped(size_t i) {
  StageInfo s;
  StageFile::Read(ShippedStages()[i].text, s);
  return s;
}

std::vector<eng::Vec2> storedAims(size_t i) {
  std::ifstream in(LUMEN_SOLUTIONS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<eng::Vec2> aims;
  const auto solutions = stagetool::readSolutions(text.str());
  for (const auto& t : solutions.at(i).throws) aims.push_back(t.aim);
  return aims;
}

std::string bestKey(const StageInfo& s) { return std::string(SharedStage::kBestKeyPrefix) + StageCode::Digest(s); }

class SharedPlay : public ::testing::Test {
 protected:
  void open(const std::string& launchCode, std::filesystem::path dataDir = {}) {
    headless::GameHarnessOptions o;
    o.width = 1080;
    o.height = 2340;
    o.launch.stageCode = launchCode;
    o.dataDir = std::move(dataDir);
    game = std::make_unique<headless::GameHarness>(o);
    game->skipSplash();
  }
  scene::GameScene& g() { return game->game(); }
  bool atHome() { return active(g().mainCanvas) && active(&g().menu.home.trans->gameObject()) && !active(g().inGame.playCanvas); }
  bool inShared() {
    return active(g().inGame.playCanvas) && g().shared->playing() && g().inGame.upperUI_Text->text() == "SHARED STAGE";
  }
  void playAims(const std::vector<eng::Vec2>& aims) {
    for (eng::Vec2 aim : aims) {
      if (active(g().clear.root) || active(g().inGame.failUI)) break;
      game->stepSeconds(0.6);  // the next ball glides into the slot
      EXPECT_FALSE(game->throwAt(aim).empty()) << "a throw at " << aim.x << "," << aim.y;
    }
    game->stepSeconds(1.5);
  }
  std::unique_ptr<headless::GameHarness> game;
};

TEST_F(SharedPlay, ALaunchCodeOpensAfterTheLogoClearsKeepsItsBestAndPaysNoCoins) {
  const StageInfo stage = shipped(kStage);
  open(StageCode::Encode(stage));
  ASSERT_TRUE(game->stepUntil([&] { return inShared(); }, 3)) << "the shared stage opens by itself";
  EXPECT_FALSE(active(g().inGame.tutorialPannel));

  // The hint button shows the code's own hint arrow.
  ASSERT_TRUE(game->press("BtnHint"));
  const auto& last = g().board.stageRoot->children().back();
  EXPECT_TRUE(last->GetComponent<HintArrow>() && last->activeSelf());

  playAims(storedAims(kStage));
  ASSERT_TRUE(active(g().clear.root));
  EXPECT_EQ(g().clear.clearUI->gradeText->text(), "EXCELLENT !");
  EXPECT_EQ(game->prefs().getInt(bestKey(stage), -1), 3);
  EXPECT_EQ(game->prefs().getInt("COIN", 0), 0) << "a code is no coin farm";
  EXPECT_FALSE(game->prefs().hasKey("USERSTARDATACOUNT")) << "the catalogue's records are untouched";

  // On from the clear screen leads home.
  ASSERT_TRUE(game->press(g().clear.btnNext));
  ASSERT_TRUE(game->stepUntil([&] { return atHome(); }, 3));
  EXPECT_FALSE(g().shared->playing());
  // A catalogue stage after it is the catalogue's again.
  ASSERT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.5);
  EXPECT_EQ(g().inGame.upperUI_Text->text(), "STAGE 1");
}

TEST_F(SharedPlay, AFailRetriesTheSameStageAndASkipGoesHomeKeepingNothing) {
  StageInfo stage;
  StageFile::Read(flow_test::missedShot(9), stage);
  open("");
  ASSERT_TRUE(g().shared->Open("https://example.org/#stage=" + StageCode::Encode(stage)));
  ASSERT_TRUE(game->stepUntil([&] { return inShared(); }, 3));
  playAims(std::vector<eng::Vec2>(8, flow_test::kStraightUp));
  ASSERT_TRUE(active(g().inGame.failUI));
  ASSERT_TRUE(game->press("RETRY"));
  game->stepSeconds(0.5);
  EXPECT_TRUE(inShared()) << "retry rebuilds the shared stage";
  EXPECT_EQ(g().board.stageSetter->lightList.size(), 1u);

  ASSERT_TRUE(game->press("BtnSkip"));
  ASSERT_TRUE(game->stepUntil([&] { return atHome(); }, 3));
  EXPECT_FALSE(game->prefs().hasKey(bestKey(stage))) << "a skip is no result";
  EXPECT_FALSE(active(g().clear.root));
}

// The same start with and without bad codes (at launch and pasted on home) stores the same bytes.
TEST_F(SharedPlay, BadCodesShowTheirMessageOnHomeAndStoreNothing) {
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("lumen_shared_" + std::to_string(getpid()));
  std::filesystem::remove_all(base);
  const std::string good = StageCode::Encode(shipped(3));
  std::string changed = good;
  changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';

  auto run = [&](const std::filesystem::path& dir, const std::string& launch, bool paste) {
    open(launch, dir);
    game->stepSeconds(1.0);
    if (paste) {
      EXPECT_FALSE(g().shared->Open(good.substr(0, good.size() - 3)));
      EXPECT_FALSE(g().shared->Open(StageCode::Seal(StageCode::kVersion + 1, {1})));
      EXPECT_EQ(game->textOf("SharedStageNote"), "This stage code needs a newer version of the game.");
    }
    game->stepSeconds(1.0);
    EXPECT_TRUE(atHome());
    game.reset();
    std::ifstream in(dir / headless::GameHarness::kPrefsFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::string plain = run(base / "plain", "", false);
  open(changed, base / "bad");
  game->stepSeconds(1.0);
  EXPECT_TRUE(atHome());
  EXPECT_EQ(game->textOf("SharedStageNote"), "This stage code is damaged. Copy it again.");
  game.reset();
  std::filesystem::remove_all(base / "bad");
  EXPECT_EQ(run(base / "bad", changed, true), plain);
  std::filesystem::remove_all(base);
}

}  // namespace
