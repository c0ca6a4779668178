// Screen fitting: camera widening, button shrinking and the narrow-screen board scale, applied
// once at start from the screen's pixel size.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <tuple>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/BtnScaleSetter.h"
#include "screens/InGameScaler.h"
#include "screens/ResolutionSetter.h"

namespace {

// Each row holds a screen size in pixels and the ratios expected once fitting has run, and the
// parameterised test builds a small world for it. With x = (h / 2208) / (w / 1242), a screen
// narrower than 9:16 widens the camera by x and multiplies the listed buttons by 1 / x. The board
// follows its own aspect test, and its scale is also kept in a static that outlives each world.
struct FitCase {
  const char* name;
  int w, h;
  float cameraFactor;  // orthographic size after / before
  float buttonScale;   // each btnList entry
  float centreScale;   // btnCenter
  float boardScale;    // InGameScaler's object and InGameScaler::scale
};

// For 1080 x 2340, x is 1.059783 / 0.869565 = 1.21875, so buttons get 0.820513 and the centre
// button 0.48 + 0.5 * 0.820513 = 0.890256. The tablet's x would be 0.75, yet its row stays at 1:
// wider screens are left alone. At 1:2, x is 1.125 but the board keeps 1.
const FitCase kCases[] = {
    {"9:16 reference", 1242, 2208, 1.0f, 1.0f, 1.0f, 1.0f},
    {"9:16 smaller", 1080, 1920, 1.0f, 1.0f, 1.0f, 1.0f},
    {"tall phone", 1080, 2340, 1.21875f, 0.820513f, 0.890256f, 0.9f},
    {"tablet 3:4", 1536, 2048, 1.0f, 1.0f, 1.0f, 1.0f},
    {"exactly 1:2", 1000, 2000, 2000.0f / 2208 / (1000.0f / 1242), 2208.0f / 2000 / (1242.0f / 1000),
     0.48f + 0.5f * (2208.0f / 2000 / (1242.0f / 1000)), 1.0f},
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, AdaptsCameraButtonsAndBoardOnce) {
  const FitCase& c = GetParam();
  // The static survives from one test to the next in the same process, so it is reset here and
  // again at the end.
  InGameScaler::scale = 1.0f;
  eng::World world;
  auto& screen = world.AddSystem(std::make_unique<eng::Screen>(c.w, c.h));
  // Starts away from 60, so the check after the tick proves that a component set it.
  world.time().targetFrameRate = -1;

  eng::RectTransform *btnA = nullptr, *btnB = nullptr, *centre = nullptr;
  eng::Camera* camera = nullptr;
  eng::GameObject* board = nullptr;
  world.Batch([&] {
    auto& cam = world.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.AddComponent<eng::Camera>();
    camera->setOrthographicSize(11.04f);
    cam.AddComponent<ResolutionSetter>();

    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    btnA = &world.CreateObject("A", &canvas).AddComponent<eng::RectTransform>();
    btnB = &world.CreateObject("B", &canvas).AddComponent<eng::RectTransform>();
    // Starting at 2 tells multiplying the existing scale apart from overwriting it.
    btnB->transform().setLocalScale({2, 2, 2});
    centre = &world.CreateObject("Centre", &canvas).AddComponent<eng::RectTransform>();
    auto& setter = canvas.AddComponent<BtnScaleSetter>();
    setter.btnList = {btnA, btnB};
    setter.btnCenter = centre;

    board = &world.CreateObject("Board");
    board->AddComponent<InGameScaler>();
  });
  // The board scales when created, the others when started.
  EXPECT_NEAR(board->transform().localScale().x, c.boardScale, 1e-5f);
  world.tick(1.0f / 60);

  EXPECT_NEAR(camera->orthographicSize(), 11.04f * c.cameraFactor, 1e-4f);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  EXPECT_NEAR(btnA->transform().localScale().x, c.buttonScale, 1e-5f);
  EXPECT_NEAR(btnA->transform().localScale().z, c.buttonScale, 1e-5f);
  EXPECT_NEAR(btnB->transform().localScale().y, 2 * c.buttonScale, 1e-5f);
  EXPECT_NEAR(centre->transform().localScale().x, c.centreScale, 1e-5f);
  EXPECT_NEAR(board->transform().localScale().y, c.boardScale, 1e-5f);
  EXPECT_FLOAT_EQ(board->transform().localScale().z, 1.0f);
  EXPECT_FLOAT_EQ(InGameScaler::scale, c.boardScale);

  // A later resize changes nothing.
  screen.setSize(1000, 3000);
  // Refitting to 1000 x 3000 would give a camera factor of 1.6875, so a second run would show in
  // these checks.
  world.tick(1.0f / 60);
  EXPECT_NEAR(camera->orthographicSize(), 11.04f * c.cameraFactor, 1e-4f);
  EXPECT_NEAR(btnA->transform().localScale().x, c.buttonScale, 1e-5f);
  InGameScaler::scale = 1.0f;
}

INSTANTIATE_TEST_SUITE_P(Screens, Fitting, ::testing::ValuesIn(kCases),
                         [](const auto& p) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "9:16 reference" becomes "9_16_reference"; names must stay unique
                           // after the replacement.
                           std::string n = p.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The 1:2 case above only shows the camera and buttons moving; the board's test is strict.
TEST(FittingEdge, BoardScalerNeedsStrictlyNarrowerThanOneToTwo) {
  // 999 / 2000 is 0.4995, just under one half, while 1000 / 2000 is exactly on the limit. No tick
  // is needed, since the board scales on creation.
  for (auto [w, h, narrow] : {std::tuple{1000, 2000, false}, std::tuple{999, 2000, true}}) {
    InGameScaler::scale = 1.0f;
    eng::World world;
    world.AddSystem(std::make_unique<eng::Screen>(w, h));
    auto& board = world.CreateObject("Board");
    auto& scaler = board.AddComponent<InGameScaler>();
    EXPECT_EQ(board.transform().localScale().x == scaler.iPhoneXScale, narrow) << w << " x " << h;
  }
  InGameScaler::scale = 1.0f;
}

}  // namespace
