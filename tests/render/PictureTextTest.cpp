// Generated pictures, text layout and drawing, PNG output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextureImage.h"
#include "render/RenderFixture.h"

using namespace eng;
using render_test::DrawScene;

namespace {
// Tests generated pictures, text layout and PNG output by reading the results back on the CPU.
// Shapes are probed texel by texel through this helper, which maps a byte of 255 to exactly 1 and
// 0 to exactly 0, so those probes can compare for equality. The drawing tests fill a DrawScene,
// render it and sample the finished image; render() rebuilds the draw list on every call, so a
// component or picture changed between two calls shows in the second.
float alphaAt(const Picture& p, int x, int y) { return p.rgbaAt(x, y)[3] / 255.0f; }
}  // namespace

TEST(Pictures, ShapesHaveTheirOutlines) {
  auto circle = pictures::circle(64);
  EXPECT_EQ(alphaAt(*circle, 32, 32), 1.0f);
  EXPECT_EQ(alphaAt(*circle, 0, 0), 0.0f) << "corner outside the circle";
  auto ring = pictures::ring(64, 0.1f);
  EXPECT_EQ(alphaAt(*ring, 32, 32), 0.0f) << "hollow";
  EXPECT_EQ(alphaAt(*ring, 32, 2), 1.0f);
  auto glow = pictures::softGlow(64);
  EXPECT_GT(alphaAt(*glow, 32, 32), 0.95f);
  // 16 texels from the centre must be fainter than 4 texels from it: the glow falls off outwards.
  EXPECT_LT(alphaAt(*glow, 32, 16), alphaAt(*glow, 32, 28));
  auto arrow = pictures::arrow(64, 64);
  EXPECT_EQ(alphaAt(*arrow, 32, 4), 1.0f) << "tip at the top";
  EXPECT_EQ(alphaAt(*arrow, 4, 60), 0.0f);
  auto star = pictures::star(64);
  EXPECT_EQ(alphaAt(*star, 32, 3), 1.0f) << "top point";
  EXPECT_EQ(alphaAt(*star, 32, 60), 0.0f) << "between the two lower points";
  auto rr = pictures::roundedRect(64, 32, 12);
  // A corner argument of 12 gives a border of 13, because the soft edge takes part of a texel: row
  // 0 is half covered and row 1 is the first full one.
  EXPECT_EQ(rr->border.left, 13);
  EXPECT_EQ(alphaAt(*rr, 0, 0), 0.0f);
  EXPECT_EQ(alphaAt(*rr, 32, 1), 1.0f);
  EXPECT_NEAR(alphaAt(*rr, 32, 0), 0.5f, 0.01f) << "half a pixel of soft edge";
  auto cap = pictures::capsule(128, 40);
  // Half the height, 40 / 2, so the side slices hold the whole round ends; the zero top border
  // leaves no slice above the middle.
  EXPECT_EQ(cap->border.left, 20);
  EXPECT_EQ(cap->border.top, 0);
}

TEST(Pictures, IdsAreUniqueAndTheLibraryShares) {
  std::set<uint32_t> ids;
  // Each picture is released before the next is made, so an id derived from its address could
  // repeat and leave fewer than 5 in the set.
  for (int i = 0; i < 5; ++i) ids.insert(pictures::square(8)->id());
  EXPECT_EQ(ids.size(), 5u);
  PictureLibrary lib;
  auto a = lib.standard("circle");
  // Compares pointers: asking again must return the same object, not an equal copy.
  EXPECT_EQ(lib.standard("circle"), a);
  EXPECT_EQ(lib.get("circle")->id(), a->id());
  log::CaptureSink capture;
  EXPECT_EQ(lib.standard("no such shape"), nullptr);
  EXPECT_TRUE(capture.contains("no such shape"));
  auto mine = pictures::checker(16);
  uint64_t v = mine->version();
  // 4 x 4 texels at 4 bytes each make the 64 bytes. The new size replaces the old one, and the
  // version must rise so that a change can be noticed without comparing pixels.
  mine->assign(4, 4, std::vector<uint8_t>(64, 255));
  EXPECT_GT(mine->version(), v);
  EXPECT_EQ(mine->width(), 4);
}

