// Draw order: world sprites by sorting order, depth and hierarchy, then canvases by sorting
// order in hierarchy order, with mask pushes and pops around their children.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/Text.h"
#include "render/RenderFixture.h"

using namespace eng;
using render_test::DrawScene;

namespace {

// Object names in command order, one entry per run of commands from the same object and kind.
std::vector<std::string> order(const DrawList& list) {
  std::vector<std::string> out;
  const GameObject* last = nullptr;
  DrawKind lastKind{};
  for (const DrawCommand& c : list.commands) {
    // The out.empty() test is needed for the very first command: last starts null and lastKind at
    // its zero value, so a first command with no object and that kind would otherwise be taken for
    // a repeat and lost.
    if (c.object == last && c.kind == lastKind && !out.empty()) continue;
    last = c.object;
    lastKind = c.kind;
    std::string name = c.object ? c.object->name() : "?";
    // A mask's push and pop carry the same object, so the suffix tells them apart: a mask around
    // one image reads "Mask+", "Inside", "Mask-".
    if (c.kind == DrawKind::MaskPush) name += "+";
    if (c.kind == DrawKind::MaskPop) name += "-";
    out.push_back(name);
  }
  return out;
}

}  // namespace

// The sprites are created out of drawing order, so creation order alone cannot pass. Sorting order
// decides first (-3, then 0, then 2), then depth puts Far before the others at 0, and Near, Parent
// and Child, equal in both, fall back to hierarchy order with the parent before its child.
TEST(DrawOrder, WorldSpritesBySortingOrderThenDepthThenHierarchy) {
  DrawScene s;
  s.sprite("Top", {0, 0}, Color::white(), 2);
  s.sprite("Near", {0, 0}, Color::white(), 0);
  auto& far = s.sprite("Far", {0, 0}, Color::white(), 0);
  far.transform().setLocalPosition({0, 0, 5});  // farther from the camera: drawn first
  auto& parent = s.sprite("Parent", {0, 0}, Color::white(), 0);
  s.sprite("Child", {0, 0}, Color::white(), 0, nullptr, &parent.gameObject());
  s.sprite("Back", {0, 0}, Color::white(), -3);
  // Two separate switches are covered: an inactive object here, and an active object with a
  // disabled renderer on the next line.
  s.sprite("Hidden", {0, 0}, Color::white(), 0).gameObject().SetActive(false);
  s.sprite("Off", {0, 0}, Color::white(), 0).setEnabled(false);
  s.sprite("Outside", {50, 0}, Color::white(), 0);  // off screen: culled

  EXPECT_EQ(order(s.build()), (std::vector<std::string>{"Back", "Far", "Near", "Parent", "Child", "Top"}));
  // s.list is the list that build() has just refilled, so this loop has to come after the build
  // above.
  for (const DrawCommand& c : s.list.commands) EXPECT_EQ(c.pass, DrawPass::World);
}

// Images given a null parent land on the scene's own canvas, which sorts between the two made here
// (-1 and 10). Board is created last and still comes first, because even a canvas with a negative
// order is drawn after the world.
TEST(DrawOrder, CanvasesAfterTheWorldBySortingOrderInHierarchyOrder) {
  DrawScene s;
  GameObject& overlay = s.world.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().setSortingOrder(10);
  GameObject& under = s.world.CreateObject("Under");
  under.AddComponent<Canvas>().setSortingOrder(-1);

  s.image_("OverlayImage", &overlay, {0, 0}, {300, 300}, Color::white());
  auto& panel = s.image_("Panel", nullptr, {0, 0}, {1000, 1000}, Color::white());
  s.image_("PanelChild", &panel.gameObject(), {0, 0}, {100, 100}, Color::white());
  s.image_("Sibling", nullptr, {0, 0}, {200, 200}, Color::white());
  s.image_("UnderImage", &under, {0, 0}, {200, 200}, Color::white());
  s.image_("Invisible", nullptr, {0, 0}, {200, 200}, Color::clear());  // alpha 0: nothing to draw
  s.sprite("Board", {0, 0}, Color::white());

  EXPECT_EQ(order(s.build()), (std::vector<std::string>{"Board", "UnderImage", "Panel", "PanelChild", "Sibling",
                                                         "OverlayImage"}));
  // The comparison is strict, so neighbours may share a key; what must not happen is a key smaller
  // than the one before it.
  EXPECT_TRUE(std::is_sorted(s.list.commands.begin(), s.list.commands.end(),
                             [](const DrawCommand& a, const DrawCommand& b) { return a.sortKey < b.sortKey; }));
  EXPECT_EQ(s.list.clearColor, s.camera->backgroundColor());
}

