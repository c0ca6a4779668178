// Drawing costs: building the draw list of a 300-element screen, and rendering it headless at
// 621 x 1104 (half the reference). Baselines in the same run: walking the same scene for its
// graphics (the least any draw pass must do), and a render of an empty list (clear + stencil).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace eng;

namespace {

// Builds one stage-like scene on first use and lets the walking, list-building and headless
// rendering benchmarks share it, each timing one step of drawing. The scene's constructor already
// fills the draw list, so the rendering benchmark can run alone without the building one before
// it. The empty render keeps a list of its own and never touches the scene. The size here feeds
// the world's screen, the draw settings and the target images, which keeps them in agreement.
constexpr int kW = 621, kH = 1104;

// A stage-select-like screen: 40 board sprites, a masked list of 43 buttons (image, number,
// three stars, a lock badge: 6 graphics each), a header with texts: 301 drawn elements.
struct BenchScene {
  World world;
  PictureLibrary pictures;
  FontSet fonts;
  DrawSettings settings;
  DrawList list;
  // Raised by image(), text() and the sprite loop, not by node(), so bare objects such as the
  // canvas stay out: 40 sprites + 2 texts + 1 view + 43 * 6 = 301.
  int elements = 0;

  // Both anchors are the same point, so nothing stretches with the parent: size is the full size
  // and pos is the offset from that point.
  RectTransform& node(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = world.CreateObject("n", &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.setAnchors(anchor, anchor);
    r.setAnchoredPosition(pos);
    r.setSizeDelta(size);
    return r;
  }
  Image& image(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, const char* pic, Color c) {
    auto& im = node(parent, anchor, pos, size).gameObject().AddComponent<Image>(pictures.standard(pic));
    im.setColor(c);
    ++elements;
    return im;
  }
  Text& text(GameObject& parent, Vec2 pos, Vec2 size, std::string s, int fontSize) {
    auto& t = node(parent, {0.5f, 0.5f}, pos, size).gameObject().AddComponent<Text>(std::move(s));
    t.setFontSize(fontSize);
    ++elements;
    return t;
  }

  BenchScene() {
    world.AddSystem(std::make_unique<Screen>(kW, kH));
    GameObject& cam = world.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>().setOrthographicSize(9.6f);
    for (int i = 0; i < 40; ++i) {
      GameObject& o = world.CreateObject("Piece");
      // Eight columns by five rows: i = 39 gives column 7 and row 4, at (4.6, 4.0).
      o.transform().setLocalPosition({-4.5f + (i % 8) * 1.3f, -6.0f + (i / 8) * 2.5f, 0});
      auto& sr = o.AddComponent<SpriteRenderer>(pictures.standard(i % 2 ? "circle" : "roundedRect"));
      // The factors keep each channel within a byte: the last piece, i = 39, gets 236, 200, 138.
      sr.setColor(Color::bytes(80 + i * 4, 200, 255 - i * 3));
      // Orders cycle through 0, 1, 2, so neighbours in creation order differ in sorting order.
      sr.setSortingOrder(i % 3);
      ++elements;
    }
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    text(canvas, {0, 950}, {1000, 150}, "17 - 32", 110);
    text(canvas, {0, 830}, {1000, 100}, "41/48", 80);
    Image& view = image(canvas, {0.5f, 0.5f}, {0, -150}, {1100, 1700}, "roundedRect", {1, 1, 1, 0.15f});
    view.setType(ImageType::Sliced);
    view.setMask(true);
    for (int b = 0; b < 43; ++b) {
      // Four columns, eleven rows. Button 42 sits at (130, -2000), while the view reaches only 850
      // below its centre, so the buttons from b = 28 on (y = -1190 and lower) lie wholly outside
      // it, though they still count as elements.
      Vec2 at{-390.0f + (b % 4) * 260.0f, 700.0f - (b / 4) * 270.0f};
      Image& btn = image(view.gameObject(), {0.5f, 0.5f}, at, {220, 220}, "roundedRect", Color::bytes(255, 180, 90));
      btn.setType(ImageType::Sliced);
      btn.gameObject().AddComponent<Button>();
      text(btn.gameObject(), {0, 20}, {200, 120}, std::to_string(b + 1), 90);
      for (int st = 0; st < 3; ++st)
        image(btn.gameObject(), {0.5f, 0.5f}, {-60.0f + st * 60.0f, -70}, {50, 50}, "star", {1, 0.9f, 0.2f, 1});
      // Anchored to the button's top right corner, hence the negative offsets, which move it
      // inwards.
      image(btn.gameObject(), {1, 1}, {-20, -20}, {40, 40}, "circle", {0.2f, 0.2f, 0.3f, 1});
    }
    settings.screen = {static_cast<float>(kW), static_cast<float>(kH)};
    // The settings point at this object's own members, so a BenchScene must stay where it was
    // built; scene() hands out a reference for that reason.
    settings.fonts = &fonts;
    settings.pictures = &pictures;
    buildDrawList(world, settings, list);  // warm: atlases baked, buffers grown
  }
};

// Built at the first call and kept until exit. Callers fetch it before their timing loop, so
// construction is not measured.
BenchScene& scene() {
  static BenchScene s;
  return s;
}

void BM_WalkGraphicsBaseline(benchmark::State& state) {
  BenchScene& s = scene();
  for (auto _ : state) benchmark::DoNotOptimize(s.world.FindObjectsOfType<Graphic>().size());
  state.counters["elements"] = s.elements;
}
BENCHMARK(BM_WalkGraphicsBaseline)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList300(benchmark::State& state) {
  BenchScene& s = scene();
  for (auto _ : state) {
    // Refills the same list each round, which is also the one the headless benchmark renders.
    buildDrawList(s.world, s.settings, s.list);
    benchmark::DoNotOptimize(s.list.commands.data());
  }
  state.counters["elements"] = s.elements;
  state.counters["commands"] = static_cast<double>(s.list.commands.size());
}
BENCHMARK(BM_BuildDrawList300)->Unit(benchmark::kMicrosecond);

void BM_RenderEmptyBaseline(benchmark::State& state) {
  DrawList empty;
  empty.screen = {static_cast<float>(kW), static_cast<float>(kH)};
  RgbaImage image;
  // Sized once before the loop, so no allocation of the target is timed.
  image.resize(kW, kH);
  SoftwareRenderer r;
  for (auto _ : state) {
    r.render(empty, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderEmptyBaseline)->Unit(benchmark::kMillisecond);

void BM_RenderHeadless621x1104(benchmark::State& state) {
  BenchScene& s = scene();
  RgbaImage image;
  image.resize(kW, kH);
  SoftwareRenderer r;
  // The argument picks the filter: 1 renders bilinear, 0 without it.
  r.bilinear = state.range(0) != 0;
  for (auto _ : state) {
    // The list is not rebuilt here, so only the rendering is timed.
    r.render(s.list, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["commands"] = static_cast<double>(s.list.commands.size());
}
BENCHMARK(BM_RenderHeadless621x1104)->Arg(1)->Arg(0)->ArgName("bilinear")->Unit(benchmark::kMillisecond);

}  // namespace