TEST(Text, AlignmentPlacesTheLinesInTheirBox) {
  FontSet fonts;
  ASSERT_TRUE(fonts.available(FontStyle::Normal)) << "the setup installs DejaVu";
  TextLayout out;
  TextLayoutRequest rq;
  rq.text = "STAGE 12";
  rq.fontSize = 100;
  // Centres the box on the origin, with y pointing up: x runs from -500 to 500 and y from -100 to
  // 100.
  rq.boxMin = {-500, -100};
  rq.boxSize = {1000, 200};
  struct Case {
    TextAnchor a;
    // Expected place of the text: column 0, 1, 2 is left, centre, right and row 0, 1, 2 is top,
    // middle, bottom.
    int col, row;
  } cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
               {TextAnchor::UpperRight, 2, 0}, {TextAnchor::MiddleLeft, 0, 1}};
  for (const Case& c : cases) {
    rq.alignment = c.a;
    fonts.layout(rq, out);
    // Eight characters but seven glyphs, since the space produces none.
    ASSERT_EQ(out.glyphs.size(), 7u);
    float left = out.glyphs.front().min.x, right = out.glyphs.back().max.x;
    float top = -1e9f, bottom = 1e9f;
    for (const auto& g : out.glyphs) top = std::max(top, g.max.y), bottom = std::min(bottom, g.min.y);
    if (c.col == 0) {
      // The slack of 15 covers the blank margin a font leaves beside a letter at size 100.
      EXPECT_NEAR(left, -500, 15);
    }
    if (c.col == 1) {
      EXPECT_NEAR((left + right) * 0.5f, 0, 15);
    }
    if (c.col == 2) {
      EXPECT_NEAR(right, 500, 15);
    }
    if (c.row == 0) {
      EXPECT_NEAR(top, 100 - 100 * 0.23f, 12);  // cap height sits below the ascent
    }
    if (c.row == 1) {
      EXPECT_NEAR((top + bottom) * 0.5f, 0, 20);
    }
    if (c.row == 2) {
      EXPECT_GT(bottom, -100);
    }
  }
  // `out` still holds the last case; the extent is the advance width, which alignment does not
  // change.
  EXPECT_NEAR(fonts.measure("STAGE 12", 100), out.extent.x, 1e-3f);
}

TEST(Text, LinesBreakAtNewlinesAndWhenWrapping) {
  FontSet fonts;
  TextLayout out;
  TextLayoutRequest rq;
  rq.text = "COMMING SOON !";
  rq.fontSize = 120;
  rq.boxSize = {700, 400};
  fonts.layout(rq, out);
  EXPECT_EQ(out.lines, 1) << "overflows rather than wrapping by default";
  EXPECT_GT(out.extent.x, 700.0f);
  rq.wrap = true;
  fonts.layout(rq, out);
  EXPECT_EQ(out.lines, 2);
  EXPECT_LE(out.extent.x, 700.0f);
  // All three words now stand alone, giving three lines, and the widest word sets the extent.
  rq.boxSize = {300, 400};  // a word wider than the box stays whole on its line
  fonts.layout(rq, out);
  EXPECT_EQ(out.lines, 3);
  EXPECT_NEAR(out.extent.x, fonts.measure("COMMING", 120), 1e-3f);
  rq.wrap = false;
  // Wrapping is off here, so the second line can come only from the newline.
  rq.text = "17 - 32\n41/48";
  fonts.layout(rq, out);
  EXPECT_EQ(out.lines, 2);
  // Counts characters, not UTF-8 bytes: c, a, f, the accented e and '?' make 5, and the space adds
  // none.
  rq.text = "caf\xC3\xA9 \xE2\x98\x83";  // Latin-1 letter kept, a snowman becomes '?'
  fonts.layout(rq, out);
  EXPECT_EQ(out.glyphs.size(), 5u);
}

