// What a player sees on the three screen shapes the game is fitted to (9:16 phone, tall phone,
// 3:4 tablet), driven through the real scene: the tutorial captions' plates, the stage title
// between the in-game buttons, the board's background, the wipe into play and the fail
// screen's caption. Screenshots of each go under screenshots/<shape>/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/headless/GameHarness.h"
#include "core/VaskUtil.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "scene/BoardGeometry.h"
#include "scene/CaptionPlacer.h"
#include "scene/GameScene.h"
#include "scene/TutorialLayout.h"
#include "screens/UIFlowManager.h"

namespace {

struct Shape {
  const char* name;
  int w, h;
};
const Shape kShapes[] = {{"1242x2208", 1242, 2208}, {"1080x2340", 1080, 2340}, {"1536x2048", 1536, 2048}};

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class Fitted : public ::testing::TestWithParam<Shape> {
 protected:
  // The shipped stages, the first 30 cleared, the how-to panel read.
  void SetUp() override {
    headless::GameHarnessOptions o;
    o.width = GetParam().w;
    o.height = GetParam().h;
    o.startup = false;
    game = std::make_unique<headless::GameHarness>(o);
    constexpr int kOpen = 30;
    for (int i = 0; i < kOpen; ++i)
      game->prefs().setString("USERSTARDATA" + std::to_string(i), VaskUtil::SerializeObjToString(starMatchStageStruct{i, 3}));
    game->prefs().setInt("USERSTARDATACOUNT", kOpen);
    game->prefs().setInt("CURSOR", kOpen);
    game->prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
    game->skipSplash();
  }
  scene::GameScene& g() { return game->game(); }
  // Into a stage the way a player gets there: the stage select's button of the stage before
  // it, skip, and the clear screen's CONTINUE. From the menu, home or stage select panel.
  void playStage(int oneBased) {
    if (!g().menu.stageSelect.trans->gameObject().activeInHierarchy()) {
      ASSERT_TRUE(game->press("BtnStageSelect"));
      game->stepSeconds(0.3);
    }
    eng::Button* stage = game->button("Stage" + std::to_string(oneBased - 1));
    ASSERT_NE(stage, nullptr);
    // Scrolled, slowly so it does not fly on, until the button sits mid-screen.
    const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
    for (int i = 0; i < 12; ++i) {
      float y = game->screenCentreOf(stage->gameObject()).y;
      if (y > 0.25f * h && y < 0.65f * h) break;
      float by = y < 0.25f * h ? 0.2f * h : -0.2f * h;
      game->swipe({0.5f * w, 0.4f * h}, {0.5f * w, 0.4f * h + by}, 60);
      game->stepSeconds(1.0);
    }
    ASSERT_TRUE(game->press(stage));
    game->stepSeconds(0.4);
    ASSERT_TRUE(game->press("BtnSkip"));
    game->stepSeconds(1.5);
    ASSERT_TRUE(game->press(g().clear.btnNext));
    game->stepSeconds(0.4);
    ASSERT_EQ(g().inGame.upperUI_Text->text(), "STAGE " + std::to_string(oneBased));
  }
  void shoot(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path("screenshots") / GetParam().name;
    ASSERT_TRUE(game->screenshot(dir / (name + ".png")));
  }

  std::unique_ptr<headless::GameHarness> game;
};

// Every caption's plate fits its words and, over the whole of its bob, stays inside the walls
// and off every piece of its stage.
TEST_P(Fitted, CaptionPlatesFitTheirWordsAndKeepOffThePieces) {
  const scene::TutorialObjects& t = g().inGame.tutorials;
  struct Case {
    int stage;
    eng::GameObject* caption;
    const char* words;
  };
  eng::FontSet fonts;
  for (const Case& c : {Case{3, t.tutorialText_Bounce, scene::kCaptionBounce},
                        Case{9, t.tutorialText_ChangeColor, scene::kCaptionChangeColor},
                        Case{17, t.tutorialText_Unlock, scene::kCaptionUnlock},
                        Case{25, t.tutorialText_Laser, scene::kCaptionLaser}}) {
    SCOPED_TRACE(c.stage);
    playStage(c.stage);
    ASSERT_TRUE(c.caption->activeInHierarchy());
    const eng::GameObject& plate = *c.caption->GetComponentInChildren<eng::Text>()->gameObject().parent();
    ASSERT_EQ(plate.name(), "Plate");

    // Sized to the words: the widest line inside, with a margin of tens of pixels, not hundreds.
    const std::string words = c.words;
    const std::string first = words.substr(0, words.find('\n')), second = words.substr(words.find('\n') + 1);
    float widest = std::max(fonts.measure(first, 40, eng::FontStyle::Bold), fonts.measure(second, 40, eng::FontStyle::Bold));
    float plateWidth = eng::uiRect(plate).size.x;
    EXPECT_GT(plateWidth, widest + 20);
    EXPECT_LT(plateWidth, widest + 100);

    std::vector<eng::Rect> pieces;
    for (eng::SpriteRenderer* s : g().board.stageRoot->GetComponentsInChildren<eng::SpriteRenderer>()) {
      eng::Rect r;
      if (scene::CaptionPlacer::drawnRect(s->gameObject(), r)) pieces.push_back(r);
    }
    ASSERT_FALSE(pieces.empty());
    const eng::Rect walls{{board::kWallLeftX, board::kFloorY},
                          {board::kWallRightX - board::kWallLeftX, board::kWallTopY - board::kFloorY}};
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 130; ++frame) {  // a whole bob and a bit
      game->step(1);
      eng::Rect local = eng::uiRect(plate);
      eng::Affine2 toBoard = eng::uiToAncestor(plate, t.boardSpace);
      eng::Rect r{toBoard.apply(local.min), toBoard.apply(local.max()) - toBoard.apply(local.min)};
      lowest = std::min(lowest, r.min.y);
      highest = std::max(highest, r.min.y);
      ASSERT_GE(r.min.x, walls.min.x) << frame;
      ASSERT_LE(r.max().x, walls.max().x) << frame;
      ASSERT_LE(r.max().y, walls.max().y) << frame;
      for (const eng::Rect& p : pieces) ASSERT_FALSE(overlaps(r, p)) << frame;
    }
    EXPECT_GT(highest - lowest, 0.1f);  // it did bob
    shoot("caption-stage" + std::to_string(c.stage));
    ASSERT_TRUE(game->press("BtnHomeInGame"));
    game->stepSeconds(0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Fitted, ::testing::ValuesIn(kShapes),
                         [](const auto& p) { return std::string(p.param.name).replace(4, 1, "_"); });

}  // namespace
