// Rect transforms: anchors, pivot, anchored position and size against a parent rectangle.
#include <gtest/gtest.h>

#include "ui/UiFixture.h"

using namespace eng;
using ui_test::UiScene;

namespace {

void expectNear(Vec2 a, Vec2 b, const char* what, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Vec2 size;        // resolved size
  Vec2 pivotAt;     // pivot position in the parent's space (parent pivot at the origin)
  Vec2 rectMin;     // own rectangle, local to the pivot
};

// Parent: 1000 x 600, pivot centred, so its rectangle spans (-500,-300)..(500,300).
const LayoutCase kCases[] = {
    {"centre anchors, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
     {100, 50}, {10, 20}, {-50, -25}},
    {"bottom-left anchor, bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50},
     {100, 50}, {-470, -260}, {0, 0}},
    {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 50},
     {100, 50}, {470, 260}, {-100, -50}},
    {"top-centre anchor, centre pivot", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {200, 80},
     {200, 80}, {0, 200}, {-100, -40}},
    {"full stretch, zero delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
     {1000, 600}, {0, 0}, {-500, -300}},
    {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -60},
     {900, 540}, {0, 0}, {-450, -270}},
    {"horizontal stretch along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 120},
     {960, 120}, {0, -280}, {-480, 0}},
    {"stretched with a corner pivot", {0, 0}, {1, 1}, {0, 1}, {5, -5}, {0, 0},
     {1000, 600}, {-495, 295}, {0, -600}},
    {"anchors spanning the left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, -200},
     {500, 400}, {-250, 0}, {-250, -200}},
};

}  // namespace

TEST(RectLayout, AnchorAndPivotTable) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    UiScene s;
    auto& parent = s.box("Parent", nullptr, {0, 0}, {1000, 600});
    auto& r = s.node("Child", &parent.gameObject(), c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    expectNear(r.size(), c.size, "size");
    expectNear(r.resolvedLocalPosition(), c.pivotAt, "pivot position");
    expectNear(r.rect().min, c.rectMin, "rect min");
    expectNear(r.anchoredPosition(), c.anchored, "anchored position");
    // After the frame's sync the Transform agrees with the layout.
    s.ui->syncLayout();
    expectNear(r.transform().localPosition().xy(), c.pivotAt, "synced local position");
  }
}

TEST(RectLayout, ParentResizeKeepsAnchoredPositionAndMovesTheChild) {
  UiScene s;
  auto& parent = s.box("Parent", nullptr, {0, 0}, {1000, 600});
  auto& r = s.node("Corner", &parent.gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
  s.ui->syncLayout();
  expectNear(r.transform().localPosition().xy(), {490, 290}, "before");
  parent.setSizeDelta({400, 200});
  EXPECT_EQ(r.anchoredPosition(), (Vec2{-10, -10}));
  expectNear(r.resolvedLocalPosition(), {190, 90}, "resolved before the sync");
  s.ui->syncLayout();
  expectNear(r.transform().localPosition().xy(), {190, 90}, "after the sync");
  EXPECT_EQ(r.anchoredPosition(), (Vec2{-10, -10}));
}

TEST(RectLayout, LocalPositionWritesAndAnchoredWritesAgree) {
  UiScene s;
  auto& r = s.node("Top", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {200, 100});
  s.ui->syncLayout();
  // The canvas is 1242 x 2208: the top-centre anchor is 1104 above the canvas pivot.
  expectNear(r.transform().localPosition().xy(), {0, 1004}, "synced");
  // Setting the local position (pivot relative to the parent's pivot) moves the anchored one.
  r.transform().setLocalPosition({0, 0, 0});
  expectNear(r.anchoredPosition(), {0, -1104}, "anchored after a local write");
  r.setAnchoredY(300);
  expectNear(r.transform().localPosition().xy(), {0, 1404}, "local after an anchored write");
}

TEST(RectLayout, SetSizeWorksWithStretchedAnchors) {
  UiScene s;
  auto& view = s.node("View", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  view.setSizeDelta({0, 0});
  // "Size relative to the anchors" of (0, 1930): width of the anchors, height 1930 + 2208.
  view.setSizeDelta({0, 1930});
  expectNear(view.size(), {1242, 2208 + 1930}, "stretched size");
  view.setSize({600, 400});
  expectNear(view.size(), {600, 400}, "set size");
  expectNear(view.sizeDelta(), {600 - 1242, 400 - 2208}, "delta behind it");
}

TEST(RectLayout, ScreenPositionsFollowRotationAndScaleOfParents) {
  UiScene s;  // 1242 x 2208: one canvas unit per pixel, canvas pivot at the screen centre
  auto& group = s.box("Group", nullptr, {100, 0}, {400, 400});
  group.transform().setLocalScale({2, 2, 1});
  group.transform().setLocalRotationZ(90);
  auto& child = s.box("Child", &group.gameObject(), {50, 0}, {20, 20});
  // The child's pivot: 50 units along the group's x, turned 90 degrees and doubled.
  Vec2 p = uiToScreen(child.gameObject()).apply({0, 0});
  expectNear(p, {621 + 100, 1104 + 100}, "rotated and scaled", 1e-2f);
  s.ui->syncLayout();
  expectNear(child.transform().position().xy(), p, "Transform world position after the sync", 1e-2f);
}