TEST(Text, DrawnInItsColourInsideItsRectangle) {
  DrawScene s(180, 320);
  FontSet fonts;
  // One pixel covers 6.9 units (2208 / 320), so the box is about 174 x 58 pixels around row 160;
  // hence the limits of 30 rows either way below.
  auto& r = s.box("Caption", nullptr, {0, 0}, {1200, 400});
  auto& t = r.gameObject().AddComponent<Text>("IIII");
  t.setFontSize(300);
  t.setColor({1, 1, 0, 1});
  t.setAlignment(TextAnchor::MiddleLeft);
  s.render(&fonts);
  int lit = 0, litRight = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 180; ++x) {
      Color c = s.at(x, y);
      if (c.r > 0.5f && c.g > 0.5f && c.b < 0.2f) {
        ++lit;
        if (x > 90) ++litRight;
        EXPECT_GT(y, 160 - 30);
        EXPECT_LT(y, 160 + 30);
      }
    }
  // Without enough lit pixels the checks inside the loop would pass on an empty image.
  EXPECT_GT(lit, 100);
  EXPECT_EQ(litRight, 0) << "left aligned: nothing on the right half";
}

TEST(Text, AMissingFontIsLoggedOnceAndDrawsNothing) {
  log::CaptureSink capture;
  FontSet fonts("/nonexistent/font.ttf", "/nonexistent/bold.ttf");
  DrawScene s;
  // Two captions ask for the same unloadable font in one build, so a single message shows that the
  // failure is remembered.
  s.box("A", nullptr, {0, 0}, {500, 200}).gameObject().AddComponent<Text>("HELLO");
  s.box("B", nullptr, {0, 0}, {500, 200}).gameObject().AddComponent<Text>("AGAIN");
  EXPECT_TRUE(s.build(&fonts).commands.empty());
  EXPECT_EQ(capture.count("cannot load"), 1u);
}

