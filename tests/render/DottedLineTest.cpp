// Dotted line (data side): dot placement and when the dots go.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/DottedLine.h"

using namespace eng;

namespace {

struct DotCase {
  Vec2 from, to;
  float spacing;
  std::vector<Vec2> dots;
};

TEST(DottedLine, DotsFromTheStartEverySpacingNoneAtOrBeyondTheEnd) {
  const std::vector<DotCase> cases{
      {{0, 0}, {1, 0}, 0.25f, {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}}},  // end on a multiple: no dot there
      {{0, 0}, {0, 1.1f}, 0.5f, {{0, 0}, {0, 0.5f}, {0, 1}}},
      {{1, 1}, {4, 5}, 2.5f, {{1, 1}, {2.5f, 3}}},                           // along a 3-4-5 diagonal
      {{2, 2}, {2.1f, 2}, 0.3f, {{2, 2}}},                                    // shorter than one spacing
      {{5, 5}, {5, 5}, 0.3f, {}},                                             // no length
      {{0, 0}, {-0.9f, 0}, 0.3f, {{0, 0}, {-0.3f, 0}, {-0.6f, 0}}},
  };
  for (const DotCase& c : cases) {
    DottedLine line;
    line.drawSegment(c.from, c.to, c.spacing);
    ASSERT_EQ(line.dots().size(), c.dots.size()) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    for (size_t i = 0; i < c.dots.size(); ++i) {
      EXPECT_NEAR(line.dots()[i].x, c.dots[i].x, 1e-5f);
      EXPECT_NEAR(line.dots()[i].y, c.dots[i].y, 1e-5f);
    }
  }
}

TEST(DottedLine, BadSpacingOrEndsDrawNothingAndSayWhy) {
  log::CaptureSink sink;
  DottedLine line;
  line.drawSegment({0, 0}, {1, 0}, 0);
  line.drawSegment({0, 0}, {1, 0}, -1);
  line.drawSegment({0, 0}, {NAN, 0}, 0.1f);
  EXPECT_TRUE(line.dots().empty());
  EXPECT_EQ(sink.count("DottedLine"), 3u);
  line.drawSegment({0, 0}, {1e6f, 0}, 1e-3f);
  EXPECT_EQ(line.dots().size(), static_cast<size_t>(DottedLine::kMaxDotsPerSegment));
}

// Requests come from finger events, which run before the frame's physics steps.
class Requester : public System {
 public:
  explicit Requester(DottedLine& line) : line_(line) {}
  void onInput(World&) override {
    for (int i = 0; i < segmentsNextFrame; ++i) line_.drawSegment({0, 0}, {1, 0}, 0.5f);
    segmentsNextFrame = 0;
  }
  void onRender(World&) override { shown.push_back(line_.dots().size()); }
  int segmentsNextFrame = 0;
  std::vector<size_t> shown;

 private:
  DottedLine& line_;
};

TEST(DottedLine, ShownWhileRequestedAndGoneAtTheFirstStepAfter) {
  World world;
  DottedLine& line = world.AddSystem(std::make_unique<DottedLine>());
  Requester& req = world.AddSystem(std::make_unique<Requester>(line));
  FrameDriver driver(world, 0.02f);  // one physics step per frame
  for (int i = 0; i < 3; ++i) {
    req.segmentsNextFrame = 2;  // two dots per segment
    driver.step();
  }
  EXPECT_EQ(req.shown, (std::vector<size_t>{4, 4, 4})) << "each frame's line is drawn, never doubled";
  driver.step();  // finger lifted
  EXPECT_EQ(req.shown.back(), 0u);
  EXPECT_TRUE(line.dots().empty());
}

TEST(DottedLine, FramesWithoutAStepShowEverythingSinceTheLastStep) {
  World world;
  DottedLine& line = world.AddSystem(std::make_unique<DottedLine>());
  Requester& req = world.AddSystem(std::make_unique<Requester>(line));
  FrameDriver driver(world, 0.008f);  // steps at 0.02 s: frames 3, 5, 8, ...
  for (int i = 0; i < 5; ++i) {
    req.segmentsNextFrame = 1;
    driver.step();
  }
  // frame 1, 2: accumulate; 3: step drops frames 1-2; 4: adds; 5: step drops 3-4
  EXPECT_EQ(req.shown, (std::vector<size_t>{2, 4, 2, 4, 2}));
  driver.step(2);  // frames 6, 7: no request, no step: stays
  EXPECT_EQ(req.shown.back(), 2u);
  driver.step();  // frame 8 steps: gone
  EXPECT_EQ(req.shown.back(), 0u);
}

}  // namespace
