// Buttons: hit tests in drawing order, click on release inside, switched-off buttons, and the
// finger claim that keeps button touches away from aiming.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/input/FingerInput.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

using namespace eng;
using ui_test::UiScene;

TEST(ButtonHits, TopmostRayTargetDecides) {
  UiScene s(621, 1104);  // half scale: hit tests work in screen points
  int clicks = 0;
  Button& b = s.button("Play", nullptr, {0, -500}, {400, 150}, &clicks);
  Vec2 centre = s.screenPointIn(b.gameObject());
  EXPECT_NEAR(centre.x, 310.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 552 - 250, 1e-3f);

  // Inside, on the edge region, and outside.
  EXPECT_EQ(s.ui->raycast(centre).button, &b);
  EXPECT_EQ(s.ui->raycast(s.screenPointIn(b.gameObject(), {0.02f, 0.98f})).button, &b);
  EXPECT_EQ(s.ui->raycast(s.screenPointIn(b.gameObject(), {1.05f, 0.5f})).button, nullptr);

  // A child image (the label's backing) bubbles up to the button.
  auto& icon = s.box("Icon", &b.gameObject(), {0, 0}, {50, 50});
  icon.gameObject().AddComponent<Image>();
  EXPECT_EQ(s.ui->raycast(centre).button, &b);

  // A later sibling ray target above the button takes the hit; without ray target it does not.
  auto& cover = s.box("Cover", nullptr, {0, -500}, {600, 300});
  Image& coverImg = cover.gameObject().AddComponent<Image>();
  UiHit hit = s.ui->raycast(centre);
  EXPECT_EQ(hit.graphic, &coverImg);
  EXPECT_EQ(hit.button, nullptr);
  coverImg.setRaycastTarget(false);
  EXPECT_EQ(s.ui->raycast(centre).button, &b);

  // Hidden buttons, and buttons on hidden canvases, are not hit.
  b.gameObject().SetActive(false);
  EXPECT_EQ(s.ui->raycast(centre).button, nullptr);
  b.gameObject().SetActive(true);
  s.canvas->SetActive(false);
  EXPECT_EQ(s.ui->raycast(centre).graphic, nullptr);
}

TEST(ButtonHits, LaterCanvasSortingOrderIsOnTop) {
  UiScene s;
  int low = 0, high = 0;
  GameObject& second = s.world.CreateObject("Overlay");
  second.AddComponent<Canvas>().setSortingOrder(5);
  s.button("Under", nullptr, {0, 0}, {300, 300}, &low);
  Button& over = s.button("Over", &second, {0, 0}, {300, 300}, &high);
  Vec2 p = s.screenPointIn(over.gameObject());
  s.tap(p);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  second.GetComponent<Canvas>()->setSortingOrder(-1);
  s.tap(p);
  EXPECT_EQ(low, 1);
}

TEST(ButtonHits, MasksLimitHitsAndInvertedImagesAreHitOutside) {
  UiScene s;
  auto& mask = s.box("Mask", nullptr, {0, 0}, {200, 200});
  mask.gameObject().AddComponent<Image>().setMask(true);
  int clicks = 0;
  Button& inside = s.button("Big", &mask.gameObject(), {0, 0}, {800, 800}, &clicks);
  EXPECT_EQ(s.ui->raycast(s.screenPointIn(inside.gameObject())).button, &inside);
  EXPECT_EQ(s.ui->raycast(s.screenPointIn(inside.gameObject(), {0.9f, 0.5f})).button, nullptr)
      << "outside the mask's rectangle";

  auto& cover = s.box("Cover", &mask.gameObject(), {0, 0}, {800, 800});
  auto& inv = cover.gameObject().AddComponent<InvertedMaskImage>();
  EXPECT_EQ(s.ui->raycast(s.screenPointIn(cover.gameObject(), {0.9f, 0.5f})).graphic, &inv);
  EXPECT_EQ(s.ui->raycast(s.screenPointIn(cover.gameObject())).graphic, static_cast<Graphic*>(inside.gameObject().GetComponent<Image>()));
}

