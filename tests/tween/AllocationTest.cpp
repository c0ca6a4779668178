// Running tweens allocate nothing per frame: counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "TweenFixture.h"
#include "support/AllocationCounter.h"

using testing_support::allocationCount;

namespace {

using eng::Ease;
using eng::Vec3;

// A mix like a busy board: endless value loops, endless sequences, paths that restart.
TEST(TweenAllocation, SteadyStateUpdateAllocatesNothing) {
  eng::Tweens tweens;
  std::vector<tween_test::Box> boxes(120);
  std::vector<Vec3> positions(40);
  const std::vector<Vec3> points = {{0, 0, 0}, {3, 4, 0}, {3, 10, 0}};
  for (auto& b : boxes) tweens.to(b.getter(), b.setter(), 1.0f, 0.7f).setLoops(-1);
  for (int i = 0; i < 40; ++i) {
    auto& p = positions[static_cast<size_t>(i)];
    tweens.path([&p](Vec3 v) { p = v; }, points, 0.5f).setEase(Ease::Linear).setLoops(-1);
  }
  for (int i = 0; i < 40; i += 2) {
    auto& a = boxes[static_cast<size_t>(i)];
    auto& b = boxes[static_cast<size_t>(i + 1)];
    tweens.sequence()
        .append(tweens.to(a.getter(), a.setter(), 2.0f, 0.3f))
        .join(tweens.to(b.getter(), b.setter(), 2.0f, 0.2f))
        .appendInterval(0.1f)
        .appendCallback([] {})
        .setLoops(-1);
  }
  for (int i = 0; i < 10; ++i) tweens.update(1.0f / 60, 1.0f / 60);
  const long before = allocationCount();
  for (int i = 0; i < 600; ++i) tweens.update(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(allocationCount() - before, 0);
  EXPECT_EQ(tweens.activeCount(), 120 + 40 + 20);
}

// Tweens that finish and are replaced reuse their slots: churn settles to the builders' own
// allocations (getter/setter holders), not to growth of the service.
TEST(TweenAllocation, FinishedTweensFreeTheirSlotsForReuse) {
  eng::Tweens tweens;
  tween_test::Box box;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 20; ++i) tweens.to(box.getter(), box.setter(), 1.0f, 0.05f);
    tweens.update(0.1f, 0.1f);
    tweens.update(0.1f, 0.1f);
  }
  EXPECT_EQ(tweens.activeCount(), 0);
  tweens.to(box.getter(), box.setter(), 1.0f, 0.05f);
  const long before = allocationCount();
  tweens.update(0.1f, 0.1f);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(allocationCount() - before, 0);
}

}  // namespace
