// SoundManager: which clip each name plays, the escalating counters, the two switches, the
// overlap of one-shots and the static instance.
#include "feedback/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/UserData.h"

namespace {

using eng::HapticType;

// Runs SoundManager against a real mixer and a recording haptics device, with short constant-level
// clips in place of recordings. The fixture builds a world with one manager, assigns a distinct
// named clip to each slot and offers two views of the result: the clips the mixer is sounding and
// the clip the AudioSource holds. Tests call the manager directly, so mixer time stands still
// unless a test steps frames, mixes or skips samples. The sound and haptic switches and the
// instance pointer are static, so the fixture sets them up before each test and puts them back or
// clears them after it.
eng::AudioClipPtr tone(const char* name, float level = 0.1f, double seconds = 0.5) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), level);
  return clip;
}

class SoundManagerTest : public testing::Test {
 protected:
  SoundManagerTest() {
    savedSound_ = UserData::isOnSound;
    savedHaptic_ = UserData::isOnHaptic;
    UserData::isOnSound = true;
    UserData::isOnHaptic = true;
    // Must happen before the manager is added: a manager that finds the instance already set
    // leaves it alone, and would not register here.
    SoundManager::instance = nullptr;
    world.AddSystem(std::make_unique<eng::Audio>(eng::AudioFormat{44100, 1}));
    world.Batch([&] {
      auto& obj = world.CreateObject("SoundManager");
      // Added before the manager, which looks for its source on its own object.
      obj.AddComponent<eng::AudioSource>();
      manager = &obj.AddComponent<SoundManager>();
    });
    // What the scene assigns.
    manager->soundBtn = tone("soundBtn");
    manager->lightOn0 = tone("lightOn0");
    manager->lightOn1 = tone("lightOn1");
    manager->lightOn2 = tone("lightOn2");
    manager->star0 = tone("star0");
    manager->star1 = tone("star1");
    manager->star2 = tone("star2");
    manager->bound = tone("bound");
    // The two levels differ from each other and from the 0.1 of the other clips, so a mixed sample
    // tells which of them are sounding.
    manager->clear = tone("clear", 0.3f);
    manager->clearBG = tone("clearBG", 0.2f, 2.0);
    manager->unlock = tone("unlock");
    manager->laser = tone("laser");
    manager->haptics = &haptics;
  }
  // Restores the switches for later tests and clears the pointer, since the manager it refers to
  // goes away with the world member.
  ~SoundManagerTest() override {
    UserData::isOnSound = savedSound_;
    UserData::isOnHaptic = savedHaptic_;
    SoundManager::instance = nullptr;
  }

  eng::Mixer& mixer() { return world.system<eng::Audio>()->mixer(); }
  // Names of the clips sounding now, oldest first.
  std::vector<std::string> sounding() {
    std::vector<std::string> names;
    for (const auto& clip : mixer().playing()) names.push_back(clip->name);
    return names;
  }
  // Reads the source's selected clip, which stays set whether or not it is still sounding; empty
  // until one has been chosen.
  std::string current() const {
    return manager->audioSource->clip() ? manager->audioSource->clip()->name : "";
  }

  eng::World world;
  eng::RecordingHaptics haptics;
  SoundManager* manager = nullptr;

 private:
  bool savedSound_ = false;
  bool savedHaptic_ = false;
};

TEST_F(SoundManagerTest, AwakeRegistersTheInstanceAndFetchesTheSource) {
  EXPECT_EQ(SoundManager::instance, manager);
  EXPECT_EQ(manager->audioSource, manager->gameObject().GetComponent<eng::AudioSource>());
  EXPECT_EQ(manager->lightSoundIdx, 0);
  EXPECT_EQ(manager->starSoundIdx, 0);
}

TEST_F(SoundManagerTest, FixedNamesPlayTheirClip) {
  const std::pair<const char*, const char*> table[] = {
      {"button", "soundBtn"}, {"unlock", "unlock"}, {"bound", "bound"}, {"laser", "laser"}};
  for (const auto& [name, clip] : table) {
    SCOPED_TRACE(name);
    manager->PlaySound(name);
    EXPECT_EQ(current(), clip);
    // No time passes between rows, so earlier clips are still sounding and only the newest entry
    // belongs to this row.
    EXPECT_EQ(sounding().back(), clip);
  }
  EXPECT_EQ(manager->lightSoundIdx, 0);
  EXPECT_EQ(manager->starSoundIdx, 0);
}

