// Pictures painted when first wanted, or ahead a little per frame: the same pixels, ids and
// versions as painting at once, whatever the order and the slices; and the frame work that
// does it (WorkAhead) keeps to its budget rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"
#include "platform/render/WorkAhead.h"
#include "scene/MenuArt.h"
#include "scene/PieceArt.h"
#include "scene/ScreenArt.h"

using namespace eng;

namespace {

// A picture whose rows say which row they are, painted a row at a time.
PicturePtr rowNumbers(int w, int h) {
  auto pic = std::make_shared<Picture>("rows", w, h);
  pic->paintRowsLater([](Picture& out, int y) {
    for (int x = 0; x < out.width(); ++x) out.setTexel(x, y, static_cast<uint8_t>(y), static_cast<uint8_t>(x), 7, 255);
  });
  return pic;
}

std::vector<PicturePtr> pieceArtPictures(const scene::PieceArt& a) {
  std::vector<PicturePtr> out{a.bulbBase, a.bulbGlass, a.bulbLight, a.bulbMask, a.redGlow, a.yellowGlow, a.blueGlow,
                              a.spark,    a.bar,       a.colorBox,  a.cage,     a.key,     a.battery,    a.beam,
                              a.star,     a.starSpark};
  for (const auto& m : a.glyphs.marks) out.push_back(m);
  for (const auto& r : a.glyphs.rings) out.push_back(r);
  return out;
}

std::vector<PicturePtr> screenArtPictures(const scene::ScreenArt& a) {
  std::vector<PicturePtr> out{a.iconHome, a.iconHint, a.iconSkip, a.iconRetry, a.finger, a.ripple,
                              a.wipe,     a.panel,    a.pill,     a.vignette,  a.logo};
  out.insert(out.end(), a.chapterBackgrounds.begin(), a.chapterBackgrounds.end());
  return out;
}

void paintAllPending() { paintPending([] { return true; }); }

// A line of bold text at the largest size the glyph tests pack.
TextLayout boldLayout(FontSet& fonts, const char* text) {
  TextLayoutRequest r;
  r.text = text;
  r.fontSize = 120;
  r.style = FontStyle::Bold;
  r.boxSize = {2000, 400};
  TextLayout out;
  fonts.layout(r, out);
  return out;
}

}  // namespace

TEST(PaintLater, FirstReadPaintsWithoutANewVersion) {
  paintAllPending();
  auto pic = rowNumbers(3, 4);
  EXPECT_TRUE(pic->paintWaiting());
  EXPECT_EQ(picturesWaitingForPaint(), 1u);
  const uint64_t version = pic->version();
  EXPECT_EQ(pic->rgbaAt(2, 3), (std::array<uint8_t, 4>{3, 2, 7, 255}));
  EXPECT_FALSE(pic->paintWaiting());
  EXPECT_EQ(pic->version(), version) << "a texture keyed on the version would be uploaded twice";
  EXPECT_EQ(picturesWaitingForPaint(), 0u);
}

TEST(PaintLater, SlicedPaintingEndsWithTheSamePixels) {
  const std::vector<uint8_t> whole = rowNumbers(5, 9)->pixels();
  for (int rowsPerSlice : {1, 2, 4, 9, 50}) {
    SCOPED_TRACE(rowsPerSlice);
    paintAllPending();
    auto pic = rowNumbers(5, 9);
    int slices = 0;
    while (pic->paintWaiting()) {
      int left = rowsPerSlice;
      paintPending([&] { return left-- > 0; });
      ++slices;
      ASSERT_LE(slices, 9);
    }
    EXPECT_EQ(slices, (9 + rowsPerSlice - 1) / rowsPerSlice);
    EXPECT_EQ(pic->pixels(), whole);
  }
}

