// The home screen's blinking title dots and star total, and the settings switches: status at
// start, taps that flip, store and slide, quick double taps, the feedback each tap asks for,
// and the stored state coming back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "MenuPanelsFixture.h"
#include "progress/UserData.h"

namespace {

using menus_test::PanelsScene;
using menus_test::PanelsWorld;

// The lit look of a switch is the Image on the first child of its knob: alpha 1 means on, 0 means
// off. The lookup has no null check, so the knob must have a child and that child an Image.
eng::Image& lit(eng::RectTransform* toggle) {
  return *toggle->gameObject().children().front()->GetComponent<eng::Image>();
}

// Runs with the settings panel shown. showOnly keeps the home panel active behind it and steps the
// driver once, so the layout has settled before the first tap.
class SettingsTest : public PanelsWorld {
 protected:
  SettingsTest() { s.showOnly(s.menu.setting.trans); }
  eng::RectTransform* soundKnob() { return s.settings().soundToggle; }
  eng::RectTransform* hapticKnob() { return s.settings().hapticToggle; }
  // Counts the "button" sounds playing at this moment, not those ever played. A sound that has
  // ended drops out, so callers either compare two close readings or wait for old sounds to end.
  int buttonSounds() {
    auto playing = s.sounding();
    return static_cast<int>(std::count(playing.begin(), playing.end(), "button"));
  }
  // Unlike the sounds, pulses pile up for the whole test, so a test with several taps compares the
  // count before and after.
  size_t pulses() const { return s.buttonHaptics.pulses.size(); }
};

TEST_F(SettingsTest, StatusShowsTheStoredSwitchesAtOnce) {
  const struct {
    bool sound, haptic;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  // All four pairs are tried, so a switch that read the other one's flag would fail on the two
  // mixed rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", haptic " << c.haptic);
    UserData::isOnSound = c.sound;
    UserData::isOnHaptic = c.haptic;
    s.settings().SetSettingStatus();
    // On is the left end at -131 and off the right end at 131. No time has run since
    // SetSettingStatus, so a knob that slid into place would fail here.
    EXPECT_FLOAT_EQ(soundKnob()->anchoredPosition().x, c.sound ? -131 : 131);
    EXPECT_FLOAT_EQ(hapticKnob()->anchoredPosition().x, c.haptic ? -131 : 131);
    EXPECT_FLOAT_EQ(lit(soundKnob()).color().a, c.sound ? 1 : 0);
    EXPECT_FLOAT_EQ(lit(hapticKnob()).color().a, c.haptic ? 1 : 0);
    s.run(0.3);  // nothing animates afterwards
    EXPECT_FLOAT_EQ(soundKnob()->anchoredPosition().x, c.sound ? -131 : 131);
  }
}

TEST_F(SettingsTest, ATapFlipsStoresAndSlidesTheSwitch) {
  s.settings().SetSettingStatus();
  s.tap(s.menu.setting.btnSound->gameObject());
  EXPECT_FALSE(UserData::isOnSound);
  ASSERT_TRUE(store.hasKey("SOUND"));
  // The fallback is the opposite of the expected value, so a missing key cannot pass for a stored
  // one. The check after the second tap swaps the fallback for the same reason.
  EXPECT_FALSE(store.getBool("SOUND", true));
  s.run(0.1);
  // 0.1 s into the slide the knob must be strictly between its ends. The next 0.2 s make 0.3 s in
  // all, by which time it has arrived.
  const float mid = soundKnob()->anchoredPosition().x;
  EXPECT_GT(mid, -131);
  EXPECT_LT(mid, 131);
  s.run(0.2);
  EXPECT_FLOAT_EQ(soundKnob()->anchoredPosition().x, 131);
  EXPECT_FLOAT_EQ(lit(soundKnob()).color().a, 0);
  EXPECT_FLOAT_EQ(hapticKnob()->anchoredPosition().x, -131) << "the other switch stays";

  s.tap(s.menu.setting.btnSound->gameObject());
  s.run(0.3);
  EXPECT_TRUE(UserData::isOnSound);
  EXPECT_TRUE(store.getBool("SOUND", false));
  EXPECT_FLOAT_EQ(soundKnob()->anchoredPosition().x, -131);
  EXPECT_FLOAT_EQ(lit(soundKnob()).color().a, 1);
}

// Each tap asks for the button feedback after its flip: switching a channel on is heard or
// felt, switching it off is not.
TEST_F(SettingsTest, EachTapsFeedbackFollowsTheValueItJustSet) {
  // The last two numbers are how many sounds and pulses one tap adds. In the first row the tap
  // sets sound to false before feedback is asked for, so no sound starts, while haptics are still
  // on and give one pulse.
  const struct {
    bool soundBefore, hapticBefore;
    bool tapSound;  // else the haptic switch
    int sounds, pulses;
  } cases[] = {
      {true, true, true, 0, 1},    // sound off: silent, felt
      {false, true, true, 1, 1},   // sound on: heard and felt
      {false, false, false, 0, 1}, // haptics on with sound off: a pulse and no sound
      {true, true, false, 1, 0},   // haptics off: the sound and no pulse
      {true, false, true, 0, 0},   // sound off with haptics off: nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.soundBefore << ", haptic " << c.hapticBefore << ", tap "
                                    << (c.tapSound ? "sound" : "haptic"));
    // The flags are set directly, without a tap, so SetSettingStatus has to bring the knobs in
    // line before the switch is tapped.
    UserData::isOnSound = c.soundBefore;
    UserData::isOnHaptic = c.hapticBefore;
    s.settings().SetSettingStatus();
    const int soundsBefore = buttonSounds();
    const size_t pulsesBefore = pulses();
    s.tap((c.tapSound ? s.menu.setting.btnSound : s.menu.setting.btnHaptic)->gameObject());
    EXPECT_EQ(buttonSounds() - soundsBefore, c.sounds);
    EXPECT_EQ(pulses() - pulsesBefore, static_cast<size_t>(c.pulses));
    // A sound left over from this row could end between the next row's two readings and make the
    // difference too small.
    s.run(0.6);  // let the sounds end
  }
}