TEST_F(SoundManagerTest, LightEscalatesAndStaysOnTheTopStepUntilReset) {
  // The counter runs 0, 1, 2, 3, 4 while the clip choice stops at the third step, hence lightOn2
  // three times.
  for (int i = 0; i < 5; ++i) manager->PlayHapticAndSound(HapticType::Selection, "light");
  EXPECT_EQ(sounding(), (std::vector<std::string>{"lightOn0", "lightOn1", "lightOn2", "lightOn2", "lightOn2"}));
  EXPECT_EQ(manager->lightSoundIdx, 5);  // not wrapped
  EXPECT_EQ(manager->starSoundIdx, 0);

  manager->ResetSoundIdx();  // the next stage starts
  manager->PlaySound("light");
  EXPECT_EQ(current(), "lightOn0");
  EXPECT_EQ(manager->lightSoundIdx, 1);
}

TEST_F(SoundManagerTest, StarEscalatesOnItsOwnCounter) {
  manager->PlaySound("light");
  for (int i = 0; i < 4; ++i) manager->PlaySound("star");
  // One light call before the stars shows that neither counter advances the other.
  EXPECT_EQ(sounding(), (std::vector<std::string>{"lightOn0", "star0", "star1", "star2", "star2"}));
  EXPECT_EQ(manager->starSoundIdx, 4);
  EXPECT_EQ(manager->lightSoundIdx, 1);
  manager->ResetSoundIdx();
  EXPECT_EQ(manager->starSoundIdx, 0);
  EXPECT_EQ(manager->lightSoundIdx, 0);
}

TEST_F(SoundManagerTest, ClearStartsTheJingleTogetherWithIt) {
  manager->PlaySound("clear");
  EXPECT_EQ(sounding(), (std::vector<std::string>{"clear", "clearBG"}));
  EXPECT_EQ(current(), "clear");
  float first = 0;
  // The output is mono, so one float holds the whole first frame: 0.3 + 0.2 = 0.5. A jingle
  // starting even one sample late would leave 0.3.
  mixer().mix(&first, 1);
  EXPECT_FLOAT_EQ(first, 0.5f);  // both from the very first sample
}

TEST_F(SoundManagerTest, RequestsInOneFrameAllSound) {
  eng::FrameDriver frames(world);
  manager->PlayHapticAndSound(HapticType::Selection, "bound");
  manager->PlayHapticAndSound(HapticType::Selection, "laser");
  manager->PlayHapticAndSound(HapticType::Selection, "laser");
  frames.step(10);  // 0.17 s of 0.5 s clips
  EXPECT_EQ(sounding(), (std::vector<std::string>{"bound", "laser", "laser"}));
  // Forty frames in all, about 0.67 s, which is past the end of the 0.5 s clips.
  frames.step(30);
  EXPECT_TRUE(sounding().empty());
}

// Both switches are read at the moment of the call and act independently.
TEST_F(SoundManagerTest, SwitchTable) {
  struct Case {
    bool sound, haptic;
    size_t sounds, pulses;
  };
  const Case cases[] = {{true, true, 1, 1}, {true, false, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << " haptic " << c.haptic);
    UserData::isOnSound = c.sound;
    UserData::isOnHaptic = c.haptic;
    // At 44100 samples a second this skips about 23.8 s, longer than the longest clip, so no sound
    // from the previous row is counted in this one.
    mixer().skip(1u << 20);
    mixer().collect();
    haptics.pulses.clear();
    manager->ResetSoundIdx();
    manager->PlayHapticAndSound(HapticType::Success, "light");
    EXPECT_EQ(mixer().playingCount(), c.sounds);
    // Builds a list of one Success or none, so the kind of pulse is checked along with the number.
    EXPECT_EQ(haptics.pulses, std::vector<HapticType>(c.pulses, HapticType::Success));
    EXPECT_EQ(manager->lightSoundIdx, c.sound ? 1 : 0);  // counted only when it plays
  }
}

