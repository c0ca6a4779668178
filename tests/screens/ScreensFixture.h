// A world with the tween service, a screen and a frame driver of 0.05 s frames, for the
// screen components that animate.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"

namespace screens_test {

class ScreensWorld : public ::testing::Test {
 protected:
  ScreensWorld() {
    world.AddSystem(std::make_unique<eng::Screen>(1242, 2208));
    tweens = &world.AddSystem(std::make_unique<eng::Tweens>(world));
  }
  // Game seconds, in whole frames.
  void run(double seconds) { driver.stepSeconds(seconds); }

  eng::World world;
  eng::Tweens* tweens = nullptr;
  eng::FrameDriver driver{world, 0.05f};
};

}  // namespace screens_test