TEST_F(SettingsTest, TwoQuickTapsSnapTheFirstSlideAndAnimateBack) {
  s.settings().SetSettingStatus();
  s.tap(s.menu.setting.btnSound->gameObject());
  // 0.06 s is short enough to catch the first slide under way; once it had finished, the jump
  // checked below would prove nothing.
  s.run(0.06);
  EXPECT_LT(soundKnob()->anchoredPosition().x, 131) << "still sliding";
  s.tap(s.menu.setting.btnSound->gameObject());
  // Read before any more time runs: the second tap first completes the old slide at 131, and only
  // then does the new one carry the knob back to -131.
  EXPECT_FLOAT_EQ(soundKnob()->anchoredPosition().x, 131) << "the first slide jumps to its end";
  EXPECT_FLOAT_EQ(lit(soundKnob()).color().a, 0);
  s.run(0.3);
  EXPECT_FLOAT_EQ(soundKnob()->anchoredPosition().x, -131);
  EXPECT_TRUE(UserData::isOnSound);
  EXPECT_TRUE(store.getBool("SOUND", false));
  EXPECT_EQ(pulses(), 2u);
  // The sound of the second tap is still playing 0.3 s later. A longer run above would let it end
  // and bring this count to 0.
  EXPECT_EQ(buttonSounds(), 1) << "only the tap that turned sound back on is heard";
}

