// Mixer: sums of overlapping one-shots, saturation instead of wrap-around, the voice pool,
// resampling, and the hand-over between the main thread and the output thread.
// GCC 12 at -O3 reports a false -Wrestrict inside std::string's copy (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace {

eng::AudioClipPtr constant(float value, size_t frames, int rate = 44100, const char* name = "c") {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  clip->sampleRate = rate;
  clip->samples.assign(frames, value);
  return clip;
}

eng::AudioClipPtr ramp(size_t frames, int rate = 44100) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->sampleRate = rate;
  for (size_t i = 0; i < frames; ++i) clip->samples.push_back(static_cast<float>(i) / frames);
  return clip;
}

TEST(Mixer, OneClipIsCopiedToEveryChannelThenSilence) {
  eng::Mixer mixer({44100, 2});
  ASSERT_TRUE(mixer.play(ramp(100)));
  std::vector<float> out(2 * 150, -9.0f);
  mixer.mix(out.data(), 150);
  for (size_t i = 0; i < 100; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], i / 100.0f) << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], i / 100.0f) << i;
  }
  for (size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  mixer.collect();
  EXPECT_EQ(mixer.playingCount(), 0u);
}

// A second one-shot started while the first sounds adds to it and does not cut it.
TEST(Mixer, OverlappingOneShotsSum) {
  eng::Mixer mixer({44100, 1});
  mixer.play(constant(0.25f, 1000, 44100, "a"));
  std::vector<float> out(300);
  mixer.mix(out.data(), 300);
  mixer.play(constant(0.5f, 1000, 44100, "b"));
  ASSERT_EQ(mixer.playingCount(), 2u);
  EXPECT_EQ(mixer.playing()[0]->name, "a");
  EXPECT_EQ(mixer.playing()[1]->name, "b");

  mixer.mix(out.data(), 300);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  out.resize(600);
  mixer.mix(out.data(), 600);  // a ends after 400 of these frames, b sounds on
  EXPECT_FLOAT_EQ(out[399], 0.75f);
  EXPECT_FLOAT_EQ(out[400], 0.5f);
  mixer.collect();
  ASSERT_EQ(mixer.playingCount(), 1u);
  EXPECT_EQ(mixer.playing()[0]->name, "b");
}

// Integer mixing would wrap 2 x 30000 round to a large negative sample; ours stays at the top.
TEST(Mixer, LoudOverlapsSaturateInsteadOfWrapping) {
  struct Case {
    float a, b, gain;
    int16_t expectInt;
    float expectFloat;
  };
  const Case cases[] = {
      {0.92f, 0.92f, 1.0f, 32767, 1.0f},
      {-0.92f, -0.92f, 1.0f, -32767, -1.0f},
      {1.0f, 1.0f, 4.0f, 32767, 1.0f},
      {0.9f, -0.9f, 1.0f, 0, 0.0f},
      {0.25f, 0.25f, 1.0f, 16384, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " + " << c.b << " at gain " << c.gain);
    for (bool asFloat : {false, true}) {
      eng::Mixer mixer({44100, 2});
      mixer.play(constant(c.a, 64), c.gain);
      mixer.play(constant(c.b, 64), c.gain);
      if (asFloat) {
        std::vector<float> out(128);
        mixer.mix(out.data(), 64);
        EXPECT_NEAR(out[0], c.expectFloat, 1e-6f);
        EXPECT_NEAR(out[127], c.expectFloat, 1e-6f);
      } else {
        std::vector<int16_t> out(128);
        mixer.mix(out.data(), 64);
        EXPECT_NEAR(out[0], c.expectInt, 1);
        EXPECT_NEAR(out[127], c.expectInt, 1);
      }
    }
  }
}

