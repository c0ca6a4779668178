// The game's synthesised clips: all twelve exist, are short, click-free, distinct, and the
// escalating steps really rise in pitch.
#include "scene/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int kRate = 44100;

// Period by autocorrelation over a window after the attack; good enough for tonal clips.
double pitchHz(const eng::AudioClip& clip, double from = 0.01, double length = 0.04) {
  // At 44100 Hz the window starts at sample 441 and spans 1764 samples, and the lags run from 11
  // to 294, roughly 4000 down to 150 Hz. The loop reads up to start + n + maxLag, so a clip must
  // hold at least 2499 samples, about 0.057 s.
  const auto start = static_cast<size_t>(from * clip.sampleRate);
  const auto n = static_cast<size_t>(length * clip.sampleRate);
  const size_t minLag = clip.sampleRate / 4000, maxLag = clip.sampleRate / 150;
  double best = -1e9;
  size_t bestLag = 0;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    double sum = 0;
    for (size_t i = start; i < start + n; ++i) sum += clip.samples[i] * clip.samples[i + lag];
    if (sum > best * 1.0001) {  // the first (shortest) of equal peaks is the period
      best = sum;
      bestLag = lag;
    }
  }
  return static_cast<double>(clip.sampleRate) / bestLag;
}

// Uses absolute values, so a negative swing counts as much as a positive one.
float peak(const eng::AudioClip& clip) {
  float p = 0;
  for (float s : clip.samples) p = std::max(p, std::abs(s));
  return p;
}

// The list is kept by hand: a clip added to SoundClips is not checked until it is named here, and
// the expected count of 12 changes with it.
std::vector<eng::AudioClipPtr> all(const scene::SoundClips& c) {
  return {c.soundBtn, c.lightOn0, c.lightOn1, c.lightOn2, c.star0, c.star1,
          c.star2,    c.bound,    c.clear,    c.clearBG,  c.unlock, c.laser};
}

// The clips are built once for the whole suite and shared by its tests, which reach them through a
// const reference.
class Sounds : public testing::Test {
 protected:
  static void SetUpTestSuite() { clips_ = new scene::SoundClips(scene::buildSoundClips(kRate)); }
  static void TearDownTestSuite() { delete clips_; }
  static const scene::SoundClips& clips() { return *clips_; }
  static scene::SoundClips* clips_;
};
scene::SoundClips* Sounds::clips_ = nullptr;

TEST_F(Sounds, TwelveShortCleanClips) {
  std::set<std::string> names;
  for (const auto& clip : all(clips())) {
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name);
    names.insert(clip->name);
    EXPECT_EQ(clip->sampleRate, kRate);
    EXPECT_GT(clip->duration(), 0.05);
    EXPECT_LT(clip->duration(), clip == clips().clearBG ? 4.0 : 1.2);
    EXPECT_GT(peak(*clip), 0.2f);
    EXPECT_LE(peak(*clip), 0.6f);  // headroom for overlaps
    // Silence follows the last sample, so a clip ending far from zero would jump there audibly.
    EXPECT_LT(std::abs(clip->samples.back()), 1e-3f) << "click at the end";
    EXPECT_LT(std::abs(clip->samples.front()), 0.05f) << "click at the start";
  }
  // The set merges equal names, so a name used twice would bring the size below 12.
  EXPECT_EQ(names.size(), 12u);
}

TEST_F(Sounds, EscalatingStepsRiseInPitch) {
  const double l0 = pitchHz(*clips().lightOn0), l1 = pitchHz(*clips().lightOn1), l2 = pitchHz(*clips().lightOn2);
  // Lags are whole samples, so the measured pitch is coarse: 1046.5 Hz has a period of 42.1
  // samples, lag 42 reads as 1050 Hz and lag 43 as about 1026 Hz. The tolerance of 25 admits both.
  EXPECT_NEAR(l0, 1046.5, 25);
  // Each step must rise by more than 10 percent, well above the error of about 2 percent that one
  // sample of lag makes here.
  EXPECT_LT(l0 * 1.1, l1);
  EXPECT_LT(l1 * 1.1, l2);
  const double s0 = pitchHz(*clips().star0), s1 = pitchHz(*clips().star1), s2 = pitchHz(*clips().star2);
  EXPECT_LT(s0 * 1.05, s1);
  EXPECT_LT(s1 * 1.05, s2);
}

TEST_F(Sounds, ClipsAreDistinct) {
  const auto list = all(clips());
  for (size_t i = 0; i < list.size(); ++i) {
    // Starting at i + 1 compares each pair once and no clip with itself: 66 pairs for 12 clips.
    for (size_t j = i + 1; j < list.size(); ++j) {
      EXPECT_NE(list[i]->samples, list[j]->samples) << list[i]->name << " vs " << list[j]->name;
    }
  }
  // The jingle runs on under the fanfare.
  EXPECT_GT(clips().clearBG->duration(), clips().clear->duration() * 2);
}

TEST_F(Sounds, SameRecipeSameSamples) {
  const scene::SoundClips again = scene::buildSoundClips(kRate);
  EXPECT_EQ(again.unlock->samples, clips().unlock->samples);  // seeded noise, no randomness per run
  // A second rate shows that the argument reaches the clip.
  EXPECT_EQ(scene::buildSoundClips(22050).clear->sampleRate, 22050);
}

}  // namespace