// Uses two stores on one real file, one after the other, because the fixture's in-memory store
// could not show values surviving a restart.
TEST(SettingsRestart, SwitchesComeBackStoredAndGateSoundAndHaptics) {
  const auto dir = std::filesystem::temp_directory_path() / ("lumen_menus_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.dat";
  // A file left by an earlier process with the same id would bring in stored switches and break
  // the first-start check below.
  std::filesystem::remove(file);
  {
    // The inner block is the first run. The scene holds a reference to the store and is declared
    // after it, so it is destroyed first, and both are gone before the file is opened again.
    eng::PrefStore store(file);
    PanelsScene s(store);
    s.world.Batch([&] {
      auto& user = s.world.CreateObject("UserData").AddComponent<UserData>();
      user.prefStore = &store;
      user.settingPannel = s.menu.setting.settingPannel;
    });
    s.driver.step();
    ASSERT_TRUE(UserData::isOnSound);  // a first start: both on
    s.showOnly(s.menu.setting.trans);
    s.tap(s.menu.setting.btnSound->gameObject());
    s.tap(s.menu.setting.btnHaptic->gameObject());
    s.run(0.3);
    // The second store can only learn the values from the file, so they must be written out before
    // this run ends.
    ASSERT_TRUE(store.flush());
  }
  // These statics outlive the first scene and are still false from the taps. Unless they are set
  // back to true, the checks below would pass even if nothing were loaded.
  UserData::isOnSound = UserData::isOnHaptic = true;  // a new run starts from nothing
  eng::PrefStore store(file);
  PanelsScene s(store);
  s.world.Batch([&] {
    auto& user = s.world.CreateObject("UserData").AddComponent<UserData>();
    user.prefStore = &store;
    user.settingPannel = s.menu.setting.settingPannel;
  });
  s.driver.step();
  EXPECT_FALSE(UserData::isOnSound);
  EXPECT_FALSE(UserData::isOnHaptic);
  EXPECT_FLOAT_EQ(s.menu.setting.settingPannel->soundToggle->anchoredPosition().x, 131) << "shown at once";
  EXPECT_FLOAT_EQ(s.menu.setting.settingPannel->hapticToggle->anchoredPosition().x, 131);
  EXPECT_FLOAT_EQ(lit(s.menu.setting.settingPannel->soundToggle).color().a, 0);

  // Both off: a navigation button's feedback is neither heard nor felt.
  s.sound->PlayHapticAndSound(eng::HapticType::Success, "button");
  EXPECT_TRUE(s.sounding().empty());
  EXPECT_TRUE(s.buttonHaptics.pulses.empty());
  std::filesystem::remove_all(dir);
}

class TitleBlinkTest : public PanelsWorld {
 protected:
  float alpha0() { return s.menu.home.mainMenu->dot0->color().a; }
  float alpha1() { return s.menu.home.mainMenu->dot1->color().a; }
};

TEST_F(TitleBlinkTest, Dot1BlinksFirstDot0TwoSecondsLaterInA46SecondLoop) {
  constexpr float dim = 100.0f / 255.0f;
  // The loop was already running when the scene was built, so its true start is found by taking
  // the tween's elapsed time from now.
  const double start = s.now() - s.menu.home.mainMenu->dot1Tween.elapsed();
  // Takes a time measured from the loop's start and runs only what is left: at(0.3) after at(0.2)
  // runs 0.1 s. Times must therefore go up from call to call.
  auto at = [&](double t) { s.run(t - (s.now() - start)); };
  at(0.2);
  EXPECT_NEAR(alpha1(), dim, 0.02f) << "dot1 dims at once";
  EXPECT_NEAR(alpha0(), 1, 1e-4);
  at(0.3);
  EXPECT_NEAR(alpha1(), 1, 0.02f);
  at(0.4);
  EXPECT_NEAR(alpha1(), dim, 0.02f) << "and blinks a second time";
  at(2.2);
  EXPECT_NEAR(alpha0(), dim, 0.02f) << "dot0 two seconds later";
  EXPECT_NEAR(alpha1(), 1, 1e-4);
  // One loop lasts 4.6 s, so 4.8 s is 0.2 s into the second round, where dot1 dims again; 6.8 s is
  // likewise 2.2 s in, for dot0.
  at(4.6 + 0.2);
  EXPECT_NEAR(alpha1(), dim, 0.02f) << "the loop starts over";
  EXPECT_NEAR(alpha0(), 1, 0.02f);
  at(4.6 + 2.2);
  EXPECT_NEAR(alpha0(), dim, 0.02f);
}

TEST_F(TitleBlinkTest, LeavingHomeStopsTheLoopsAndComingBackStartsThemOver) {
  s.run(2.25);  // dot0 in the middle of its blink
  MainMenu& menu = *s.menu.home.mainMenu;
  ASSERT_TRUE(menu.dot0Tween.isActive());
  // Hiding the panel must stop both tweens at once, as no step runs before the checks.
  s.menu.home.trans->gameObject().SetActive(false);
  EXPECT_FALSE(menu.dot0Tween.isActive());
  EXPECT_FALSE(menu.dot1Tween.isActive());
  const float stopped = alpha0();
  s.run(1);
  EXPECT_FLOAT_EQ(alpha0(), stopped) << "stays where it stopped";

  s.menu.home.trans->gameObject().SetActive(true);
  EXPECT_TRUE(menu.dot0Tween.isActive());
  // dot1 is dim 0.2 s into a fresh loop. A loop that went on from about 2.25 s would be in dot0's
  // part, with dot1 at full alpha.
  s.run(0.2);
  EXPECT_NEAR(alpha1(), 100.0f / 255.0f, 0.02f) << "from the first step again";
}

}  // namespace
