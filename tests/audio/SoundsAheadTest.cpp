// The clips made ahead during the logo, a tone a step, are the clips the scene would have
// made itself, however far the work got before the scene asked.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "feedback/SoundManager.h"
#include "platform/device/Clock.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/World.h"
#include "platform/render/WorkAhead.h"
#include "scene/Services.h"
#include "scene/Sounds.h"

namespace {

std::vector<eng::AudioClipPtr> all(const scene::SoundClips& c) {
  return {c.soundBtn, c.lightOn0, c.lightOn1, c.lightOn2, c.star0, c.star1,
          c.star2,    c.bound,    c.clear,    c.clearBG,  c.unlock, c.laser};
}

scene::SoundClips assigned(const SoundManager& m) {
  return {m.soundBtn, m.lightOn0, m.lightOn1, m.lightOn2, m.star0, m.star1, m.star2,
          m.bound,    m.clear,    m.clearBG,  m.unlock,   m.laser};
}

}  // namespace

TEST(SoundsAhead, SameClipsWhereverTheWorkStopped) {
  char pattern[] = "/tmp/lumenshot-sounds-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::filesystem::path dir = pattern;
  // Each case its own rate: the clips are shared by every world of the process.
  const struct {
    int rate;
    int steps;  // -1: all of them
  } cases[] = {{8001, 0}, {8002, 1}, {8003, 40}, {8004, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    eng::WorkAhead ahead;
    scene::soundClipsAhead(ahead, c.rate);
    int left = c.steps;
    ahead.work([&] { return left < 0 || left-- > 0; });
    EXPECT_EQ(ahead.jobsWaiting(), c.steps < 0 ? 0u : 1u);
    eng::World world;
    eng::PrefStore prefs(dir / ("prefs" + std::to_string(c.rate)));
    eng::FakeClock clock;
    scene::ServiceOptions so;
    so.prefs = &prefs;
    so.clock = &clock;
    so.soundSampleRate = c.rate;
    scene::Services s = scene::buildServices(world, so);
    ASSERT_TRUE(s.sound);
    const auto expected = all(scene::buildSoundClips(c.rate));
    const auto got = all(assigned(*s.sound));
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(got[i]);
      SCOPED_TRACE(expected[i]->name);
      EXPECT_EQ(got[i]->name, expected[i]->name);
      EXPECT_EQ(got[i]->samples, expected[i]->samples);
    }
    ahead.finish();  // what was left finds the clips made and makes nothing more
    EXPECT_EQ(ahead.jobsWaiting(), 0u);
  }
  std::filesystem::remove_all(dir);
}
