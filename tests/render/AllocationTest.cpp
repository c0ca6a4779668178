// A steady frame allocates nothing: building the draw list, syncing the UI layout, stepping
// particles and rendering, once the buffers have grown. Counted with a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/ParticleSystem.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/Text.h"
#include "render/RenderFixture.h"
#include "support/AllocationCounter.h"

using testing_support::allocationCount;

using namespace eng;

TEST(RenderAllocation, SteadyFrameAllocatesNothing) {
  render_test::DrawScene s(180, 320);
  FontSet fonts;
  for (int i = 0; i < 20; ++i) s.sprite("Piece", {-4.0f + i * 0.4f, 0}, Color::white(), i % 3);
  GameObject& fx = s.world.CreateObject("Sparks");
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.settings().looping = true;
  ps.settings().rateOverTime = 50;
  auto& mask = s.image_("Mask", nullptr, {0, 0}, {800, 800}, Color::white(), s.pictures.standard("circle"));
  mask.setMask(true);
  s.box("Cover", &mask.gameObject(), {0, 0}, {1000, 1000}).gameObject().AddComponent<InvertedMaskImage>();
  for (int i = 0; i < 10; ++i) {
    auto& label = s.box("Label", nullptr, {0, -900.0f + i * 150}, {800, 120});
    label.gameObject().AddComponent<Text>("STAGE " + std::to_string(i + 1)).setFontSize(90);
  }
  UiSystem& ui = *s.world.system<UiSystem>();
  SoftwareRenderer renderer;
  s.image.resize(s.width, s.height);
  auto frame = [&] {
    ps.simulate(1.0f / 60);
    ui.syncLayout();
    s.build(&fonts);
    renderer.render(s.list, s.image);
  };
  for (int i = 0; i < 30; ++i) frame();  // buffers grow, atlases bake, the particle pool fills

  long before = allocationCount();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(allocationCount() - before, 0);
  EXPECT_GT(s.list.commands.size(), 60u);
}
