// Canvas scaling: the reference 1242 x 2208 matched to the screen's height.
#include <gtest/gtest.h>

#include "ui/UiFixture.h"

using namespace eng;
using ui_test::UiScene;

namespace {

// Checks that the canvas scale is the screen height over 2208 by default, so the canvas stays 2208
// units tall while its width follows the screen's shape. The first test reads pixel positions
// through matrices and needs no layout pass, while the second calls syncLayout() before reading
// transforms, both at the start and after a resize. The last one switches to width matching, where
// the height varies instead.
struct ScreenCase {
  const char* name;
  int w, h;
  float scale;        // pixels per canvas unit
  float canvasWidth;  // canvas units
};

// On 1536 x 2048 the scale is about 0.9275, so the canvas is 1656 units wide; on 1080 x 2340 it is
// about 1.0598, leaving 1019 units.
const ScreenCase kScreens[] = {
    {"9:16 reference", 1242, 2208, 1.0f, 1242},
    {"9:16 smaller", 1080, 1920, 1920.0f / 2208, 1242},
    {"taller than 9:16", 1080, 2340, 2340.0f / 2208, 1080 * 2208.0f / 2340},
    {"wider than 9:16", 1536, 2048, 2048.0f / 2208, 1536 * 2208.0f / 2048},
};

}  // namespace

TEST(CanvasScaling, MatchesHeightOnEveryScreen) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    UiScene s(c.w, c.h);
    const Canvas& canvas = *s.canvas->GetComponent<Canvas>();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas.rect().size.y, 2208, 1e-2f);
    EXPECT_NEAR(canvas.rect().size.x, c.canvasWidth, 1e-2f);

    // A corner-anchored element stays in its corner; a centred one stays centred.
    auto& corner = s.node("Corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    Vec2 topRight = s.screenPointIn(corner.gameObject(), {1, 1});
    EXPECT_NEAR(topRight.x, c.w, 1e-2f);
    EXPECT_NEAR(topRight.y, c.h, 1e-2f);
    // The 100-unit box hangs from its top-right pivot, so its left edge is 100 scaled units in:
    // about 87 pixels at 1080 x 1920.
    EXPECT_NEAR(s.screenPointIn(corner.gameObject(), {0, 0}).x, c.w - 100 * c.scale, 1e-2f);
    auto& mid = s.box("Mid", nullptr, {0, 0}, {10, 10});
    Vec2 centre = s.screenPointIn(mid.gameObject());
    EXPECT_NEAR(centre.x, c.w * 0.5f, 1e-2f);
    EXPECT_NEAR(centre.y, c.h * 0.5f, 1e-2f);

    // A full-screen panel slid up by 2208 sits exactly above the screen.
    auto& panel = s.node("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2208}, {0, 0});
    EXPECT_NEAR(s.screenPointIn(panel.gameObject(), {0, 0}).y, c.h, 1e-2f);
    EXPECT_NEAR(s.screenPointIn(panel.gameObject(), {1, 0}).x, c.w, 1e-2f);
  }
}

TEST(CanvasScaling, TheCanvasDrivesItsTransformAndFollowsAResize) {
  UiScene s(1080, 1920);
  auto& mark = s.node("Mark", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {10, 10});
  s.ui->syncLayout();
  float k = 1920.0f / 2208;
  // Both anchors sit at the canvas's bottom-left corner, so 100 units become about 87 pixels from
  // the screen's corner.
  EXPECT_NEAR(mark.transform().position().x, 100 * k, 1e-2f);
  EXPECT_NEAR(mark.transform().position().y, 100 * k, 1e-2f);

  s.screen->setSize(1080, 2340);  // the window got taller
  s.ui->syncLayout();
  k = 2340.0f / 2208;
  EXPECT_NEAR(mark.transform().position().x, 100 * k, 1e-2f);
  EXPECT_NEAR(mark.transform().position().y, 100 * k, 1e-2f);
  // A resize may rewrite the transform but not the anchored position, hence the exact comparison.
  EXPECT_EQ(mark.anchoredPosition(), (Vec2{100, 100}));
}

TEST(CanvasScaling, WidthMatchingIsAvailable) {
  UiScene s(1080, 2340);
  Canvas& canvas = *s.canvas->GetComponent<Canvas>();
  canvas.setMatch(CanvasMatch::Width);
  EXPECT_NEAR(canvas.scaleFactor(), 1080.0f / 1242, 1e-5f);
  EXPECT_NEAR(canvas.rect().size.x, 1242, 1e-2f);
  // Here 2340 / (1080 / 1242) gives 2691 units.
  EXPECT_NEAR(canvas.rect().size.y, 2340 * 1242.0f / 1080, 1e-1f);
}
