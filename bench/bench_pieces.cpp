// Pieces: the start-up cost of painting every piece picture, against one library shape of the
// same pixel count; and one frame of a board of 24 bulbs, lit and flickering against unlit.
#include <benchmark/benchmark.h>

#include "platform/render/Picture.h"

#include <memory>

#include "pieces/Lights.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/tween/Tweens.h"
#include "scene/PieceTemplates.h"

namespace {

size_t pixelCount(const scene::PieceArt& a) {
  size_t n = 0;
  for (const auto& p : {a.bulbBase, a.bulbGlass, a.bulbLight, a.bulbMask, a.redGlow, a.yellowGlow, a.blueGlow,
                        a.spark, a.bar, a.colorBox, a.cage, a.key, a.battery, a.beam, a.star, a.starSpark})
    n += static_cast<size_t>(p->width()) * p->height();
  return n;
}

void BM_PaintPieceArt(benchmark::State& state) {
  size_t pixels = 0;
  for (auto _ : state) {
    scene::PieceArt art = scene::buildPieceArt();
    eng::paintPending([] { return true; });  // pictures are painted when first wanted
    pixels = pixelCount(art);
    benchmark::DoNotOptimize(art.bulbGlass.get());
  }
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_PaintPieceArt)->Unit(benchmark::kMillisecond);

// The same number of pixels through the shape library's soft glow (about 496 x 496).
void BM_PaintBaselineShape(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(eng::pictures::softGlow(496)->pixels().data());
}
BENCHMARK(BM_PaintBaselineShape)->Unit(benchmark::kMillisecond);

void litBoardFrame(benchmark::State& state, bool lit) {
  eng::World world;
  world.AddSystem(std::make_unique<eng::Tweens>(world));
  world.AddSystem(std::make_unique<eng::Physics2D>());
  const scene::PieceArt art = scene::buildPieceArt();
  const eng::Template bulb = scene::BulbTemplate(art);
  std::vector<Lights*> bulbs;
  for (int i = 0; i < 24; ++i) {
    eng::GameObject& o = world.Instantiate(bulb);
    o.transform().setPosition({-5.0f + (i % 6) * 2.0f, -6.0f + (i / 6) * 3.0f, 0});
    bulbs.push_back(o.GetComponent<Lights>());
  }
  eng::FrameDriver driver(world);
  driver.step(2);
  if (lit)
    for (Lights* l : bulbs) l->LightOn(ColorType::rainBow);
  driver.stepSeconds(2.0);  // past the bursts, into the flicker's rest
  for (auto _ : state) driver.step();
}
void BM_BulbBoardFrameUnlit(benchmark::State& state) { litBoardFrame(state, false); }
void BM_BulbBoardFrameLit(benchmark::State& state) { litBoardFrame(state, true); }
BENCHMARK(BM_BulbBoardFrameUnlit);
BENCHMARK(BM_BulbBoardFrameLit);

}  // namespace
