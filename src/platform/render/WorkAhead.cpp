#include "platform/render/WorkAhead.h"

#include <chrono>

#include "platform/engine/World.h"
#include "platform/render/Picture.h"

namespace eng {

void WorkAhead::finish() {
  while (!jobs_.empty()) {
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
  }
  paintPending([] { return true; });
}

void WorkAhead::onEndOfFrame(World& world) {
  if (world.activeScene() != scene_) {
    scene_ = world.activeScene();
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::microseconds(static_cast<long long>(budgetMs_ * 1000));
  auto more = [&] { return Clock::now() < until; };
  while (!jobs_.empty() && more()) {
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
  }
  if (jobs_.empty()) paintPending(more);
}

}  // namespace eng
