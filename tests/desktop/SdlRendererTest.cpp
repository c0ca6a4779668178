// The SDL draw-list renderer against the software renderer, the reference look: the same
// scene (sprites turned and tinted, sliced images, text, nested masks, an inverted mask, a
// shown mask graphic, a mask that is all transparent) drawn both ways must give the same
// picture. Runs in-process on SDL's offscreen video driver (GL through EGL when the machine
// has it); skipped when no renderer can be made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/frontend/SdlRenderer.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace eng;

constexpr int kW = 240, kH = 420;

RectTransform& node(World& w, const char* name, GameObject& parent, Vec2 pos, Vec2 size) {
  auto& r = w.CreateObject(name, &parent).AddComponent<RectTransform>();
  r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.setAnchoredPosition(pos);
  r.setSizeDelta(size);
  return r;
}

Image& image(RectTransform& r, PicturePtr pic, Color c) {
  auto& im = r.gameObject().AddComponent<Image>(std::move(pic));
  im.setColor(c);
  return im;
}

Image& mask(RectTransform& r, PicturePtr pic, bool show, Color c = Color::white()) {
  Image& im = image(r, std::move(pic), c);
  im.setMask(true);
  im.setShowMaskGraphic(show);
  return im;
}

// One scene with every kind of command the game's screens use.
void buildScene(World& w, PictureLibrary& lib) {
  GameObject& cam = w.CreateObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.setOrthographicSize(5);
  camera.setBackgroundColor(Color::bytes(40, 44, 70));
  auto sprite = [&](const char* name, const char* pic, Vec2 at, float scale, float turn, Color c) {
    GameObject& o = w.CreateObject(name);
    o.transform().setLocalPosition({at, 0});
    o.transform().setLocalScale({scale, scale, 1});
    o.transform().setLocalRotationZ(turn);
    o.AddComponent<SpriteRenderer>(lib.standard(pic)).setColor(c);
  };
  sprite("Glow", "softGlow", {-1.2f, 3.2f}, 1.8f, 0, {1, 0.4f, 0.3f, 0.8f});
  sprite("Star", "star", {1.0f, 3.3f}, 1.1f, 23, Color::bytes(255, 214, 64));
  sprite("Arrow", "arrow", {0, 1.8f}, 0.9f, -40, {0.5f, 1, 0.6f, 0.7f});

  GameObject& canvasObj = w.CreateObject("Canvas");
  canvasObj.AddComponent<Canvas>();
  // A sliced button with a caption.
  auto& btn = node(w, "Button", canvasObj, {0, -900}, {800, 220});
  image(btn, lib.standard("roundedRect"), Color::bytes(255, 120, 80)).setType(ImageType::Sliced);
  auto& caption = w.CreateObject("Caption", &btn.gameObject()).AddComponent<RectTransform>();
  caption.setAnchors({0, 0}, {1, 1});
  caption.setSizeDelta({0, 0});
  auto& text = caption.gameObject().AddComponent<Text>("PLAY 123");
  text.setFontSize(130);
  text.setColor(Color::white());

  // Nested masks: a rounded rectangle holding a circle holding a checker; between them a
  // stripe at depth 1 after the inner mask is popped.
  auto& outer = node(w, "Outer", canvasObj, {-250, -200}, {620, 620});
  mask(outer, lib.standard("roundedRect"), true, Color::bytes(90, 80, 160));
  auto& inner = node(w, "Inner", outer.gameObject(), {120, 120}, {560, 560});
  mask(inner, lib.standard("circle"), false);
  image(node(w, "Checker", inner.gameObject(), {0, 0}, {700, 700}), lib.standard("checker"), {0.4f, 0.9f, 1, 1});
  image(node(w, "Stripe", outer.gameObject(), {0, -250}, {900, 80}), nullptr, {1, 1, 0.2f, 0.9f});

  // An inverted mask: a dim cover everywhere in its square except the star.
  auto& hole = node(w, "Hole", canvasObj, {300, 250}, {420, 420});
  mask(hole, lib.standard("star"), false);
  auto& cover = node(w, "Cover", hole.gameObject(), {0, 0}, {520, 520});
  cover.gameObject().AddComponent<InvertedMaskImage>().setColor(Color::bytes(20, 20, 40, 220));

  // A mask whose colour is fully transparent writes no stencil: what it holds never shows.
  auto& ghost = node(w, "Ghost", canvasObj, {300, -300}, {300, 300});
  mask(ghost, nullptr, false, {1, 1, 1, 0});
  image(node(w, "Hidden", ghost.gameObject(), {0, 0}, {300, 300}), nullptr, {1, 0, 0, 1});
}