TEST(ButtonClicks, ClickOnReleaseInsideOnly) {
  UiScene s;
  int clicks = 0;
  Button& b = s.button("Retry", nullptr, {0, 0}, {300, 120}, &clicks);
  Vec2 in = s.screenPointIn(b.gameObject());
  Vec2 out = s.screenPointIn(b.gameObject(), {1.5f, 0.5f});

  EXPECT_TRUE(s.ui->pointerDown(1, in));
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(clicks, 0) << "nothing on the way down";
  s.ui->pointerUp(1, in);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.isPressed());

  // Down inside, up outside: no click.
  s.ui->pointerDown(2, in);
  s.ui->pointerMove(2, out);
  s.ui->pointerUp(2, out);
  EXPECT_EQ(clicks, 1);

  // Down outside, up inside: the touch was never the button's.
  EXPECT_FALSE(s.ui->pointerDown(3, out));
  s.ui->pointerUp(3, in);
  EXPECT_EQ(clicks, 1);

  // Down outside, wander in and out, come back and lift inside: still a click.
  s.ui->pointerDown(4, in);
  s.ui->pointerMove(4, out);
  s.ui->pointerMove(4, in);
  s.ui->pointerUp(4, in);
  EXPECT_EQ(clicks, 2);
}

TEST(ButtonClicks, SwitchedOffButtonTakesTheTouchButNeverClicks) {
  UiScene s;
  int clicks = 0;
  Button& b = s.button("Next", nullptr, {0, 0}, {300, 120}, &clicks);
  Image& img = *b.gameObject().GetComponent<Image>();
  b.setInteractable(false);
  EXPECT_EQ(img.drawColor(), b.disabledTint) << "switched-off look";
  Vec2 in = s.screenPointIn(b.gameObject());
  EXPECT_TRUE(s.ui->pointerDown(1, in)) << "still the UI's touch";
  s.ui->pointerUp(1, in);
  EXPECT_FALSE(b.click());
  EXPECT_EQ(clicks, 0);

  b.setInteractable(true);
  EXPECT_EQ(img.drawColor(), Color::white());
  s.ui->pointerDown(1, in);
  EXPECT_EQ(img.drawColor(), b.pressedTint) << "pressed look";
  s.ui->pointerUp(1, in);
  EXPECT_EQ(clicks, 1);

  // A disabled component lets the touch through to what is behind.
  b.setEnabled(false);
  EXPECT_FALSE(s.ui->pointerDown(2, in));

  // The button finds its graphic even when the image was added after it.
  auto& late = s.box("Late", nullptr, {0, 500}, {100, 100});
  Button& lb = late.gameObject().AddComponent<Button>();
  Image& limg = late.gameObject().AddComponent<Image>();
  lb.setInteractable(false);
  EXPECT_EQ(limg.drawColor(), lb.disabledTint);
}

TEST(ButtonClicks, ListenersRunInOrderAndAFailingOneIsLogged) {
  UiScene s;
  std::vector<int> order;
  Button& b = s.button("Home", nullptr, {0, 0}, {300, 120}, nullptr);
  b.onClick().addListener([&] { order.push_back(1); });
  b.onClick().addListener([] { throw std::runtime_error("broken handler"); });
  b.onClick().addListener([&] { order.push_back(3); });
  log::CaptureSink capture;
  s.tap(s.screenPointIn(b.gameObject()));
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(capture.contains("broken handler"));
}

TEST(ButtonClicks, AButtonDestroyedWhilePressedEndsThePressQuietly) {
  UiScene s;
  int clicks = 0;
  Button& b = s.button("Gone", nullptr, {0, 0}, {300, 120}, &clicks);
  Vec2 in = s.screenPointIn(b.gameObject());
  s.ui->pointerDown(1, in);
  s.world.Destroy(&b.gameObject());
  eng::FrameDriver(s.world).step();
  s.ui->pointerUp(1, in);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(s.ui->owns(1));
}