TEST_F(SoundManagerTest, SoundTurnedOnMidStageContinuesTheSteps) {
  manager->PlayHapticAndSound(HapticType::Selection, "light");
  UserData::isOnSound = false;
  manager->PlayHapticAndSound(HapticType::Selection, "light");
  manager->PlayHapticAndSound(HapticType::Selection, "light");
  EXPECT_EQ(manager->lightSoundIdx, 1);
  UserData::isOnSound = true;
  manager->PlayHapticAndSound(HapticType::Selection, "light");
  // The two muted calls left the counter at 1, so the next audible step is lightOn1; had they
  // counted, it would be lightOn2.
  EXPECT_EQ(sounding(), (std::vector<std::string>{"lightOn0", "lightOn1"}));
  // All four calls pulse, because the sound switch does not hold back haptics.
  EXPECT_EQ(haptics.pulses.size(), 4u);
}

TEST_F(SoundManagerTest, PlaySoundIgnoresTheSoundSwitch) {
  UserData::isOnSound = false;
  UserData::isOnHaptic = false;
  manager->PlaySound("button");
  EXPECT_EQ(sounding(), std::vector<std::string>{"soundBtn"});
  EXPECT_TRUE(haptics.pulses.empty());
}

TEST_F(SoundManagerTest, UnknownNameReplaysTheCurrentClip) {
  manager->PlaySound("Button");  // case matters; nothing chosen yet, nothing heard
  EXPECT_TRUE(sounding().empty());
  manager->PlaySound("unlock");
  // A name that matches nothing leaves the source's clip as it was and plays it again, so each
  // such call adds another "unlock".
  manager->PlaySound("explosion");
  manager->PlaySound("");
  EXPECT_EQ(sounding(), (std::vector<std::string>{"unlock", "unlock", "unlock"}));
}

TEST_F(SoundManagerTest, UnassignedClipIsSilentButCounts) {
  // Leaves a gap in the middle of the sequence: the second call selects no clip but still moves
  // the counter, so the third reaches lightOn2.
  manager->lightOn1 = nullptr;
  manager->PlaySound("light");
  manager->PlaySound("light");
  manager->PlaySound("light");
  EXPECT_EQ(sounding(), (std::vector<std::string>{"lightOn0", "lightOn2"}));
  EXPECT_EQ(manager->lightSoundIdx, 3);
}

// The haptics pointer is optional, and the haptic switch is on here, so the call has to cope with
// null by itself.
TEST_F(SoundManagerTest, NoHapticsSetGivesNoPulseAndStillSounds) {
  manager->haptics = nullptr;
  manager->PlayHapticAndSound(HapticType::Selection, "bound");
  EXPECT_EQ(sounding(), std::vector<std::string>{"bound"});
}

TEST_F(SoundManagerTest, SecondServiceLeavesTheInstanceAlone) {
  auto& other = world.CreateObject("SoundManager2");
  other.AddComponent<eng::AudioSource>();
  auto& second = other.AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance, manager);
  // Losing the race for the instance does not stop the second manager from fetching its own
  // source.
  EXPECT_EQ(second.audioSource, other.GetComponent<eng::AudioSource>());

  // Once the first is gone, nothing may reach it through instance any more.
  world.Destroy(&manager->gameObject());
  // The second manager is still alive after this frame, yet it does not take over the empty
  // instance.
  eng::FrameDriver(world).step();
  EXPECT_EQ(SoundManager::instance, nullptr);
}

TEST_F(SoundManagerTest, MissingAudioSourceFailsTheCallback) {
  auto& bare = world.CreateObject("Bare").AddComponent<SoundManager>();
  ASSERT_EQ(bare.audioSource, nullptr);
  eng::log::CaptureSink log;
  // Runs the lambda as an engine callback: the error ends up in the log instead of leaving the
  // call, so the test can go on to check the state.
  world.call(bare, "OnTriggerEnter2D", [&] { bare.PlaySound("light"); });
  EXPECT_TRUE(log.contains("no AudioSource"));
  // The failure comes before the light step is counted.
  EXPECT_EQ(bare.lightSoundIdx, 0);
}

}  // namespace