struct Diff {
  double mean = 0;
  int maxChannel = 0;
  int far = 0;  // pixels with a channel off by more than 48
};

Diff compare(const RgbaImage& a, const RgbaImage& b) {
  Diff d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      int m = 0;
      for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(a.at(x, y)[k] - b.at(x, y)[k]));
      d.mean += m;
      d.maxChannel = std::max(d.maxChannel, m);
      if (m > 48) ++d.far;
    }
  d.mean /= a.width * a.height;
  return d;
}

class SdlRendererTest : public ::testing::Test {
 protected:
  // Video starts once and the GL library stays loaded to the end of the program: the driver
  // keeps a little memory for good, which the sanitizer build's leak check sees as leaked once
  // the library is gone.
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoUp_) videoError_ = SDL_GetError();
    if (videoUp_) SDL_GL_LoadLibrary(nullptr);  // held, so closing a window does not unload it
  }

  void SetUp() override {
    if (!videoUp_) GTEST_SKIP() << "no SDL video here: " << videoError_;
    window_ = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
    if (!window_) GTEST_SKIP() << "no offscreen window: " << SDL_GetError();
    world_.AddSystem(std::make_unique<Screen>(kW, kH));
    UiSystem::install(world_);
    buildScene(world_, library_);
    world_.tick(1.0f / 60);
    DrawSettings s;
    s.screen = {kW, kH};
    s.fonts = &fonts_;
    s.pictures = &library_;
    buildDrawList(world_, s, list_);
    reference_.resize(kW, kH);
    SoftwareRenderer().render(list_, reference_);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // Draws the list with a renderer of these flags and reads the frame back.
  bool drawWith(Uint32 flags, RgbaImage& out, bool* gpuMasks = nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) return false;
    frontend::SdlRenderer r(renderer_);
    if (gpuMasks) *gpuMasks = r.gpuMasks();
    r.draw(list_);
    out.resize(kW, kH);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), kW * 4) == 0;
  }

  // One picture over the whole screen.
  static DrawList fullScreen(Picture& pic) {
    DrawList list;
    list.screen = {kW, kH};
    DrawCommand& c = list.commands.emplace_back();
    c.kind = DrawKind::Texture;
    c.picture = &pic;
    c.pictureId = pic.id();
    c.quad.axisU = {kW, 0};
    c.quad.axisV = {0, kH};
    c.color = Color::white();
    return list;
  }
  // Draws the list and reads back the screen's middle pixel.
  Color middlePixel(frontend::SdlRenderer& r, const DrawList& list) {
    r.draw(list);
    uint8_t px[4] = {};
    SDL_Rect one{kW / 2, kH / 2, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    return Color::bytes(px[0], px[1], px[2]);
  }

  static inline bool videoUp_ = false;
  static inline std::string videoError_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  World world_;
  PictureLibrary library_;
  FontSet fonts_;
  DrawList list_;
  RgbaImage reference_;
};

TEST_F(SdlRendererTest, TheSceneHasEveryKindOfCommand) {
  ASSERT_EQ(list_.maxStencilDepth, 2);
  bool glyphs = false, rotated = false, shownMask = false, inverted = false;
  for (const DrawCommand& c : list_.commands) {
    glyphs |= c.kind == DrawKind::Glyph;
    rotated |= c.kind == DrawKind::Sprite && std::abs(c.quad.axisU.y) > 1;
    shownMask |= c.kind == DrawKind::MaskPush && c.writesColor;
    inverted |= c.test == StencilTest::NotEqual;
  }
  EXPECT_TRUE(glyphs && rotated && shownMask && inverted);
}

TEST_F(SdlRendererTest, GpuDrawsWhatTheSoftwareRendererDraws) {
  RgbaImage shot;
  bool gpuMasks = false;
  if (!drawWith(SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE, shot, &gpuMasks))
    GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  if (!gpuMasks) GTEST_SKIP() << "this renderer has no custom blend modes; the software path is tested below";
  std::filesystem::create_directories("screenshots/desktop");  // to be looked at
  writePng(shot, "screenshots/desktop/renderer-gpu.png");
  writePng(reference_, "screenshots/desktop/renderer-software.png");
  Diff d = compare(shot, reference_);
  EXPECT_LT(d.mean, 1.0);
  // Mask edges are soft here (coverage) and hard there (a stencil threshold), and a hard-edged
  // checker samples a cell either way at its borders: those pixels may differ, few others.
  EXPECT_LT(d.far, kW * kH / 100) << "max channel difference " << d.maxChannel;
  // Inside the transparent mask nothing shows (red would be its hidden content).
  const uint8_t* p = shot.at(kW / 2 + 300 * kW / 1242, kH / 2 + 300 * kH / 2208);
  EXPECT_LT(p[0], 100);
}