// The finger input asks the UI at each finger down; a finger on a button never reaches the
// finger handlers (aiming), for its whole life, and clicks the button when lifted.
TEST(ButtonFingers, TouchOnAButtonDoesNotReachAFingerHandler) {
  UiScene s;
  auto& input = s.world.AddSystem(std::make_unique<FingerInput>());
  s.ui->connect(input);
  int clicks = 0;
  Button& b = s.button("Hint", nullptr, {400, 900}, {200, 200}, &clicks);
  int downs = 0, helds = 0, ups = 0;
  FingerSubscription sub = input.subscribe({[&](const Finger&) { ++downs; }, [&](const Finger&) { ++helds; },
                                            [&](const Finger&) { ++ups; }});
  FrameDriver frames(s.world);

  Vec2 onButton = s.screenPointIn(b.gameObject());
  input.pointerDown(1, onButton);
  frames.step();
  input.pointerMove(1, onButton + Vec2{5, 5});
  frames.step();
  input.pointerUp(1, onButton);
  frames.step();
  EXPECT_EQ(downs + helds + ups, 0);
  EXPECT_EQ(clicks, 1);

  // The same finger on the board reaches the handlers and clicks nothing.
  Vec2 onBoard{100, 300};
  input.pointerDown(2, onBoard);
  frames.step();
  input.pointerUp(2, onBoard);
  frames.step();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  // A finger that starts on the board and slides over the button stays the board's.
  input.pointerDown(3, onBoard);
  frames.step();
  input.pointerMove(3, onButton);
  frames.step();
  input.pointerUp(3, onButton);
  frames.step();
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonFingers, PlainImagesAndTextsLetTouchesThrough) {
  UiScene s;
  auto& input = s.world.AddSystem(std::make_unique<FingerInput>());
  UiSystem::install(s.world);  // connects to the input now present
  auto& caption = s.box("Caption", nullptr, {0, 900}, {800, 150});
  caption.gameObject().AddComponent<Text>("STAGE 1");
  int downs = 0;
  FingerSubscription sub = input.subscribe({[&](const Finger&) { ++downs; }, {}, {}});
  input.pointerDown(1, s.screenPointIn(caption.gameObject()));
  FrameDriver(s.world).step();
  EXPECT_EQ(downs, 1);
}

// A button drawn smaller than a fingertip takes touches a fingertip's size around its centre;
// what is drawn over it, or another button touched directly, still wins.
TEST(ButtonReach, SmallButtonsTakeAFingertipAroundThem) {
  struct Case {
    const char* what;
    float minimum;   // screen pixels
    Vec2 offset;     // from the small button's centre
    const char* hit; // button expected, "" for none
  };
  const Case cases[] = {
      {"on its art", 88, {0, 0}, "Small"},
      {"beside its art, within reach", 88, {40, 0}, "Small"},
      {"above its art, within reach", 88, {0, -42}, "Small"},
      {"beyond reach", 88, {50, 0}, ""},
      {"no reach set", 0, {40, 0}, ""},
      {"a neighbour touched directly", 88, {-40, 0}, "Neighbour"},
      {"under a panel drawn over it", 88, {0, 40}, ""},
      {"nearer to it than to a small neighbour", 88, {-30, -30}, "Small"},
      {"nearer to the small neighbour", 88, {-40, -40}, "Low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_test::UiScene s;
    s.ui->setMinimumHit(c.minimum);
    Button& small = s.button("Small", nullptr, {0, 0}, {40, 40}, nullptr);
    s.button("Neighbour", nullptr, {-100, 0}, {120, 40}, nullptr);
    s.box("Panel", nullptr, {0, 50}, {300, 40}).gameObject().AddComponent<Image>();  // drawn after both
    s.button("Low", nullptr, {-50, -70}, {40, 40}, nullptr);  // drawn last, its reach meeting Small's
    const Vec2 at = s.screenPointIn(small.gameObject()) + c.offset;
    Button* b = s.ui->raycast(at).button;
    EXPECT_EQ(b ? b->gameObject().name() : std::string(), c.hit);
  }
}
