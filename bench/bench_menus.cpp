// Menu costs: building the four menu panels at scene start (pictures drawn in code, 80 stage
// buttons, nine skin cards), painting the skins' ball faces, refilling the stage select after a clear, and one frame with the stage select
// shown and scrolling. Baselines in the same run: drawing the panels' pictures alone (the
// share of the build that is art), and one frame of an empty world with the same systems.
#include <benchmark/benchmark.h>

#include "platform/render/Picture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/device/PrefStore.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "progress/UserData.h"
#include "scene/MenuArt.h"
#include "scene/MenuPanels.h"
#include "scene/Skins.h"
#include "screens/StageSellectPanelSetter.h"

namespace {

struct MenuWorld {
  eng::World world;
  eng::PrefStore prefs{""};
  eng::GameObject* canvas = nullptr;
  scene::MenuPanels menu;

  explicit MenuWorld(bool build = true) {
    world.AddSystem(std::make_unique<eng::Screen>(1242, 2208));
    world.AddSystem(std::make_unique<eng::Tweens>(world));
    eng::UiSystem::install(world);
    world.Batch([&] {
      canvas = &world.CreateObject("Canvas");
      canvas->AddComponent<eng::Canvas>();
      if (!build) return;
      scene::MenuPanelOptions o;
      o.prefs = &prefs;
      static const std::vector<scene::Skin> skins = scene::buildSkins();  // painted once, like the game
      o.skins = skins;
      menu = scene::buildMenuPanels(world, *canvas, o);
    });
  }
};

void BM_MenuPanelsBuild(benchmark::State& state) {
  for (auto _ : state) {
    MenuWorld w;
    benchmark::DoNotOptimize(w.menu.stageSelect.setter);
  }
}
BENCHMARK(BM_MenuPanelsBuild)->Unit(benchmark::kMillisecond);

// The pictures the panels draw in code, made once per build.
void BM_MenuPanelsArtOnly(benchmark::State& state) {
  using scene::art::Icon;
  for (auto _ : state) {
    std::vector<eng::PicturePtr> made;
    for (Icon i : {Icon::Play, Icon::Home, Icon::Grid, Icon::Gear, Icon::Ball, Icon::Speaker, Icon::Vibrate, Icon::Back,
                   Icon::Retry, Icon::Close, Icon::Lock})
      made.push_back(scene::art::icon(i, 128));
    made.push_back(scene::art::glossyRect(160, 160, 44));
    made.push_back(scene::art::coin(128));
    made.push_back(scene::art::starOutline(96, 0.09f));
    made.push_back(scene::art::litKnob(128));
    made.push_back(scene::art::verticalGradient({0, 0, 1, 1}, {0, 0, 0, 1}));
    eng::paintPending([] { return true; });  // pictures are painted when first wanted
    benchmark::DoNotOptimize(made.data());
  }
}
BENCHMARK(BM_MenuPanelsArtOnly)->Unit(benchmark::kMillisecond);

// The skins' faces and trail dot, painted once when the game scene is built; compare with the
// panels' own art above.
void BM_SkinsBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto skins = scene::buildSkins();
    eng::paintPending([] { return true; });  // pictures are painted when first wanted
    benchmark::DoNotOptimize(skins.data());
  }
}
BENCHMARK(BM_SkinsBuild)->Unit(benchmark::kMillisecond);

// After every clear the catalogue refills all 80 buttons and the marker.
void BM_StageSelectRefill(benchmark::State& state) {
  MenuWorld w;
  auto& list = w.menu.stageSelect.setter->stageStarCountList;
  std::fill(list.begin(), list.end(), -1);
  for (int i = 0; i < 40; ++i) list[i] = 1 + i % 3;
  UserData::cursorStage = 40;
  w.menu.stageSelect.setter->SetData();
  for (auto _ : state) w.menu.stageSelect.setter->SetStageStarInfo();
}
BENCHMARK(BM_StageSelectRefill)->Unit(benchmark::kMicrosecond);

// One frame with the stage select shown while the content glides: layout, scroll step, header.
void BM_StageSelectScrollFrame(benchmark::State& state) {
  MenuWorld w;
  w.menu.home.trans->gameObject().SetActive(false);
  w.menu.stageSelect.trans->setAnchoredY(0);
  w.menu.stageSelect.trans->gameObject().SetActive(true);
  w.world.tick(1.0f / 60);
  eng::ScrollView& scroll = *w.menu.stageSelect.scroll;
  float y = 0;
  for (auto _ : state) {
    y = y > 4000 ? 0 : y + 37;
    scroll.content()->setAnchoredY(y);
    w.world.tick(1.0f / 60);
  }
}
BENCHMARK(BM_StageSelectScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyMenuWorldFrame(benchmark::State& state) {
  MenuWorld w(false);
  for (auto _ : state) w.world.tick(1.0f / 60);
}
BENCHMARK(BM_EmptyMenuWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
