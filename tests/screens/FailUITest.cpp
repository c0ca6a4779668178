// The fail screen: the retry button slides in when the screen opens, out on retry, and back
// to its hidden place while the screen is hidden on the way home.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/FailUI.h"

namespace {

class FailScreen : public screens_test::ScreensWorld {
 protected:
  FailScreen() {
    world.Batch([&] {
      aim = &world.CreateObject("InputManager");
      auto& canvas = world.CreateObject("Canvas");
      canvas.AddComponent<eng::Canvas>();
      screen = &world.CreateObject("FailUI", &canvas);
      screen->AddComponent<eng::RectTransform>();
      retry = &world.CreateObject("BtnRetry", screen).AddComponent<eng::RectTransform>();
      retry->setAnchoredY(FailUI::kHiddenY);
      fail = &screen->AddComponent<FailUI>();
      fail->inputManager = aim;
      fail->btnRetry = retry;
      screen->SetActive(false);
    });
  }

  void open() {
    screen->SetActive(true);  // the judge shows the object, then calls FailStage
    fail->FailStage();
  }
  float retryY() const { return retry->anchoredY(); }

  eng::GameObject* aim = nullptr;
  eng::GameObject* screen = nullptr;
  eng::RectTransform* retry = nullptr;
  FailUI* fail = nullptr;
};

TEST_F(FailScreen, OpensWithAimingOffAndTheRetryButtonRising) {
  open();
  EXPECT_FALSE(aim->activeSelf());
  run(0.15);
  EXPECT_GT(retryY(), -550 * 0.5f);  // ease-out: more than half way at half time
  EXPECT_LT(retryY(), 0);
  run(0.2);
  EXPECT_FLOAT_EQ(retryY(), 0);
}

TEST_F(FailScreen, RetryHidesTheScreenAndGivesAimingBackAfterTheSlide) {
  open();
  run(0.5);
  fail->OnClickRetry();
  run(0.25);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(aim->activeSelf());  // touches do nothing until the slide has ended
  run(0.1);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_TRUE(aim->activeSelf());
  EXPECT_FLOAT_EQ(retryY(), -550);
}

TEST_F(FailScreen, HiddenWithTheButtonUpItSlidesBackSoTheNextFailRisesFromBelow) {
  open();
  run(0.5);
  ASSERT_FLOAT_EQ(retryY(), 0);
  screen->SetActive(false);  // the way home
  run(0.35);
  EXPECT_FLOAT_EQ(retryY(), -550);

  open();
  run(0.05);
  EXPECT_LT(retryY(), -200);  // coming up from below again
  run(0.3);
  EXPECT_FLOAT_EQ(retryY(), 0);
}

}  // namespace
