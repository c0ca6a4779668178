// Colour-blind glyphs: the settings switch and its stored key, the run-only flag, a glyph on
// every ball and piece that shows red, yellow, blue or rainbow (none on white or steel), shapes
// that differ in outline alone, and screenshots with glyphs on, in colour and in greyscale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/GameHarness.h"
#include "core/VaskUtil.h"
#include "pieces/ColorGlyph.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/UserData.h"
#include "scene/GlyphArt.h"
#include "stage/ShippedStages.h"

namespace {

constexpr int kColourStage = 56;  // bars, a box, a key and its cage, rainbow balls

std::string shipped(int index) { return std::string(ShippedStages()[static_cast<size_t>(index)].text); }

// Every glyph of the board, and how many show a shape.
struct GlyphCount {
  int all = 0, shown = 0, wrong = 0;  // wrong: shown on a tint that is not its colour's
};
GlyphCount countGlyphs(headless::GameHarness& game) {
  GlyphCount n;
  for (ColorGlyph* g : game.world().FindObjectsOfType<ColorGlyph>()) {
    if (!g->gameObject().activeInHierarchy() || !g->marked) continue;
    ++n.all;
    const int colour = ColorGlyph::ShapeIndexOf(g->marked->color());
    const bool shown = g->thisSprite->color().a > 0;
    n.shown += shown;
    if (shown && (colour < 0 || g->thisSprite->sprite() != g->shapes[static_cast<size_t>(colour)])) ++n.wrong;
    if (!shown && colour >= 0 && g->marked->color().a > 0) ++n.wrong;
  }
  return n;
}

void writeGrey(const std::filesystem::path& colour, const std::filesystem::path& grey, headless::GameHarness& game) {
  eng::RgbaImage image;
  ASSERT_TRUE(game.screenshotImage(image));
  ASSERT_TRUE(eng::writePng(image, colour.string()));
  // Greyscale by luma: what is left when colour tells nothing.
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    auto y = static_cast<uint8_t>(0.299f * image.pixels[i] + 0.587f * image.pixels[i + 1] + 0.114f * image.pixels[i + 2] + 0.5f);
    image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = y;
  }
  ASSERT_TRUE(eng::writePng(image, grey.string()));
}

TEST(ColourGlyphs, ShapesDifferInOutlineAlone) {
  scene::GlyphArt art = scene::buildGlyphArt();
  // Share of covered pixels the two shapes have in common: well below one for every pair.
  for (size_t a = 0; a < kGlyphShapes; ++a)
    for (size_t b = a + 1; b < kGlyphShapes; ++b) {
      const auto& pa = art.marks[a]->pixels();
      const auto& pb = art.marks[b]->pixels();
      double both = 0, either = 0;
      for (size_t i = 3; i < pa.size(); i += 4) {
        bool ia = pa[i] > 127, ib = pb[i] > 127;
        both += ia && ib;
        either += ia || ib;
      }
      EXPECT_LT(both / either, 0.75) << a << " vs " << b;
    }
}

// Seen by a player without red or green cones (the full-severity simulations of Machado et al.,
// in linear light) the rainbow ball's green comes close to the yellow ball; its star and the
// yellow's square still set them clearly apart.
TEST(ColourGlyphs, TheRainbowBallStandsApartFromYellowWithoutRedOrGreenVision) {
  using Matrix = std::array<std::array<float, 3>, 3>;
  const std::pair<const char*, Matrix> visions[] = {
      {"protanopia", {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
      {"deuteranopia", {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}}};
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  auto seen = [&](const Matrix& m, eng::Color c) {
    const float l[3] = {linear(c.r), linear(c.g), linear(c.b)};
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = eng::clamp01(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return out;
  };
  auto apart = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])});
  };
  const scene::GlyphArt art = scene::buildGlyphArt();
  const int rainbow = ColorGlyph::ShapeIndexOf(VaskUtil::ReturnColor(ColorType::rainBow));
  const int yellow = ColorGlyph::ShapeIndexOf(VaskUtil::ReturnColor(ColorType::yellow));
  ASSERT_EQ(rainbow, 3);
  ASSERT_EQ(yellow, 1);
  for (const auto& [name, m] : visions) {
    SCOPED_TRACE(name);
    const eng::Color ballR = VaskUtil::ReturnColor(ColorType::rainBow), ballY = VaskUtil::ReturnColor(ColorType::yellow);
    const float plain = apart(seen(m, ballR), seen(m, ballY));
    EXPECT_LT(plain, 0.35f) << "the two balls alone are told apart by colour after all";
    // Each mark laid over its own ball, pixel by pixel: where they differ far more than the balls do.
    const auto& pr = art.marks[static_cast<size_t>(rainbow)]->pixels();
    const auto& py = art.marks[static_cast<size_t>(yellow)]->pixels();
    int differ = 0;
    for (size_t i = 0; i + 3 < pr.size(); i += 4) {
      auto over = [&](const std::vector<uint8_t>& px, eng::Color ball) {
        const float a = px[i + 3] / 255.0f;
        return eng::Color{ball.r + (px[i] / 255.0f - ball.r) * a, ball.g + (px[i + 1] / 255.0f - ball.g) * a,
                          ball.b + (px[i + 2] / 255.0f - ball.b) * a, 1};
      };
      differ += apart(seen(m, over(pr, ballR)), seen(m, over(py, ballY))) > 0.5f ? 1 : 0;
    }
    EXPECT_GT(differ, static_cast<int>(pr.size() / 4 / 8)) << "the marks do not set the balls apart";
  }
}

