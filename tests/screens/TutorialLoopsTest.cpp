// The tutorial finger, the four caption bobbers and the hint arrow: each loop starts afresh
// when its object is shown and stops where it is when hidden.
#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include "screens/HintArrow.h"
#include "screens/InGameTutorialFinger.h"
#include "screens/InGameTutorialTextBounce.h"
#include "screens/InGameTutorialTextChangeColor.h"
#include "screens/InGameTutorialTextLaser.h"
#include "screens/InGameTutorialTextUnlock.h"

namespace {

using screens_test::ScreensWorld;
constexpr float kEps = 1e-3f;

class TutorialLoops : public ScreensWorld {
 protected:
  // Created hidden, as the scene has them until a stage shows them.
  template <class T>
  eng::GameObject& hiddenWith(const char* name) {
    auto& parent = world.CreateObject("Board");
    parent.transform().setLocalPosition({1, 2, 0});  // loops work in local positions
    auto& o = world.CreateObject(name, &parent);
    o.SetActive(false);
    o.AddComponent<T>();
    return o;
  }
};

TEST_F(TutorialLoops, FingerSwipesFromLeftToRightAndJumpsBack) {
  auto& finger = hiddenWith<InGameTutorialFinger>("Finger");
  finger.transform().setLocalPosition({5, 5, 0});
  finger.SetActive(true);
  EXPECT_NEAR(finger.transform().localScale().x, 0.7f, kEps);
  EXPECT_NEAR(finger.transform().localScale().z, 0.7f, kEps);
  EXPECT_NEAR(finger.transform().localPosition().x, -0.8f, kEps);
  EXPECT_NEAR(finger.transform().localPosition().y, -1.0f, kEps);

  run(0.65);  // half way, linear
  EXPECT_NEAR(finger.transform().localPosition().x, 0.0f, 0.02f);
  run(0.6);
  EXPECT_GT(finger.transform().localPosition().x, 0.7f);
  run(0.1);  // past 1.3 s: the next sweep has begun from the left
  EXPECT_LT(finger.transform().localPosition().x, -0.6f);
  EXPECT_NEAR(finger.transform().localPosition().y, -1.0f, kEps);

  // Hidden mid-sweep it stays where it is; shown again it starts from the left.
  run(0.5);
  finger.SetActive(false);
  float stoppedAt = finger.transform().localPosition().x;
  run(1.0);
  EXPECT_FLOAT_EQ(finger.transform().localPosition().x, stoppedAt);
  finger.SetActive(true);
  EXPECT_NEAR(finger.transform().localPosition().x, -0.8f, kEps);
}

struct BobberCase {
  const char* name;
  std::function<void(eng::GameObject&)> add;
  eng::Vec3 start;
  float low;
};

TEST_F(TutorialLoops, EveryCaptionBobsBetweenItsHeightsAndRestartsFromTheTop) {
  const BobberCase cases[] = {
      {"bounce", [](eng::GameObject& o) { o.AddComponent<InGameTutorialTextBounce>(); }, {4.12f, 4.5f, 0}, 4.25f},
      {"change colour", [](eng::GameObject& o) { o.AddComponent<InGameTutorialTextChangeColor>(); }, {-3, 5.8f, 0}, 5.65f},
      {"unlock", [](eng::GameObject& o) { o.AddComponent<InGameTutorialTextUnlock>(); }, {3.3f, 4.8f, 0}, 4.4f},
      {"laser", [](eng::GameObject& o) { o.AddComponent<InGameTutorialTextLaser>(); }, {3.8f, 6, 0}, 5.6f},
  };
  for (const BobberCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& caption = world.CreateObject(c.name);
    caption.SetActive(false);
    c.add(caption);
    caption.SetActive(true);
    auto y = [&] { return caption.transform().localPosition().y; };
    EXPECT_NEAR(caption.transform().localPosition().x, c.start.x, kEps);
    EXPECT_NEAR(y(), c.start.y, kEps);

    run(0.5);
    EXPECT_NEAR(y(), (c.start.y + c.low) / 2, 0.01f);  // linear
    run(0.5);
    EXPECT_NEAR(y(), c.low, 0.01f);
    run(1.0);
    EXPECT_NEAR(y(), c.start.y, 0.01f);
    run(1.0);
    EXPECT_NEAR(y(), c.low, 0.01f);  // the second cycle

    // Hidden low, it stays low; shown again, it is back at the top.
    caption.SetActive(false);
    run(0.5);
    EXPECT_NEAR(y(), c.low, 0.01f);
    caption.SetActive(true);
    EXPECT_NEAR(y(), c.start.y, kEps);
    // Showing a shown caption changes nothing: the loop runs on.
    run(0.5);
    float mid = y();
    caption.SetActive(true);
    EXPECT_FLOAT_EQ(y(), mid);
    caption.SetActive(false);
  }
}

TEST_F(TutorialLoops, HintArrowPulsesFromItsShownScaleUntilHidden) {
  auto& arrow = hiddenWith<HintArrow>("Arrow");
  arrow.transform().setLocalScale({0.8f, 0.8f, 0.8f});
  arrow.SetActive(true);
  auto s = [&] { return arrow.transform().localScale().x; };
  run(0.75);
  EXPECT_NEAR(s(), 1.05f, 0.01f);
  run(0.7);
  EXPECT_NEAR(s(), 1.28f, 0.02f);
  run(0.1);  // snapped back and growing again
  EXPECT_LT(s(), 0.85f);
  run(1.5);
  EXPECT_LT(s(), 0.85f);  // again and again
  EXPECT_NEAR(arrow.transform().localScale().z, s(), kEps);

  run(0.6);
  arrow.SetActive(false);
  float stopped = s();
  run(2.0);
  EXPECT_FLOAT_EQ(s(), stopped);
}

}  // namespace