// Many voices at once: the running sum passes far beyond the int16 range and still comes out flat.
TEST(Mixer, FullPoolOfLoudVoicesStaysAtTheRail) {
  eng::Mixer mixer({44100, 1});
  for (size_t i = 0; i < eng::Mixer::kVoices; ++i) ASSERT_TRUE(mixer.play(constant(0.8f, 2000)));
  std::vector<int16_t> out(2000);
  mixer.mix(out.data(), out.size());
  for (int16_t s : out) ASSERT_EQ(s, 32767);
}

TEST(Mixer, FullPoolDropsTheNewRequestAndKeepsThePlayingOnes) {
  eng::Mixer mixer({44100, 1});
  for (size_t i = 0; i < eng::Mixer::kVoices; ++i) mixer.play(constant(0.01f, 1000, 44100, "old"));
  eng::log::CaptureSink log;
  EXPECT_FALSE(mixer.play(constant(0.5f, 1000, 44100, "new")));
  EXPECT_TRUE(log.contains("\"new\" dropped"));
  EXPECT_EQ(mixer.playingCount(), eng::Mixer::kVoices);
  EXPECT_FALSE(mixer.play(constant(0.5f, 1000, 44100, "again")));
  EXPECT_FALSE(log.contains("\"again\""));  // one warning a burst, not one a sound

  std::vector<float> out(1000);
  mixer.mix(out.data(), 1000);  // every old voice ends here
  EXPECT_TRUE(mixer.play(constant(0.5f, 1000, 44100, "new")));  // freed voices are reused
  for (size_t i = 1; i < eng::Mixer::kVoices; ++i) mixer.play(constant(0.01f, 1000, 44100, "old"));
  EXPECT_FALSE(mixer.play(constant(0.5f, 1000, 44100, "later")));
  EXPECT_TRUE(log.contains("\"later\" dropped"));  // a new burst is told again
}

TEST(Mixer, EmptyOrNullClipsAreNotPlayed) {
  eng::Mixer mixer;
  eng::log::CaptureSink log;
  EXPECT_FALSE(mixer.play(nullptr));
  EXPECT_FALSE(mixer.play(constant(0.5f, 0)));
  EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(Mixer, ClipAtAnotherRateIsResampled) {
  eng::Mixer mixer({44100, 1});
  mixer.play(ramp(100, 22050));
  std::vector<float> out(250);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[2], 0.01f);   // sample 1
  EXPECT_FLOAT_EQ(out[3], 0.015f);  // halfway between samples 1 and 2
  EXPECT_GT(out[197], 0.9f);
  EXPECT_EQ(out[200], 0.0f);  // twice as many frames as samples, then done
  mixer.collect();
  EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(Mixer, SkipAdvancesVoicesWithoutOutput) {
  eng::Mixer mixer({44100, 1});
  mixer.play(constant(0.5f, 1000));
  mixer.skip(999);
  mixer.collect();
  EXPECT_EQ(mixer.playingCount(), 1u);
  mixer.skip(1);
  mixer.collect();
  EXPECT_EQ(mixer.playingCount(), 0u);
}

// The device callback runs on its own thread; the sanitizer builds watch this one.
TEST(Mixer, MainThreadPlaysWhileOutputThreadMixes) {
  eng::log::CaptureSink quiet;  // a momentarily full pool warns
  eng::Mixer mixer({44100, 2});
  std::atomic<bool> stop{false};
  std::atomic<size_t> nonSilent{0};
  std::thread output([&] {
    std::vector<int16_t> buffer(2 * 256);
    while (!stop.load()) {
      mixer.mix(buffer.data(), 256);
      if (buffer[0] != 0) nonSilent.fetch_add(1);
    }
  });
  size_t started = 0;
  for (int i = 0; i < 20000; ++i) {
    if (mixer.play(constant(0.01f, 64 + i % 300))) ++started;
    if (i % 64 == 0) std::this_thread::yield();
  }
  while (mixer.playingCount() > 0) std::this_thread::yield();
  stop = true;
  output.join();
  mixer.collect();
  EXPECT_GT(started, 1000u);
  EXPECT_GT(nonSilent.load(), 0u);
  EXPECT_EQ(mixer.playingCount(), 0u);
}

}  // namespace