TEST(ColourGlyphs, SwitchInSettingsIsStoredAndMarksTheBoard) {
  headless::GameHarnessOptions o;
  o.startup = false;
  o.stages = {shipped(kColourStage)};
  headless::GameHarness game(o);
  game.skipSplash();
  EXPECT_FALSE(UserData::isOnColorGlyph);  // off unless asked for
  EXPECT_FALSE(game.prefs().hasKey("COLORGLYPH"));

  ASSERT_TRUE(game.press("BtnSetting"));
  game.stepSeconds(0.5);
  ASSERT_TRUE(game.press("BtnGLYPHS"));
  game.stepSeconds(0.3);
  EXPECT_TRUE(UserData::isOnColorGlyph);
  EXPECT_TRUE(game.prefs().getBool("COLORGLYPH", false));
  ASSERT_TRUE(game.press("BtnClose"));
  game.stepSeconds(0.5);

  ASSERT_TRUE(game.press("BtnPlay"));
  game.stepSeconds(1.0);
  GlyphCount on = countGlyphs(game);
  EXPECT_GE(on.shown, 6) << "balls, bulbs, bars, the box, the key and its cage";
  EXPECT_LT(on.shown, on.all) << "white balls keep no glyph";
  EXPECT_EQ(on.wrong, 0);

  UserData::isOnColorGlyph = false;  // as the switch turned off again
  game.step(1);
  EXPECT_EQ(countGlyphs(game).shown, 0);
}

TEST(ColourGlyphs, FlagTurnsThemOnForTheRunOnly) {
  headless::GameHarnessOptions o;
  o.startup = false;
  o.colourGlyphs = true;
  headless::GameHarness game(o);
  game.skipSplash();
  EXPECT_TRUE(UserData::isOnColorGlyph);
  EXPECT_FALSE(game.prefs().hasKey("COLORGLYPH"));
}

// Stage 1, the colour stage and the stage select with glyphs on, on three screen shapes, each
// also in greyscale, to be looked at.
TEST(ColourGlyphs, Screenshots) {
  struct Shape {
    const char* name;
    int w, h;
  };
  for (Shape s : {Shape{"1242x2208", 1242, 2208}, Shape{"1080x2340", 1080, 2340}, Shape{"1536x2048", 1536, 2048}}) {
    SCOPED_TRACE(s.name);
    const std::filesystem::path dir = std::filesystem::path("screenshots/glyphs") / s.name;
    std::filesystem::create_directories(dir);
    for (int stage : {0, kColourStage}) {
      headless::GameHarnessOptions o;
      o.width = s.w;
      o.height = s.h;
      o.startup = false;
      o.colourGlyphs = true;
      o.stages = {shipped(stage)};
      headless::GameHarness game(o);
      game.skipSplash();
      if (stage == 0) {
        ASSERT_TRUE(game.press("BtnStageSelect"));
        game.stepSeconds(0.5);
        writeGrey(dir / "stage-select.png", dir / "stage-select-grey.png", game);
        ASSERT_TRUE(game.press("BtnBack"));
        game.stepSeconds(0.5);
      }
      ASSERT_TRUE(game.press("BtnPlay"));
      game.stepSeconds(1.0);
      if (game.press("BtnCloseTutorial")) game.stepSeconds(0.5);  // a first start's how-to panel
      const std::string name = "stage" + std::to_string(stage + 1);
      writeGrey(dir / (name + ".png"), dir / (name + "-grey.png"), game);
    }
  }
}

}  // namespace