// A small round hole in a huge dim cover, as a how-to card shows: the picture is the software
// one, and the mask work stays near the hole's box however much the cover spreads, with the
// hole in the middle, at a corner and half off the screen.
TEST_F(SdlRendererTest, AHoleInAHugeCoverCostsItsBoxNotTheScreen) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  frontend::SdlRenderer r(renderer_);
  if (!r.gpuMasks()) GTEST_SKIP() << "this renderer has no custom blend modes";
  const Vec2 places[] = {{0, 0}, {-560, 1050}, {640, -1000}};
  for (Vec2 at : places) {
    World w;
    w.AddSystem(std::make_unique<Screen>(kW, kH));
    UiSystem::install(w);
    GameObject& cam = w.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>().setBackgroundColor(Color::bytes(40, 44, 70));
    GameObject& canvasObj = w.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    image(node(w, "Board", canvasObj, {0, 0}, {1000, 1800}), library_.standard("checker"), Color::white());
    auto& hole = node(w, "Hole", canvasObj, at, {200, 200});
    mask(hole, library_.standard("circle"), false);
    auto& cover = node(w, "Cover", hole.gameObject(), {0, 0}, {8000, 8000});
    cover.gameObject().AddComponent<InvertedMaskImage>().setColor(Color::bytes(0, 0, 0, 180));
    w.tick(1.0f / 60);
    DrawSettings s;
    s.screen = {kW, kH};
    s.fonts = &fonts_;
    s.pictures = &library_;
    DrawList list;
    buildDrawList(w, s, list);
    RgbaImage reference, shot;
    reference.resize(kW, kH);
    shot.resize(kW, kH);
    SoftwareRenderer().render(list, reference);
    r.draw(list);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), kW * 4), 0);
    Diff d = compare(shot, reference);
    EXPECT_LT(d.mean, 1.0) << at.x << ", " << at.y;
    EXPECT_LT(d.far, kW * kH / 200) << at.x << ", " << at.y << ": max channel difference " << d.maxChannel;
    const unsigned box = (200 * kW / 1242 + 6) * (200 * kW / 1242 + 6);
    EXPECT_LE(r.maskPixels(), 4 * box) << at.x << ", " << at.y;
  }
}

TEST_F(SdlRendererTest, RendererWithoutBlendModesDrawsMaskedFramesInSoftware) {
  RgbaImage shot;
  bool gpuMasks = true;
  if (!drawWith(SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE, shot, &gpuMasks))
    GTEST_SKIP() << "no software renderer: " << SDL_GetError();
  EXPECT_FALSE(gpuMasks);
  Diff d = compare(shot, reference_);
  EXPECT_EQ(d.maxChannel, 0);  // the very same pixels
}

TEST_F(SdlRendererTest, ChangedAndResizedPicturesAreUploadedAgain) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_TRUE(renderer_);
  auto frame = std::make_shared<Picture>("video", 2, 2);
  auto paint = [&](uint8_t r, uint8_t g, uint8_t b) {
    for (int y = 0; y < frame->height(); ++y)
      for (int x = 0; x < frame->width(); ++x) frame->setTexel(x, y, r, g, b, 255);
  };
  const DrawList list = fullScreen(*frame);
  frontend::SdlRenderer r(renderer_);
  auto centre = [&] { return middlePixel(r, list); };
  paint(255, 0, 0);
  EXPECT_GT(centre().r, 0.9f);
  paint(0, 255, 0);  // a new video frame: same picture, new version
  frame->markChanged();
  EXPECT_GT(centre().g, 0.9f);
  std::vector<uint8_t> blue(8 * 8 * 4, 255);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i] = 0, blue[i + 1] = 0;
  frame->assign(8, 8, std::move(blue));  // a grown atlas: new size
  Color b = centre();
  EXPECT_GT(b.b, 0.9f);
  EXPECT_LT(b.g, 0.1f);
  EXPECT_EQ(r.textureCount(), 1u);
}

