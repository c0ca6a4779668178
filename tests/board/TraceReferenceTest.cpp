// The guide trace on every shipped stage, against a plain reference: the same reflections cast
// with the plain loop over every shape (no box arrays, no four-wide sweep). Every point of every
// path must agree to the last bit, over a sweep of aims across the board.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "app/headless/BoardGame.h"
#include "platform/physics/Physics2D.h"
#include "play/GuideLineDrawer.h"
#include "stage/ShippedStages.h"

namespace {

bool reflects(const eng::Collider2D& c) { return c.CompareTag("box") || c.CompareTag("STAR"); }

// The tracer's loop with raycastPlain in place of raycast.
std::vector<eng::Vec2> referenceTrace(eng::Physics2D& physics, eng::Vec2 start, eng::Vec2 aim) {
  constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  std::vector<eng::Vec2> points{start};
  eng::RaycastHit2D hit = physics.raycastPlain(start, aim - start);
  if (!hit) return points;
  eng::Vec2 prev = start;
  for (int i = 0; i < GuideLineDrawer::maxLineCount && reflects(*hit.collider); ++i) {
    points.push_back(hit.point);
    const eng::Vec2 r = eng::reflect(hit.point - prev, hit.normal).normalized();
    prev = hit.point;
    hit = physics.raycastPlain(prev, r, kUnlimited, eng::kDefaultRaycastLayers, hit.collider);
    if (!hit) break;
  }
  if (hit) points.push_back(hit.point);
  return points;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TraceReference, EveryShippedStageTracesThePlainPathToTheLastBit) {
  std::vector<std::string> documents;
  for (const ShippedStage& s : ShippedStages()) documents.emplace_back(s.text);
  ASSERT_EQ(documents.size(), 80u);
  headless::BoardGame game(documents);
  eng::Physics2D& physics = *game.world().system<eng::Physics2D>();
  size_t points = 0, longest = 0;
  for (int stage = 0; stage < static_cast<int>(documents.size()); ++stage) {
    game.startStage(stage);
    game.step(30);  // the first ball settles in the slot
    GuideLineDrawer& guide = *game.board().guideLine;
    ASSERT_TRUE(guide.startPos.get()) << "stage " << stage;
    const eng::Vec2 start = guide.startPos.get()->transform().position().xy();
    // Aims every quarter degree over the upper half-plane, 6 units out.
    for (int k = 8; k <= 712; ++k) {
      const float a = static_cast<float>(k) * 0.25f * eng::kDeg2Rad;
      const eng::Vec2 aim = start + eng::Vec2{std::cos(a), std::sin(a)} * 6.0f;
      guide.DrawGuide({aim, 0});
      const std::vector<eng::Vec3>& got = guide.ReturnPointList();
      const std::vector<eng::Vec2> want = referenceTrace(physics, start, aim);
      ASSERT_EQ(got.size(), want.size()) << "stage " << stage << ", aim " << k * 0.25f << " degrees";
      for (size_t j = 1; j < got.size(); ++j)
        ASSERT_TRUE(sameBits(got[j].x, want[j].x) && sameBits(got[j].y, want[j].y))
            << "stage " << stage << ", aim " << k * 0.25f << " degrees, point " << j;
      points += got.size();
      longest = std::max(longest, got.size());
    }
  }
  EXPECT_EQ(longest, static_cast<size_t>(GuideLineDrawer::kMaxPathPoints)) << "some aim bounces 30 times";
  std::printf("compared %zu points\n", points);
}

}  // namespace
