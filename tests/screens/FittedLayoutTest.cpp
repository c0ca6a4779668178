// What a player sees on the three screen shapes the game is fitted to (9:16 phone, tall phone,
// 3:4 tablet), driven through the real scene: the tutorial captions' plates, the stage title
// between the in-game buttons, the board's background, the wipe into play and the fail
// screen's caption. Screenshots of each go under screenshots/<shape>/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ColourContrast.h"
#include "FlowStages.h"
#include "app/headless/GameHarness.h"
#include "core/VaskUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "scene/BoardGeometry.h"
#include "scene/CaptionPlacer.h"
#include "scene/GameScene.h"
#include "scene/InGameLayout.h"
#include "scene/TutorialLayout.h"
#include "screens/BackGroundSetter.h"
#include "screens/BtnStageSellect.h"
#include "screens/FailUI.h"
#include "screens/UIFlowManager.h"

namespace {

struct Shape {
  const char* name;
  int w, h;
};
// 9:16, a tall phone, the narrowest shape the window shows unbarred (9:20), a tablet, a square.
const Shape kShapes[] = {{"1242x2208", 1242, 2208}, {"1080x2340", 1080, 2340}, {"1080x2400", 1080, 2400},
                         {"1536x2048", 1536, 2048}, {"1600x1600", 1600, 1600}};

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class Fitted : public ::testing::TestWithParam<Shape> {
 protected:
  // The shipped stages, the first 30 cleared, the how-to panel read.
  void SetUp() override {
    begin();
    constexpr int kOpen = 30;
    for (int i = 0; i < kOpen; ++i)
      game->prefs().setString("USERSTARDATA" + std::to_string(i), VaskUtil::SerializeObjToString(starMatchStageStruct{i, 3}));
    game->prefs().setInt("USERSTARDATACOUNT", kOpen);
    game->prefs().setInt("CURSOR", kOpen);
    game->skipSplash();
  }
  // A game on this shape, before its splash is skipped: the given stages (none: the shipped
  // ones), by a player who has read the how-to panel unless told otherwise.
  void begin(std::vector<std::string> stages = {}, bool tutorialSeen = true) {
    headless::GameHarnessOptions o;
    o.width = GetParam().w;
    o.height = GetParam().h;
    o.startup = false;
    o.stages = std::move(stages);
    game = std::make_unique<headless::GameHarness>(o);
    if (tutorialSeen) game->prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
  }
  float width() const { return static_cast<float>(GetParam().w); }
  float height() const { return static_cast<float>(GetParam().h); }
  // Scrolls the stage list with slow drags (so it does not fly on) until the object's centre
  // lies between the two shares of the screen's height, counted from the bottom.
  void scrollInto(const eng::GameObject& o, float lo, float hi) {
    for (int i = 0; i < 20; ++i) {
      float y = game->screenCentreOf(o).y;
      if (y > lo * height() && y < hi * height()) return;
      float by = (y <= lo * height() ? 0.15f : -0.15f) * height();
      game->swipe({0.5f * width(), 0.45f * height()}, {0.5f * width(), 0.45f * height() + by}, 60);
      game->stepSeconds(1.0);
    }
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
    scrollInto(stage->gameObject(), 0.25f, 0.65f);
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

// Where the draw list puts an object's quads, in raster pixels: {min x, max x}.
struct Span {
  float lo = 1e9f, hi = -1e9f;
};
Span drawnSpan(const eng::DrawList& list, const eng::GameObject& o, eng::DrawKind kind) {
  Span s;
  for (const eng::DrawCommand& c : list.commands) {
    if (c.object != &o || c.kind != kind) continue;
    for (float u : {0.0f, 1.0f})
      for (float v : {0.0f, 1.0f}) {
        float x = c.quad.corner(u, v).x;
        s.lo = std::min(s.lo, x);
        s.hi = std::max(s.hi, x);
      }
  }
  return s;
}

// The stage title sits between the home button and the hint button on every shape, at its
// full size where there is room. Digits are all one width, so STAGE 27 is as wide as any.
TEST_P(Fitted, TheStageTitleFitsBetweenTheInGameButtons) {
  playStage(27);
  game->step(2);
  eng::FontSet fonts;
  eng::DrawSettings ds;
  ds.screen = {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  ds.fonts = &fonts;
  eng::DrawList list;
  eng::buildDrawList(game->world(), ds, list);
  const eng::Text& title = *g().inGame.upperUI_Text;
  Span text = drawnSpan(list, title.gameObject(), eng::DrawKind::Glyph);
  Span home = drawnSpan(list, g().inGame.btnHome->gameObject(), eng::DrawKind::Image);
  Span hint = drawnSpan(list, g().inGame.btnHint->gameObject(), eng::DrawKind::Image);
  ASSERT_LT(text.lo, text.hi);
  EXPECT_GT(text.lo, home.hi + 8);
  EXPECT_LT(text.hi, hint.lo - 8);
  // Canvas units to pixels: the canvas is the screen's height of 2208 units.
  const float full = fonts.measure(title.text(), 78, eng::FontStyle::Bold) * ds.screen.y / 2208;
  if (GetParam().w * 16 >= GetParam().h * 9) {  // taller than 9:16 it may shrink to fit
    EXPECT_NEAR(text.hi - text.lo, full, 0.06f * full);
  }
  // Smaller only as far as it must be: at 9:20 the hint button's fingertip room leaves about two thirds.
  EXPECT_GT(text.hi - text.lo, 0.65f * full);
  shoot("title-stage27");
}

// The board's background covers the whole view: no edge of its picture shows on any shape.
TEST_P(Fitted, TheBackgroundCoversTheView) {
  playStage(2);
  game->step(2);
  const eng::Camera& cam = *g().board.camera;
  const float h = 2 * cam.orthographicSize(), w = h * static_cast<float>(GetParam().w) / static_cast<float>(GetParam().h);
  const eng::Vec3 c = cam.transform().position();
  eng::Rect bg;
  ASSERT_TRUE(scene::CaptionPlacer::drawnRect(g().backGroundSetter->gameObject(), bg));
  EXPECT_LE(bg.min.x, c.x - w / 2);
  EXPECT_GE(bg.max().x, c.x + w / 2);
  EXPECT_LE(bg.min.y, c.y - h / 2);
  EXPECT_GE(bg.max().y, c.y + h / 2);
  shoot("background-stage2");
}

// The farthest screen corner from a point, and the radius a drawn disc reaches (the disc
// picture's circle fills its square but for a pixel's rim).
float farthestCorner(eng::Vec2 p, eng::Vec2 screen) {
  float d = 0;
  for (eng::Vec2 c : {eng::Vec2{0, 0}, eng::Vec2{screen.x, 0}, eng::Vec2{0, screen.y}, screen}) d = std::max(d, (c - p).length());
  return d;
}

// Each wipe's circle is seen growing until its very end: half-way it still leaves the screen's
// corners showing, at its end it covers them.
TEST_P(Fitted, WipesGrowVisiblyUntilTheyCoverTheScreen) {
  const eng::Vec2 screen{static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  eng::DrawSettings ds;
  ds.screen = screen;
  eng::DrawList list;
  // The disc as drawn: centre and radius in raster pixels; radius 0 when it is not drawn.
  auto disc = [&](const eng::Image* mask, eng::Vec2& centre) {
    eng::buildDrawList(game->world(), ds, list);
    for (const eng::DrawCommand& c : list.commands)
      if (c.object == &mask->gameObject() && c.kind == eng::DrawKind::Image) {
        centre = c.quad.corner(0.5f, 0.5f);
        return 0.5f * c.quad.axisU.length() * 127.0f / 128.0f;
      }
    return 0.0f;
  };
  struct Wipe {
    const char* name;
    std::function<void()> press;
    const eng::Image* mask;
    double seconds;
  };
  const Wipe wipes[] = {
      {"home to play", [&] { ASSERT_TRUE(game->press("BtnPlay")); }, g().maskImgHome, 0.3},
      {"in-game home", [&] { ASSERT_TRUE(game->press("BtnHomeInGame")); }, g().inGame.maskImgInGame, 0.4},
  };
  for (const Wipe& w : wipes) {
    SCOPED_TRACE(w.name);
    w.press();
    const int frames = static_cast<int>(w.seconds * 60);
    float last = 0, half = 0, end = 0;
    eng::Vec2 centre;
    for (int f = 1; f < frames; ++f) {  // the frame after the last, the screen behind switches
      float r = disc(w.mask, centre);
      ASSERT_GE(r, last) << f;
      last = r;
      if (f == frames / 2) half = r / farthestCorner(centre, screen);
      end = r / farthestCorner(centre, screen);
      game->step(1);
    }
    EXPECT_LT(half, 0.85f);
    EXPECT_GT(half, 0.5f);
    EXPECT_GE(end, 0.97f);  // one frame before the end of its ease-out
    game->stepSeconds(0.3);
    float r = disc(w.mask, centre);
    EXPECT_EQ(r, 0.0f);  // hidden once the screen behind has switched
  }
  // Half-way through the first wipe, on this shape, to be looked at.
  ASSERT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.15);
  shoot("wipe-half");
}

// The fail screen's words sit on their own card, inside the screen, and read against it
// whatever the board shows through.
TEST_P(Fitted, TheFailCaptionReadsOnItsOwnCard) {
  begin({flow_test::missedShot(0)});
  game->skipSplash();
  ASSERT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.4);
  ASSERT_FALSE(game->throwAt(flow_test::kStraightUp).empty());
  ASSERT_TRUE(g().inGame.failUI->gameObject().activeInHierarchy());

  eng::FontSet fonts;
  eng::DrawSettings ds;
  ds.screen = {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  ds.fonts = &fonts;
  eng::DrawList list;
  eng::buildDrawList(game->world(), ds, list);
  const eng::GameObject& screen = g().inGame.failUI->gameObject();
  const eng::GameObject* card = nullptr;
  for (const auto& ch : screen.children())
    if (ch->name() == "Card") card = ch.get();
  ASSERT_NE(card, nullptr);
  auto box = [&](const eng::GameObject& of, eng::DrawKind kind, size_t* first) {
    eng::Rect r{{1e9f, 1e9f}, {0, 0}};
    eng::Vec2 mx{-1e9f, -1e9f};
    for (size_t i = 0; i < list.commands.size(); ++i) {
      const eng::DrawCommand& c = list.commands[i];
      if (c.object != &of || c.kind != kind) continue;
      if (first && *first == SIZE_MAX) *first = i;
      for (float u : {0.0f, 1.0f})
        for (float v : {0.0f, 1.0f}) {
          eng::Vec2 p = c.quad.corner(u, v);
          r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
          mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
    }
    r.size = mx - r.min;
    return r;
  };
  size_t cardAt = SIZE_MAX, wordsAt = SIZE_MAX;
  eng::Rect back = box(*card, eng::DrawKind::Image, &cardAt);
  EXPECT_GE(back.min.x, 0);
  EXPECT_LE(back.max().x, ds.screen.x);
  for (const auto& ch : card->children()) {
    SCOPED_TRACE(ch->name());
    eng::Rect words = box(*ch, eng::DrawKind::Glyph, &wordsAt);
    ASSERT_GT(words.size.x, 0);
    EXPECT_GT(wordsAt, cardAt);  // drawn over the card
    EXPECT_GE(words.min.x, back.min.x + 10);
    EXPECT_LE(words.max().x, back.max().x - 10);
    EXPECT_GE(words.min.y, back.min.y + 10);
    EXPECT_LE(words.max().y, back.max().y - 10);
    // Whatever shows through the card, black or white, the words keep 4.5:1.
    const eng::Color ink = ch->GetComponent<eng::Text>()->color();
    for (eng::Color behind : {eng::Color::black(), eng::Color::white()}) {
      eng::Color under = colour_test::over(scene::kFailCardColor, behind);
      EXPECT_GE(colour_test::contrast(colour_test::over(ink, under), under), 4.5f);
    }
  }
  shoot("fail-card");
}

// A new player's stage select: every locked number of every chapter keeps at least 3:1 against
// what is drawn under it, measured on the rendered screen (the numbers drawn, then not).
TEST_P(Fitted, LockedStageNumbersReadOnEveryChapter) {
  begin({}, false);
  game->skipSplash();
  ASSERT_TRUE(game->press("BtnStageSelect"));
  game->stepSeconds(0.4);
  const eng::Vec2 screen{static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  eng::FontSet fonts;
  eng::DrawSettings ds;
  ds.screen = screen;
  ds.fonts = &fonts;
  auto render = [&](eng::RgbaImage& image) {
    eng::DrawList list;
    eng::buildDrawList(game->world(), ds, list);
    image.resize(GetParam().w, GetParam().h);
    eng::SoftwareRenderer().render(list, image);
  };
  const auto& buttons = g().menu.stageSelect.buttons;
  const eng::Rect view = eng::uiRect(g().menu.stageSelect.scroll->gameObject());
  const eng::Affine2 viewToScreen = eng::uiToScreen(g().menu.stageSelect.scroll->gameObject());
  const eng::Vec2 viewLo = viewToScreen.apply(view.min), viewHi = viewToScreen.apply(view.max());
  int measured = 0;
  for (int chapter = 0; chapter < 5; ++chapter) {
    SCOPED_TRACE(chapter);
    // The block's middle row brought to mid-screen.
    scrollInto(buttons[static_cast<size_t>(16 * chapter + 6)]->gameObject(), 0.35f, 0.55f);
    eng::RgbaImage shown, bare;
    render(shown);
    std::vector<eng::Color> inks;
    for (int b = 0; b < 16; ++b) {
      eng::Text& t = *buttons[static_cast<size_t>(16 * chapter + b)]->stageText;
      inks.push_back(t.color());
      t.setColor({0, 0, 0, 0});
    }
    render(bare);
    for (int b = 0; b < 16; ++b) {
      BtnStageSellect& btn = *buttons[static_cast<size_t>(16 * chapter + b)];
      btn.stageText->setColor(inks[static_cast<size_t>(b)]);
      if (16 * chapter + b == 0) continue;  // stage 1 is open
      ASSERT_EQ(inks[static_cast<size_t>(b)], BtnStageSellect::GetTextColor(chapter, false));
      // Only numbers wholly inside the scroll view are read.
      const eng::GameObject& num = btn.stageText->gameObject();
      eng::Rect r = eng::uiRect(num);
      eng::Affine2 m = eng::uiToScreen(num);
      eng::Vec2 lo = m.apply(r.min), hi = m.apply(r.max());
      if (lo.y < viewLo.y || hi.y > viewHi.y) continue;
      // The number's own pixels: drawn in its ink (to within a step), over the bare button.
      float worst = 100;
      int pixels = 0;
      for (int y = static_cast<int>(screen.y - hi.y); y < static_cast<int>(screen.y - lo.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
          eng::Color drawn = shown.colorAt(x, y), under = bare.colorAt(x, y);
          eng::Color ink = inks[static_cast<size_t>(b)];
          float d = std::fabs(drawn.r - ink.r) + std::fabs(drawn.g - ink.g) + std::fabs(drawn.b - ink.b);
          if (d > 0.03f) continue;
          worst = std::min(worst, colour_test::contrast(ink, under));
          ++pixels;
        }
      ASSERT_GT(pixels, 50) << "stage " << 16 * chapter + b + 1;
      EXPECT_GE(worst, 3.0f) << "stage " << 16 * chapter + b + 1;
      ++measured;
    }
    shoot("stage-select-chapter" + std::to_string(chapter + 1));
  }
  EXPECT_GE(measured, 40);  // most numbers of every chapter were in view at some point
}

INSTANTIATE_TEST_SUITE_P(Shapes, Fitted, ::testing::ValuesIn(kShapes),
                         [](const auto& p) { return std::string(p.param.name).replace(4, 1, "_"); });

}  // namespace