// With the pixels released after upload (the game's window, no software frames), the textures
// are the only copy: later frames draw the same, a picture written again is uploaded again, and
// a live picture keeps its texture however long it goes unseen; a dead one lets it go.
TEST_F(SdlRendererTest, ReleasedPixelsLiveOnInTheirTextures) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  ASSERT_TRUE(renderer_);
  frontend::SdlRenderer r(renderer_);
  r.setReleasePixels(true);
  auto read = [&](RgbaImage& out) {
    out.resize(kW, kH);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), kW * 4), 0);
  };
  RgbaImage first, second;
  r.draw(list_);
  read(first);
  EXPECT_TRUE(library_.get("star")->pixelsReleased());
  for (const DrawCommand& c : list_.commands)
    if (c.kind == DrawKind::Glyph) {
      EXPECT_TRUE(c.picture->pixelsReleased()) << "a glyph atlas";
    }
  for (int i = 0; i < 400; ++i) r.endFrame();  // unseen far longer than a texture is kept
  r.draw(list_);
  read(second);
  EXPECT_EQ(compare(first, second).maxChannel, 0);

  auto frame = std::make_shared<Picture>("frame", 2, 2);
  auto paint = [&](uint8_t red, uint8_t green) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) frame->setTexel(x, y, red, green, 0, 255);
  };
  DrawList list = fullScreen(*frame);
  DrawCommand& c = list.commands.front();
  auto centre = [&] { return middlePixel(r, list); };
  paint(255, 0);
  EXPECT_GT(centre().r, 0.9f);
  EXPECT_TRUE(frame->pixelsReleased());
  paint(0, 255);
  frame->markChanged();
  EXPECT_GT(centre().g, 0.9f);
  EXPECT_TRUE(frame->pixelsReleased());

  Picture unowned("unowned", 2, 2);  // nothing to keep alive to: keeps its pixels
  c.picture = &unowned;
  c.pictureId = unowned.id();
  centre();
  EXPECT_FALSE(unowned.pixelsReleased());

  size_t before = r.textureCount();
  frame.reset();
  list.commands.clear();
  for (int i = 0; i < 400; ++i) r.endFrame();
  EXPECT_LT(r.textureCount(), before) << "the dead picture's texture is let go";
}

}  // namespace


// A frame drawn again only inside the box of what changed, over the frame before it, is the
// very picture of the whole frame drawn afresh: a sprite recoloured, the checker inside both
// masks and the cover of the inverted mask tinted, the caption moved, a masked stripe and a
// sprite hidden and the sprite shown again. A mask that comes, goes or changes shape has no box.
TEST_F(SdlRendererTest, ARedrawWithinTheChangedBoxIsTheWholeRedraw) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  frontend::SdlRenderer r(renderer_);
  DrawSettings s;
  s.screen = {kW, kH};
  s.fonts = &fonts_;
  s.pictures = &library_;
  auto read = [&] {
    RgbaImage out;
    out.resize(kW, kH);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), kW * 4), 0);
    return out;
  };
  auto changed = [&](const std::function<void()>& change) {
    change();
    world_.tick(1.0f / 60);
    DrawList now;
    buildDrawList(world_, s, now);
    return now;
  };
  frontend::ShownFrame shown;
  r.draw(list_);
  shown.keep(list_);

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  GameObject* arrow = world_.Find("Arrow");  // found while it is shown
  ASSERT_NE(arrow, nullptr);
  const Case cases[] = {
      {"sprite recoloured", [&] { world_.Find("Star")->GetComponent<SpriteRenderer>()->setColor({0.2f, 0.9f, 0.4f, 1}); }},
      {"masked checker tinted", [&] { world_.Find("Checker")->GetComponent<Image>()->setColor({1, 0.3f, 0.3f, 0.8f}); }},
      {"inverted cover tinted", [&] { world_.Find("Cover")->GetComponent<InvertedMaskImage>()->setColor(Color::bytes(60, 20, 20, 200)); }},
      {"caption moved", [&] { world_.Find("Caption")->GetComponent<RectTransform>()->setAnchoredPosition({30, -12}); }},
      {"masked stripe hidden", [&] { world_.Find("Stripe")->SetActive(false); }},
      {"sprite hidden", [&] { arrow->SetActive(false); }},
      {"sprite shown again", [&] { arrow->SetActive(true); }},
  };
  for (const Case& c : cases) {
    DrawList now = changed(c.change);
    Vec2 lo, hi;
    ASSERT_TRUE(shown.changedBox(now, lo, hi)) << c.what;
    EXPECT_LT((hi.x - lo.x) * (hi.y - lo.y), 0.5f * kW * kH) << c.what;
    r.drawWithin(now, lo, hi);
    const RgbaImage part = read();
    r.draw(now);
    const RgbaImage whole = read();
    Diff d = compare(part, whole);
    EXPECT_EQ(d.maxChannel, 0) << c.what << ": " << d.far << " pixels far off";
    shown.keep(now);
  }

  const Case noBox[] = {
      {"mask hidden", [&] { world_.Find("Ghost")->SetActive(false); }},
      {"mask moved", [&] { world_.Find("Inner")->GetComponent<RectTransform>()->setAnchoredPosition({100, 100}); }},
  };
  for (const Case& c : noBox) {
    DrawList now = changed(c.change);
    Vec2 lo, hi;
    EXPECT_FALSE(shown.changedBox(now, lo, hi)) << c.what;
    shown.keep(now);
  }
}
