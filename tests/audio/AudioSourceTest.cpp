// AudioSource and the Audio system inside a World: one-shots reach the mixer at the source's
// volume, overlap, and end by real time when no device pulls the samples.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

// Every sample holds the same value, so a test can work out the mixed output by hand whichever
// frame it reads. The length follows the clip's own default rate, which is left as it is.
eng::AudioClipPtr constant(const char* name, float value, double seconds) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), value);
  return clip;
}

struct AudioWorld : testing::Test {
  // Must stay the first member: the references below are bound in declaration order to things made
  // through this world.
  eng::World world;
  eng::Audio& audio = world.AddSystem(std::make_unique<eng::Audio>(eng::AudioFormat{44100, 1}));
  eng::GameObject& holder = world.CreateObject("SoundManager");
  eng::AudioSource& source = holder.AddComponent<eng::AudioSource>();
};

TEST_F(AudioWorld, OneShotsOverlapAtTheSourceVolume) {
  source.setVolume(0.5f);
  source.PlayOneShot(constant("a", 0.4f, 0.5));
  source.PlayOneShot(constant("b", 0.2f, 0.5), 0.5f);
  ASSERT_EQ(audio.mixer().playingCount(), 2u);
  float out[4];
  audio.mixer().mix(out, 4);
  // The call's scale multiplies the source's volume: a gives 0.4 * 0.5 = 0.2, b gives 0.2 * (0.5 *
  // 0.5) = 0.05, so the sum is 0.25.
  EXPECT_FLOAT_EQ(out[0], 0.4f * 0.5f + 0.2f * 0.25f);
}

TEST_F(AudioWorld, WithoutADeviceSoundsEndByRealTime) {
  eng::FrameDriver frames(world, 0.05f);
  source.PlayOneShot(constant("short", 0.1f, 0.2));
  source.PlayOneShot(constant("long", 0.1f, 0.6));
  world.time().timeScale = 0;  // a paused game still lets its sounds finish
  // Nothing here calls mix, so only stepped time can end a sound. Three steps of 0.05 s make 0.15
  // s, short of the 0.2 s clip; two more make 0.25 s and end it; the last eight reach 0.65 s, past
  // the 0.6 s clip.
  frames.step(3);
  EXPECT_EQ(audio.mixer().playingCount(), 2u);
  frames.step(2);
  ASSERT_EQ(audio.mixer().playingCount(), 1u);
  EXPECT_EQ(audio.mixer().playing()[0]->name, "long");
  frames.step(8);
  EXPECT_EQ(audio.mixer().playingCount(), 0u);
}

TEST_F(AudioWorld, SilentCases) {
  eng::log::CaptureSink log;
  source.PlayOneShot(nullptr);
  source.PlayOneShot(std::make_shared<eng::AudioClip>());
  EXPECT_EQ(audio.mixer().playingCount(), 0u);

  holder.SetActive(false);
  source.PlayOneShot(constant("hidden", 0.1f, 0.1));
  EXPECT_EQ(audio.mixer().playingCount(), 0u);
  EXPECT_TRUE(log.contains("disabled source"));
}

// A tool's board throws thousands of times: its sounds would fill every voice and warn.
TEST_F(AudioWorld, AnUnseenWorldPlaysNothingAndWarnsOfNoBusyVoices) {
  eng::log::CaptureSink log;
  eng::FrameDriver frames(world, 0.05f);
  world.setUnseen(true);
  // Each clip lasts 2 s and only 0.1 s is stepped, so a count of zero means none was started, not
  // that they ran out.
  for (int i = 0; i < 40; ++i) source.PlayOneShot(constant("bound", 0.1f, 2.0));
  frames.step(2);
  EXPECT_EQ(audio.mixer().playingCount(), 0u);
  EXPECT_EQ(log.count("busy"), 0u);
  world.setUnseen(false);
  source.PlayOneShot(constant("heard", 0.1f, 0.1));
  EXPECT_EQ(audio.mixer().playingCount(), 1u);
  frames.step(3);
  EXPECT_EQ(audio.mixer().playingCount(), 0u) << "ended by real time again";
}

TEST(AudioSourceAlone, NoAudioSystemStaysSilent) {
  eng::World world;
  auto& source = world.CreateObject("s").AddComponent<eng::AudioSource>();
  eng::log::CaptureSink log;
  source.PlayOneShot(constant("x", 0.1f, 0.1));
  source.PlayOneShot(constant("x", 0.1f, 0.1));
  // Two requests, one message: the missing system is reported once, not for each sound.
  EXPECT_EQ(log.count("no Audio system"), 1u);
}

}  // namespace