TEST(Png, WritesAFileAndReportsAFailure) {
  DrawScene s(30, 40);
  s.sprite("Dot", {0, 0}, {1, 0, 0, 1});
  s.render();
  auto path = std::filesystem::temp_directory_path() / "lumen_render_test.png";
  // Stops the test on failure, because file_size throws when the file does not exist.
  ASSERT_TRUE(writePng(s.image, path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 50u);
  std::filesystem::remove(path);
  log::CaptureSink capture;
  EXPECT_FALSE(writePng(s.image, "/nonexistent-dir/x.png"));
  EXPECT_TRUE(capture.contains("cannot write"));
}

TEST(TextureImage, ShowsItsTextureThroughTheUvRectAndFollowsNewFrames) {
  DrawScene s(180, 320);
  // Two texels side by side, red on the left and blue on the right, so a probe's colour tells
  // which half of the texture it hit.
  auto frame = std::make_shared<Picture>("video", 2, 1);
  frame->setTexel(0, 0, 255, 0, 0, 255);
  frame->setTexel(1, 0, 0, 0, 255, 255);
  auto& r = s.box("Tile", nullptr, {0, 0}, {1000, 1000});
  auto& tile = r.gameObject().AddComponent<TextureImage>();
  s.render();
  EXPECT_TRUE(render_test::near(s.atCanvas({0, 0}), {0, 0, 0, 1})) << "no texture yet: nothing drawn";
  tile.setTexture(frame);
  // Nearest sampling keeps each half of the tile a pure colour; bilinear would blend red into blue
  // across the middle.
  s.renderer.bilinear = false;
  s.render();
  EXPECT_TRUE(render_test::near(s.atCanvas({-300, 0}), {1, 0, 0, 1}));
  EXPECT_TRUE(render_test::near(s.atCanvas({300, 0}), {0, 0, 1, 1}));
  tile.setUvRect({{0.5f, 0}, {0.5f, 1}});  // the right half only
  s.render();
  EXPECT_TRUE(render_test::near(s.atCanvas({-300, 0}), {0, 0, 1, 1}));
  // setTexture is not called again: the tile holds the same picture, so the new texel must show by
  // itself.
  frame->setTexel(1, 0, 0, 255, 0, 255);  // the player paints its next frame
  s.render();
  EXPECT_TRUE(render_test::near(s.atCanvas({0, 0}), {0, 1, 0, 1}));
}

// Glyph atlases keep alpha alone: drawn, an alpha-only picture must be its white RGBA twin to
// the last bit, tinted, stretched and sampled between texels.
TEST(Pictures, AnAlphaOnlyPictureDrawsAsItsWhiteRgbaTwin) {
  constexpr int kSize = 16;
  std::vector<uint8_t> alpha(kSize * kSize);
  // 37 is odd, so the 256 texels take every alpha from 0 to 255 exactly once, and neighbours
  // differ enough to expose a sampling difference.
  for (int i = 0; i < kSize * kSize; ++i) alpha[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37) % 256);
  auto lean = std::make_shared<Picture>("lean", 0, 0, PixelFormat::Alpha8);
  lean->assign(kSize, kSize, alpha, PixelFormat::Alpha8);
  // One byte per texel: the data must not be widened to four on the way in.
  ASSERT_EQ(lean->pixels().size(), alpha.size());
  auto twin = std::make_shared<Picture>("twin", kSize, kSize);
  twin->assign(kSize, kSize, lean->rgbaPixels());
  EXPECT_EQ(lean->rgbaAt(3, 2), twin->rgbaAt(3, 2));
  for (bool bilinear : {true, false}) {
    std::vector<uint8_t> drawn[2];
    for (int k = 0; k < 2; ++k) {
      DrawScene s(180, 320);
      s.renderer.bilinear = bilinear;
      // The tile spans about 130 x 101 pixels for 16 x 16 texels, so most samples fall between
      // texel centres.
      s.image_("Tile", nullptr, {40, -30}, {900, 700}, {0.9f, 0.5f, 0.2f, 0.8f}, k == 0 ? lean : twin);
      // Copies the pixels, because the image belongs to the scene that ends with this pass.
      drawn[k] = s.render().pixels;
    }
    EXPECT_EQ(drawn[0], drawn[1]) << (bilinear ? "bilinear" : "nearest");
  }
  FontSet fonts;
  if (const Picture* atlas = fonts.atlas(FontStyle::Normal, 1)) {
    EXPECT_EQ(atlas->format(), PixelFormat::Alpha8);
    EXPECT_EQ(atlas->pixels().size(), static_cast<size_t>(atlas->width()) * atlas->height());
  }
}

// Released pixels (a texture holds them) draw nothing here rather than a solid block, and come
// back blank when the picture is written again; a picture painted every frame keeps them.
TEST(Pictures, ReleasedPixelsAreGoneUntilThePictureIsWrittenAgain) {
  auto pic = pictures::circle(32);
  DrawScene s(90, 160);
  s.image_("Disc", nullptr, {0, 0}, {1000, 1000}, Color::white(), pic);
  // The disc is about 72 pixels wide, so pixel (45, 80), the middle of the image, lies well inside
  // it.
  EXPECT_GT(s.render().colorAt(45, 80).r, 0.9f);
  pic->releasePixels();
  EXPECT_TRUE(pic->pixelsReleased());
  EXPECT_TRUE(pic->pixels().empty());
  // Reading a released picture gives a transparent texel instead of indexing the empty buffer.
  EXPECT_EQ(pic->rgbaAt(16, 16)[3], 0);
  EXPECT_LT(s.render().colorAt(45, 80).r, 0.1f) << "drawn as nothing, not as a solid quad";
  pic->setTexel(16, 16, 255, 0, 0, 255);
  EXPECT_FALSE(pic->pixelsReleased());
  EXPECT_EQ(pic->rgbaAt(16, 16), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pic->rgbaAt(0, 0)[3], 0) << "the rest comes back blank";
  auto video = std::make_shared<Picture>("video", 4, 4);
  // With this flag set, releasePixels leaves the buffer alone: 4 x 4 x 4 = 64 bytes remain.
  video->keepPixels = true;
  video->releasePixels();
  EXPECT_FALSE(video->pixelsReleased());
  EXPECT_EQ(video->pixels().size(), 64u);
}