TEST(PaintLater, NewPixelsOrAReleaseDropThePainter) {
  auto assigned = rowNumbers(2, 2);
  assigned->assign(1, 1, {9, 9, 9, 9});
  EXPECT_FALSE(assigned->paintWaiting());
  EXPECT_EQ(assigned->rgbaAt(0, 0), (std::array<uint8_t, 4>{9, 9, 9, 9}));
  auto released = rowNumbers(2, 2);
  released->releasePixels();
  EXPECT_FALSE(released->paintWaiting());
  EXPECT_EQ(released->rgbaAt(0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // A picture gone before its turn is skipped.
  paintAllPending();
  rowNumbers(2, 2).reset();
  EXPECT_EQ(paintPending([] { return true; }), 0u);
}

// The piece art makes each picture once (ids in a row, none spent on its painting) and paints
// the same pixels first to last or last to first.
TEST(PaintLater, PieceAndScreenArtPaintTheSameInAnyOrder) {
  struct Case {
    const char* name;
    std::function<std::vector<PicturePtr>()> build;
  } cases[] = {
      {"pieces", [] { return pieceArtPictures(scene::buildPieceArt()); }},
      {"screens", [] { return screenArtPictures(scene::buildScreenArt()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paintAllPending();
    std::vector<PicturePtr> forward = c.build();
    paintAllPending();
    std::vector<PicturePtr> backward = c.build();
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) (void)(*it)->pixels();
    ASSERT_EQ(forward.size(), backward.size());
    uint32_t lo = std::numeric_limits<uint32_t>::max(), hi = 0;
    for (size_t i = 0; i < backward.size(); ++i) {
      SCOPED_TRACE(backward[i]->name());
      lo = std::min(lo, backward[i]->id()), hi = std::max(hi, backward[i]->id());
      EXPECT_EQ(forward[i]->pixels(), backward[i]->pixels());
      EXPECT_EQ(forward[i]->version(), backward[i]->version());
      EXPECT_EQ(forward[i]->pivot.x, backward[i]->pivot.x);
      EXPECT_EQ(forward[i]->pivot.y, backward[i]->pivot.y);
      EXPECT_EQ(forward[i]->pixelsPerUnit, backward[i]->pixelsPerUnit);
      EXPECT_EQ(forward[i]->border.left, backward[i]->border.left);
    }
    EXPECT_EQ(hi - lo + 1, backward.size()) << "painting made pictures of its own";
  }
}

TEST(PaintLater, ByteOfAUnitValueRoundsAsLround) {
  std::vector<float> values{0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 1e-30f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (int k = 0; k <= 255; ++k) {  // around every rounding edge, a few floats either side
    float edge = (k + 0.5f) / 255.0f;
    float v = edge;
    for (int i = 0; i < 40; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 80; ++i, v = std::nextafter(v, 2.0f)) values.push_back(v);
  }
  for (float v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(unitToByte(v), static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)));
  }
}

TEST(WorkAhead, JobsInStepsThenPicturesAndNothingInAScenesFirstFrame) {
  World world;
  world.RegisterScene("a", [](World&) {});
  auto& ahead = world.AddSystem(std::make_unique<WorkAhead>(1e6));
  world.LoadSceneNow("a");
  paintAllPending();
  std::vector<int> order;
  int steps = 3;
  ahead.addSteps([&] {
    order.push_back(steps);
    return --steps > 0;
  });
  ahead.add([&] { order.push_back(0); });
  auto pic = rowNumbers(2, 2);
  world.tick(1.0f / 60);
  EXPECT_TRUE(order.empty()) << "the frame that brought the scene in";
  EXPECT_TRUE(pic->paintWaiting());
  world.tick(1.0f / 60);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(pic->paintWaiting());

  ahead.holdFor(0.5);  // counted from the scene's first frame, in real time
  ahead.add([&] { order.push_back(5); });
  world.tick(0.3f);
  EXPECT_EQ(order.back(), 0);
  world.tick(0.3f);
  EXPECT_EQ(order.back(), 5);
  ahead.holdFor(0);

  ahead.setBudgetMs(0);  // nothing fits: the work waits for finish()
  ahead.add([&] { order.push_back(9); });
  auto later = rowNumbers(2, 2);
  world.tick(1.0f / 60);
  EXPECT_EQ(ahead.jobsWaiting(), 1u);
  EXPECT_TRUE(later->paintWaiting());
  ahead.finish();
  EXPECT_EQ(order.back(), 9);
  EXPECT_FALSE(later->paintWaiting());
}

// Packing an atlas ahead changes nothing of what a text draws, even when characters arrive
// between the packing and the first text.
TEST(WorkAhead, GlyphAtlasPackedAheadDrawsTheSame) {
  // steps: how many steps of each tier's packing ahead run before the text (-1: all of them).
  struct Case {
    const char* name;
    bool ahead;
    const char* requiredBefore;
    const char* requiredAfter;
    int steps = -1;
  } cases[] = {{"at first use", false, "Жä日本", ""},
               {"ahead", true, "Жä日本", ""},
               {"ahead, then more characters", true, "Жä", "日本"},
               {"ahead, its first use half-way through the steps", true, "Жä日本", "", 3},
               {"ahead, more characters half-way through the steps", true, "Жä", "日本", 3},
               {"ahead, only its boxes placed", true, "Жä日本", "", 1}};
  std::vector<uint8_t> firstAtlas;
  std::vector<float> firstUvs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontSet fonts;
    if (!fonts.available(FontStyle::Bold)) GTEST_SKIP() << "no DejaVu fonts here";
    fonts.require(c.requiredBefore);
    if (c.ahead)
      for (int t = 0; t < static_cast<int>(FontSet::kTiers.size()); ++t) {
        if (c.steps < 0) {
          fonts.packAhead(FontStyle::Bold, t);
          continue;
        }
        // The small tiers finish in these steps; the largest (a few glyphs a step) is left half done.
        bool more = true;
        for (int k = 0; k < c.steps && more; ++k) more = fonts.packAheadStep(FontStyle::Bold, t);
        if (t + 1 == static_cast<int>(FontSet::kTiers.size())) {
          EXPECT_TRUE(more);
        }
      }
    fonts.require(c.requiredAfter);  // every case ends with the same characters
    const TextLayout out = boldLayout(fonts, "LUMEN Жä");
    ASSERT_TRUE(out.atlas);
    std::vector<float> uvs;
    for (const GlyphPlacement& g : out.glyphs) uvs.insert(uvs.end(), {g.u0, g.v0, g.u1, g.v1});
    if (firstAtlas.empty()) {
      firstAtlas = out.atlas->pixels();
      firstUvs = uvs;
      continue;
    }
    EXPECT_EQ(out.atlas->pixels(), firstAtlas);
    EXPECT_EQ(uvs, firstUvs);
    EXPECT_EQ(out.atlas->version(), 2u) << "made and filled once";
  }
}

// With every character in the font (no missing-glyph box to share), packing ahead in steps
// still draws what one bake at first use draws; spaces among them (their boxes are emptied
// by drawing) once made the steps read before the glyph table.
TEST(WorkAhead, GlyphAtlasPackedAheadInStepsWithNothingMissing) {
  auto draw = [](bool ahead) {
    FontSet fonts;
    fonts.require("SPACE BAR");
    if (ahead)
      for (int t = 0; t < static_cast<int>(FontSet::kTiers.size()); ++t)
        while (fonts.packAheadStep(FontStyle::Bold, t)) {
        }
    const TextLayout out = boldLayout(fonts, "SPACE BAR");
    std::vector<float> at;
    for (const GlyphPlacement& g : out.glyphs) at.insert(at.end(), {g.min.x, g.u0, g.v0, g.u1, g.v1});
    return std::make_pair(out.atlas ? out.atlas->pixels() : std::vector<uint8_t>{}, at);
  };
  if (!FontSet{}.available(FontStyle::Bold)) GTEST_SKIP() << "no DejaVu fonts here";
  auto once = draw(false), stepped = draw(true);
  ASSERT_FALSE(once.first.empty());
  EXPECT_EQ(stepped.first, once.first);
  EXPECT_EQ(stepped.second, once.second);
}