// The stencil value outside the mask is 0. The push raises it to 1 inside the shape, Inside draws
// where it equals 1, Cover where it differs from 1, and the pop puts 0 back so that After needs no
// test.
TEST(DrawOrder, MasksWrapTheirChildrenWithStencilPushAndPop) {
  DrawScene s;
  auto& mask = s.image_("Mask", nullptr, {0, 0}, {600, 600}, Color::white(), s.pictures.standard("circle"));
  mask.setMask(true);
  s.image_("Inside", &mask.gameObject(), {0, 0}, {800, 800}, Color::white());
  s.box("Cover", &mask.gameObject(), {0, 0}, {900, 900}).gameObject().AddComponent<InvertedMaskImage>();
  s.image_("After", nullptr, {0, 0}, {100, 100}, Color::white());

  const DrawList& list = s.build();
  EXPECT_EQ(order(list), (std::vector<std::string>{"Mask+", "Inside", "Cover", "Mask-", "After"}));
  EXPECT_EQ(list.maxStencilDepth, 1);
  for (const DrawCommand& c : list.commands) {
    const std::string& n = c.object->name();
    // The kind is checked before the name because push and pop both belong to the object "Mask"
    // and would fail the last branch, which expects no stencil test.
    if (c.kind == DrawKind::MaskPush) {
      EXPECT_TRUE(c.writesStencil && c.stencilWrite == 1 && c.test == StencilTest::Equal && c.stencilRef == 0);
    } else if (c.kind == DrawKind::MaskPop) {
      // The pop touches only the stencil; if it wrote colour it would paint over the children
      // already drawn.
      EXPECT_TRUE(c.writesStencil && c.stencilWrite == 0 && !c.writesColor && c.stencilRef == 1);
    } else if (n == "Inside") {
      EXPECT_EQ(c.test, StencilTest::Equal);
      EXPECT_EQ(c.stencilRef, 1);
    } else if (n == "Cover") {
      EXPECT_EQ(c.test, StencilTest::NotEqual);
      EXPECT_EQ(c.stencilRef, 1);
    } else {
      EXPECT_EQ(c.test, StencilTest::Always) << n;
    }
  }
}

// Sparks has sorting order 1, so it follows Board at 0 but still precedes the canvas. Label is a
// child of Panel, so it is drawn before Panel's next sibling, Badge.
TEST(DrawOrder, TextsParticlesAndDotsTakeTheirPlaces) {
  DrawScene s;
  FontSet fonts;
  auto& panel = s.image_("Panel", nullptr, {0, 0}, {1000, 400}, Color::white());
  auto& label = s.box("Label", &panel.gameObject(), {0, 0}, {1000, 400});
  label.gameObject().AddComponent<Text>("GREAT !").setFontSize(120);
  s.image_("Badge", nullptr, {0, 0}, {100, 100}, Color::white());

  GameObject& fx = s.world.CreateObject("Sparks");
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.settings().startSpeed = 0;
  ps.settings().burstCount = 3;
  ps.settings().sortingOrder = 1;
  // The burst waits for the first step; without this call there would be no particles and Sparks
  // would be missing from the list.
  ps.simulate(0.01f);
  s.sprite("Board", {0, 0}, Color::white(), 0);

  const DrawList& list = s.build(&fonts);
  // order() folds a run from one object into one entry, so six glyphs show as one "Label" and
  // three particles as one "Sparks". The counts below check what this hides.
  EXPECT_EQ(order(list), (std::vector<std::string>{"Board", "Sparks", "Panel", "Label", "Badge"}));
  auto glyphs = std::count_if(list.commands.begin(), list.commands.end(),
                              [](const DrawCommand& c) { return c.kind == DrawKind::Glyph; });
  EXPECT_EQ(glyphs, 6) << "one quad per visible glyph; the space has none";
  auto sparks = std::count_if(list.commands.begin(), list.commands.end(),
                              [](const DrawCommand& c) { return c.kind == DrawKind::Particle; });
  EXPECT_EQ(sparks, 3);
}
