/*
 * Drains a queue of jobs from the front and turns to unpainted pictures once that queue is empty.
 * onEndOfFrame sets a deadline that work polls between steps, while finish runs the same two
 * stages without looking at the time.
 */
#include "platform/render/WorkAhead.h"

#include <chrono>

#include "platform/engine/World.h"
#include "platform/render/Picture.h"

namespace eng {

void WorkAhead::finish() {
  while (!jobs_.empty()) {
    while (jobs_.front()()) {
    }
    jobs_.pop_front();
  }
  paintPending([] { return true; });
}

bool WorkAhead::hasWork() const { return !jobs_.empty() || picturesWaitingForPaint() > 0; }

void WorkAhead::onEndOfFrame(World& world) {
  const double now = world.time().realtimeSinceStartup;
  if (world.activeScene() != scene_) {
    scene_ = world.activeScene();
    sceneStart_ = now;
    return;
  }
  if (now - sceneStart_ < holdSeconds_) return;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::microseconds(static_cast<long long>(budgetMs_ * 1000));
  work([&] { return Clock::now() < until; });
}

void WorkAhead::work(const std::function<bool()>& more) {
  while (!jobs_.empty() && more()) {
    // A job that returns true stays at the front, so a later call resumes it before any other job
    // starts.
    if (!jobs_.front()()) jobs_.pop_front();
  }
  if (jobs_.empty()) paintPending(more);
}

}  // namespace eng
