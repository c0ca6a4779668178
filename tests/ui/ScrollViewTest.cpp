// Scroll view: drag, inertia, clamped ends, and taps on buttons inside it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ScrollView.h"
#include "ui/UiFixture.h"

using namespace eng;
using ui_test::UiScene;

namespace {

// A 1000 x 1000 viewport at the canvas centre with content hung from its top edge.
struct ScrollScene : UiScene {
  ScrollView* scroll;
  RectTransform* content;
  explicit ScrollScene(float contentHeight, float contentScale = 1) {
    auto& view = box("Scroll", nullptr, {0, 0}, {1000, 1000});
    view.gameObject().AddComponent<Image>().setMask(true);
    scroll = &view.gameObject().AddComponent<ScrollView>();
    content = &node("Content", &view.gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1000, contentHeight});
    content->transform().setLocalScale({contentScale, contentScale, 1});
    scroll->setContent(content);
  }
  // Screen 1242 x 2208: one canvas unit per pixel.
  Vec2 centre() const { return {621, 1104}; }
  void drag(float dy, int frames = 1, int id = 1) {
    FrameDriver driver(world);
    Vec2 p = centre();
    ui->pointerDown(id, p);
    for (int i = 1; i <= frames; ++i) {
      ui->pointerMove(id, p + Vec2{0, dy * i / frames});
      driver.step();
    }
    ui->pointerUp(id, p + Vec2{0, dy});
  }
};

}  // namespace

TEST(ScrollView, DragMovesTheContentWithTheFinger) {
  ScrollScene s(3000);
  s.scroll->setInertia(false);
  s.drag(400);
  EXPECT_NEAR(s.content->anchoredY(), 400, 1e-3f);
  EXPECT_TRUE(s.ui->owns(1) == false);
  s.drag(-150);
  EXPECT_NEAR(s.content->anchoredY(), 250, 1e-3f);
}

TEST(ScrollView, EndsAreClamped) {
  ScrollScene s(3000);
  s.scroll->setInertia(false);
  s.drag(-300);  // pulling down at the top
  EXPECT_NEAR(s.content->anchoredY(), 0, 1e-3f);
  EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4f);
  s.drag(5000);  // far past the bottom
  EXPECT_NEAR(s.content->anchoredY(), 2000, 1e-2f);
  EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0, 1e-4f);
  s.scroll->setVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(s.content->anchoredY(), 1000, 1e-2f);
}

TEST(ScrollView, ScaledContentClampsAtItsDrawnSize) {
  ScrollScene s(3000, 0.82f);
  s.scroll->setInertia(false);
  s.drag(5000);
  EXPECT_NEAR(s.content->anchoredY(), 3000 * 0.82f - 1000, 1e-1f);
}

TEST(ScrollView, ShortContentRestsAtTheTop) {
  ScrollScene s(600);
  s.drag(300);
  FrameDriver(s.world).step(30);
  EXPECT_NEAR(s.content->anchoredY(), 0, 1e-3f);
  s.drag(-300);
  FrameDriver(s.world).step(30);
  EXPECT_NEAR(s.content->anchoredY(), 0, 1e-3f);
}

TEST(ScrollView, ReleasedWhileMovingItGlidesSlowsAndStops) {
  ScrollScene s(20000);
  s.drag(300, 6);  // 50 px a frame at 60 frames per second
  float released = s.content->anchoredY();
  EXPECT_NEAR(released, 300, 1e-2f);
  EXPECT_GT(s.scroll->velocity(), 1000.0f);
  FrameDriver driver(s.world);
  driver.step(10);
  float later = s.content->anchoredY();
  EXPECT_GT(later, released + 50);
  driver.step(600);
  EXPECT_EQ(s.scroll->velocity(), 0.0f);
  float rest = s.content->anchoredY();
  driver.step(10);
  EXPECT_EQ(s.content->anchoredY(), rest);
}

TEST(ScrollView, GlidingStopsAtTheEnd) {
  ScrollScene s(1400);
  s.drag(300, 6);  // fast throw towards the bottom end, 400 away
  FrameDriver(s.world).step(300);
  EXPECT_NEAR(s.content->anchoredY(), 400, 1e-2f);
  EXPECT_EQ(s.scroll->velocity(), 0.0f);
}

TEST(ScrollView, ButtonsInsideClickOnATapAndNotOnADrag) {
  ScrollScene s(3000);
  s.scroll->setInertia(false);
  int clicks = 0;
  Button& b = s.button("Stage1", &s.content->gameObject(), {0, -150}, {300, 200}, &clicks);
  auto& rt = *b.gameObject().GetComponent<RectTransform>();
  rt.setAnchors({0.5f, 1}, {0.5f, 1});  // near the top of the list, inside the viewport
  Vec2 p = s.screenPointIn(b.gameObject());
  UiHit hit = s.ui->raycast(p);
  EXPECT_EQ(hit.button, &b);
  EXPECT_EQ(hit.scroll, s.scroll);

  // A tap with a small wobble (under the drag threshold) clicks.
  s.ui->pointerDown(1, p);
  s.ui->pointerMove(1, p + Vec2{0, 6});
  s.ui->pointerUp(1, p + Vec2{0, 6});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(s.content->anchoredY(), 0, 1e-3f);

  // A drag that starts on the button scrolls and does not click, even lifted over it.
  s.ui->pointerDown(2, p);
  s.ui->pointerMove(2, p + Vec2{0, 200});
  EXPECT_FALSE(b.isPressed());
  s.ui->pointerMove(2, p + Vec2{0, 100});
  Vec2 over = s.screenPointIn(b.gameObject());
  s.ui->pointerUp(2, over);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(s.content->anchoredY(), 100, 1e-3f);

  // A switched-off (locked) button inside still lets the list be dragged.
  b.setInteractable(false);
  s.ui->pointerDown(3, over);
  s.ui->pointerMove(3, over + Vec2{0, 300});
  s.ui->pointerUp(3, over + Vec2{0, 300});
  EXPECT_NEAR(s.content->anchoredY(), 400, 1e-3f);
}

// The wheel over the list moves it at once by the points asked, within the clamped ends; it
// stops a glide; off the list it moves nothing.
TEST(ScrollView, TheWheelMovesTheListUnderThePointerWithinItsEnds) {
  struct Case {
    float scale;
    std::vector<float> wheel;  // screen points, in turn
    float anchoredY;           // the content's place after them
  };
  const Case cases[] = {
      {1, {300}, 300},
      {1, {300, -100}, 200},
      {1, {-300}, 0},        // above the top
      {1, {5000}, 2000},     // past the bottom
      {1, {5000, -700}, 1300},
      {0.5f, {5000}, 500},  // a shrunk list ends at its drawn 1500
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", first " << c.wheel.front());
    ScrollScene s(3000, c.scale);
    for (float d : c.wheel) EXPECT_TRUE(s.ui->wheel(s.centre(), d));
    EXPECT_NEAR(s.content->anchoredY(), c.anchoredY, 1e-2f);
  }
  ScrollScene s(3000);
  s.drag(-200, 1);  // flung upward: gliding
  s.drag(600, 2);
  ASSERT_NE(s.scroll->velocity(), 0);
  s.ui->wheel(s.centre(), -50);
  EXPECT_EQ(s.scroll->velocity(), 0);
  const float held = s.content->anchoredY();
  FrameDriver(s.world).step(10);
  EXPECT_NEAR(s.content->anchoredY(), held, 1e-3f);
  EXPECT_FALSE(s.ui->wheel({621, 100}, 300)) << "below the list";
  EXPECT_NEAR(s.content->anchoredY(), held, 1e-3f);
}
