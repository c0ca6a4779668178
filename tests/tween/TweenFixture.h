// Shared set-up for the tween tests: a World with the tween service and a frame driver.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/World.h"
#include "platform/tween/Tweens.h"

namespace tween_test {

// Frames of 0.1 s keep the timelines readable; paths use 1/60 where the frame rate matters.
class TweenWorld : public ::testing::Test {
 protected:
  explicit TweenWorld(float frame = 0.1f) : driver(world, frame) {
    tweens = &world.AddSystem(std::make_unique<eng::Tweens>(world));
  }

  // Game time of the current frame.
  double now() const { return world.time().time; }
  eng::GameObject& object(const char* name = "obj", eng::GameObject* parent = nullptr) {
    return world.CreateObject(name, parent);
  }

  eng::World world;
  eng::FrameDriver driver;
  eng::Tweens* tweens = nullptr;
};

// Runs a function in Update, to start tweens the way components do.
class Hook : public eng::Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// A plain float the tests tween through a getter and setter, counting writes.
struct Box {
  float value = 0;
  int writes = 0;
  auto getter() {
    return [this] { return value; };
  }
  auto setter() {
    return [this](float v) {
      value = v;
      ++writes;
    };
  }
};

}  // namespace tween_test
