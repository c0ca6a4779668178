// The clear screen: what each grade and star gain shows, the timeline of stars, pulses,
// spotlights and the rising button group, the next button on the last stages, the sound and
// haptic switches, and a second clear starting from the same state as the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ColourContrast.h"
#include "MenusFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/ClearScreen.h"
#include "screens/ClearUI.h"
#include "screens/SpotLightEffect.h"
#include "screens/StarEffecter.h"
#include "stage/StageLoader.h"

namespace {

using menus_test::MenusWorld;

// Drives a real clear screen through time: a test calls open() with a grade and coins, lets time
// pass with run(), then reads what the screen shows at that moment. The fixture holds the built
// screen together with the input object, stage loader and haptics recorder it was built with.
// Checks are timed from open(), so changing one run() shifts each check after it in the same test.
// Several tests open the same screen again and again, and so also check that ClearStage resets
// what the previous clear left behind.
class ClearScreenTest : public MenusWorld {
 protected:
  ClearScreenTest() : ClearScreenTest(1242, 2208) {}
  ClearScreenTest(int w, int h) : MenusWorld(w, h) {
    world.Batch([&] {
      input = &world.CreateObject("InputManager");
      loader = &world.CreateObject("StageLoader").AddComponent<StageLoader>();
      scene::ClearScreenOptions o;
      o.inputManager = input;
      o.loader = loader;
      // The stars get a recorder of their own, apart from buttonHaptics, so a test can tell a
      // star's pulse from a button's.
      o.haptics = &starHaptics;
      clear = scene::buildClearScreen(world, *canvas, o);
    });
    run(0.1);
  }

  // What the judge does.
  void open(int grade, int coins, int stageNum = 3) {
    loader->StageNum = stageNum;
    // Stamped before ClearStage runs, so pulse times count from the judge's call.
    opened = now();
    clear.root->SetActive(true);
    clear.clearUI->ClearStage(grade, coins);
  }

  ClearUI& ui() { return *clear.clearUI; }
  int starsShown() {
    int n = 0;
    for (auto* s : ui().starEffecter->starTransList) n += s->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  // Found by position: the coin text must stay the first child of the button group, as the caption
  // must stay the first child of the next button.
  eng::GameObject& coinText() { return *ui().btnGroup->gameObject().children().front(); }
  eng::Text& nextCaption() { return *clear.btnNext->gameObject().children().front()->GetComponent<eng::Text>(); }
  // True only when all three lights are on, so a false result means at least one is off, not that
  // all are.
  bool spotlightsOn() {
    SpotLightEffect& s = *ui().spotLightEffect;
    return s.spotLight0->gameObject().activeSelf() && s.spotLight1->gameObject().activeSelf() &&
           s.spotLight2->gameObject().activeSelf();
  }
  // Seconds from the latest open() to each recorded pulse. The recorder is not emptied by open(),
  // so after a second open() the pulses of the first would come out negative unless the test
  // clears them.
  std::vector<double> pulseTimes() {
    std::vector<double> t;
    for (auto& [type, at] : starHaptics.pulses) {
      EXPECT_EQ(type, eng::HapticType::Success);
      t.push_back(at - opened);
    }
    return t;
  }

  menus_test::TimedHaptics starHaptics{world};
  eng::GameObject* input = nullptr;
  StageLoader* loader = nullptr;
  scene::ClearScreen clear;
  double opened = 0;
};

struct GradeCase {
  int grade, coins;
  const char* caption;
  int stars;
  bool retry;
  const char* coinText;  // nullptr: hidden
  // Where the group comes to rest. In the rows below it is -100 when the coin text shows and 0
  // when it is hidden.
  float groupY;
  bool spotlights;
};

TEST_F(ClearScreenTest, EachGradeShowsItsCaptionStarsRetryCoinsAndGroup) {
  // The coin text is ten times the coins, so 3 reads "30". Stars stay within one to three: grade 5
  // shows three and grade 0 shows one.
  const GradeCase cases[] = {
      {3, 3, "EXCELLENT !", 3, false, "30", -100, true},  // a first clear with three balls left
      {3, 1, "EXCELLENT !", 3, false, "10", -100, true},  // improved from two stars
      {2, 0, "GREAT !", 2, true, nullptr, 0, false},      // the record was already two or more
      {1, 1, "NEAR MISS !", 1, true, "10", -100, false},  // as after the skip button
      {0, 1, "NEAR MISS !", 1, true, "10", -100, false},  // the last ball lit the last bulb
      {5, 2, "EXCELLENT !", 3, false, "20", -100, true},  // more balls than stars
  };
  for (const GradeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "grade " << c.grade << ", coins " << c.coins);
    open(c.grade, c.coins);
    EXPECT_EQ(ui().gradeText->text(), c.caption);
    EXPECT_EQ(clear.btnRetry->gameObject().activeSelf(), c.retry);
    EXPECT_FLOAT_EQ(ui().btnGroup->anchoredY(), ClearUI::kGroupHiddenY);
    EXPECT_FALSE(input->activeSelf());
    // Just short of the one-second wait, so a group that starts to rise early is caught here; the
    // next run() takes the total to 3.1 s, when everything has come to rest.
    run(0.9);
    EXPECT_FLOAT_EQ(ui().btnGroup->anchoredY(), ClearUI::kGroupHiddenY) << "waits one second";
    run(2.2);
    EXPECT_EQ(starsShown(), c.stars);
    EXPECT_EQ(coinText().activeSelf(), c.coinText != nullptr);
    if (c.coinText) {
      EXPECT_EQ(coinText().GetComponent<eng::Text>()->text(), c.coinText);
    }
    EXPECT_FLOAT_EQ(ui().btnGroup->anchoredY(), c.groupY);
    EXPECT_EQ(spotlightsOn(), c.spotlights);
    EXPECT_NEAR(ui().backGround->color().a, 180.0f / 255.0f, 1e-4);
    // The screen flow closes it.
    clear.root->SetActive(false);
    // Opening the screen switched the input object off. Without switching it back on, the next
    // case's check that it is off would pass even if ClearStage did nothing to it.
    input->SetActive(true);
    run(0.1);
  }
}

TEST_F(ClearScreenTest, StarsSpinInOneAfterAnotherAndPulseAsTheyLand) {
  open(3, 3);
  auto& star0 = ui().starEffecter->starTransList[0]->transform();
  auto& star2 = ui().starEffecter->starTransList[2]->transform();
  EXPECT_FALSE(star0.gameObject().activeSelf());
  run(0.32);
  EXPECT_TRUE(star0.gameObject().activeSelf());
  EXPECT_LT(star0.localScale().x, 0.1f) << "grows from nothing";
  // The total is now 0.70 s. Star 0 began at about 0.3 s, so the third star, 0.4 s behind it, is
  // only just starting.
  run(0.38);  // star 0 at the top of its growth, turned the short way to 200 (-160)
  EXPECT_NEAR(star0.localScale().x, 1.5f, 0.08f);
  // deltaAngle gives the shortest turn between two angles, so a rotation held as -160 matches 200.
  EXPECT_NEAR(std::fabs(eng::deltaAngle(star0.localRotationZ(), 200)), 0, 8);
  EXPECT_LT(star2.localScale().x, 0.6f) << "the third star starts 0.4 s later";
  run(1.0);
  EXPECT_FLOAT_EQ(star0.localScale().x, 1);
  EXPECT_NEAR(eng::deltaAngle(star0.localRotationZ(), 0), 0, 1e-3);
  EXPECT_FLOAT_EQ(star2.localScale().x, 1);

  const std::vector<double> at = pulseTimes();
  ASSERT_EQ(at.size(), 3u);
  // Each star lands about 0.6 s after it starts to spin for star 0, and the landings then follow
  // 0.2 s apart.
  const double expected[3] = {0.9, 1.1, 1.3};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 0.05) << "star " << i;
}

TEST_F(ClearScreenTest, GradeZeroShowsOneStarWithNoDelay) {
  open(0, 1);
  run(1.5);
  EXPECT_EQ(starsShown(), 1);
  const std::vector<double> at = pulseTimes();
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.9, 0.05);
}

// The two runs add up to 0.60 s: at 0.25 s the caption is still large and centred, and by the end
// it must rest exactly at scale 1 and height 300.
TEST_F(ClearScreenTest, CaptionThrobsAtTheCentreThenRisesToItsPlace) {
  open(2, 0);
  auto* rect = ui().gradeText->gameObject().GetComponent<eng::RectTransform>();
  EXPECT_FLOAT_EQ(ui().gradeText->transform().localScale().x, 1.8f);
  EXPECT_FLOAT_EQ(rect->anchoredY(), 0);
  run(0.25);
  EXPECT_FLOAT_EQ(rect->anchoredY(), 0) << "still throbbing";
  EXPECT_GT(ui().gradeText->transform().localScale().x, 1.75f);
  run(0.35);
  EXPECT_FLOAT_EQ(ui().gradeText->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(rect->anchoredY(), 300);
}

TEST_F(ClearScreenTest, SpotlightsSwingOnlyForATopGradeAndRestFannedOut) {
  open(3, 1);
  EXPECT_FALSE(spotlightsOn());
  run(0.4);
  EXPECT_TRUE(spotlightsOn());
  SpotLightEffect& s = *ui().spotLightEffect;
  run(0.1);  // 0.2 s into the swing: spotLight0 in its second step, beyond -20 back towards 0
  EXPECT_LT(s.spotLight0->transform().localRotationZ(), 0);
  EXPECT_GT(s.spotLight0->transform().localScale().x, 1.25f);
  // This brings the total to 2.3 s. The angles are compared through deltaAngle, so a light resting
  // at -45 passes even if its rotation is held as 315.
  run(1.8);  // every swing has ended
  EXPECT_NEAR(eng::deltaAngle(s.spotLight0->transform().localRotationZ(), 0), 0, 1e-3);
  EXPECT_NEAR(eng::deltaAngle(s.spotLight1->transform().localRotationZ(), 45), 0, 1e-3);
  EXPECT_NEAR(eng::deltaAngle(s.spotLight2->transform().localRotationZ(), -45), 0, 1e-3);
  for (auto* l : {s.spotLight0, s.spotLight1, s.spotLight2}) EXPECT_FLOAT_EQ(l->transform().localScale().x, 1);

  // The next clear hides them first; a lower grade leaves them hidden.
  open(2, 0);
  // The root was not switched off in between, so it is ClearStage itself that must put the lights
  // out.
  EXPECT_FALSE(spotlightsOn());
  run(2.5);
  EXPECT_FALSE(spotlightsOn());
}

TEST_F(ClearScreenTest, ParticlesBurstWhenTheBackdropIsInAndHideWhenSpent) {
  open(1, 1);
  const auto& bursts = ui().spotLightEffect->clearParticle;
  // With an empty list the loops below would check nothing and still pass.
  ASSERT_FALSE(bursts.empty());
  for (auto* b : bursts) EXPECT_FALSE(b->activeSelf());
  run(0.36);
  for (auto* b : bursts) {
    EXPECT_TRUE(b->activeSelf());
    EXPECT_GT(b->GetComponent<eng::ParticleSystem>()->particleCount(), 0u);
  }
  run(3);
  for (auto* b : bursts) EXPECT_FALSE(b->activeSelf()) << "ready to burst again on the next clear";
}

// Stages count from 0, so 79 is the last of the 80 and has no next stage to offer.
TEST_F(ClearScreenTest, NextButtonOffersTheNextStageUpToTheLast) {
  const struct {
    int stageNum;
    const char* caption;
    int fontSize;
    bool clickable;
  } cases[] = {{0, "CONTINUE", 155, true}, {78, "CONTINUE", 155, true}, {79, "COMMING SOON !", 120, false},
               {5, "CONTINUE", 155, true}};  // the last one after 79: a clear resets the button
  int clicks = 0;
  clear.btnNext->onClick().addListener([&] { ++clicks; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stageNum);
    open(2, 0, c.stageNum);
    EXPECT_EQ(nextCaption().text(), c.caption);
    EXPECT_EQ(nextCaption().fontSize(), c.fontSize);
    // The caption a switched-off button keeps still reads on it, whatever shows through.
    const eng::Color face = clear.btnNext->targetGraphic()->drawColor();
    // Black and white are the two extremes a see-through button can lie over. The face is blended
    // over each, then the caption over that result, and the contrast is taken between the two
    // blended colours.
    for (eng::Color behind : {eng::Color::black(), eng::Color::white()}) {
      const eng::Color under = colour_test::over(face, behind);
      EXPECT_GE(colour_test::contrast(colour_test::over(nextCaption().color(), under), under), 4.5f);
    }
    // The group waits a second before it rises, so a tap straight after open() would come before
    // the button is in place.
    run(1.5);
    // The listener counts over all the cases, so only the difference across this tap belongs to
    // this one.
    const int before = clicks;
    tap(clear.btnNext->gameObject());
    EXPECT_EQ(clicks - before, c.clickable ? 1 : 0);
  }
}

TEST_F(ClearScreenTest, SoundAndHapticSwitchesGateTheClearSoundAndStarPulses) {
  const struct {
    bool sound, haptic;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", haptic " << c.haptic);
    UserData::isOnSound = c.sound;
    UserData::isOnHaptic = c.haptic;
    starHaptics.pulses.clear();
    // Any value but 0 would do: it makes the reset to 0 below visible.
    sound->lightSoundIdx = 2;
    // Counts how many sounds of that name are playing now. Sounds from an earlier case may still
    // be going, so the checks compare the counts before and after open().
    auto count = [&](const char* n) {
      std::vector<std::string> playing = sounding();
      return std::count(playing.begin(), playing.end(), n);
    };
    const auto clears = count("clear"), jingles = count("clearBG");
    open(2, 1);
    EXPECT_EQ(sound->lightSoundIdx, 0) << "the light sounds start over";
    EXPECT_EQ(count("clear") - clears, c.sound ? 1 : 0);
    EXPECT_EQ(count("clearBG") - jingles, c.sound ? 1 : 0);
    run(1.5);
    // Grade 2 lands two stars, hence two pulses when the haptic switch is on, whatever the sound
    // switch says.
    EXPECT_EQ(starHaptics.pulses.size(), c.haptic ? 2u : 0u);
    EXPECT_TRUE(buttonHaptics.pulses.empty()) << "the clear itself gives no pulse";
  }
}

// Goes from the fullest clear to a sparse one: three stars, coins and spotlights first, then one
// star and no coins. Anything left over from the first would show in the second.
TEST_F(ClearScreenTest, ASecondClearStartsFromTheSameStateAsTheFirst) {
  open(3, 3);
  run(3);
  clear.root->SetActive(false);
  run(0.2);
  open(1, 0);
  EXPECT_EQ(starsShown(), 0) << "stars hidden until they spin in";
  EXPECT_FALSE(spotlightsOn());
  EXPECT_TRUE(clear.btnRetry->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(ui().backGround->color().a, 0);
  EXPECT_FLOAT_EQ(ui().btnGroup->anchoredY(), ClearUI::kGroupHiddenY);
  run(2.5);
  EXPECT_EQ(starsShown(), 1);
  EXPECT_FALSE(coinText().activeSelf());
  EXPECT_FLOAT_EQ(ui().btnGroup->anchoredY(), 0);
}

// The component is added with none of its references wired up, so the test passes if ClearStage
// and the frames after it get by without them.
TEST_F(ClearScreenTest, ABareClearScreenStillTakesTheJudgesCall) {
  eng::GameObject& bare = world.CreateObject("BareClear", canvas);
  auto& ui = bare.AddComponent<ClearUI>();
  ui.ClearStage(2, 1);
  run(2);
  SUCCEED();
}

// Screenshots of the clear screen once everything has landed, over a board-coloured backdrop.
class ClearShots : public ClearScreenTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // GetParam() is static in GoogleTest, so it can be read here, before the WithParamInterface base
  // has been constructed.
  ClearShots() : ClearScreenTest(GetParam().first, GetParam().second) {}
};

TEST_P(ClearShots, Screenshot) {
  const auto [w, h] = GetParam();
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  world.Find("Main Camera")->GetComponent<eng::Camera>()->setBackgroundColor(eng::Color::bytes(49, 112, 145));
  open(3, 3);
  run(1.6);
  shoot("clear_excellent_" + size);
  clear.root->SetActive(false);
  run(0.1);
  // Grade 1 on stage 79 puts the retry button and the switched-off next button into one picture.
  open(1, 0, 79);
  run(2.5);
  shoot("clear_nearmiss_last_" + size);
}

INSTANTIATE_TEST_SUITE_P(Menus, ClearShots, testing::Values(std::pair{1242, 2208}, std::pair{1080, 2340}));

}  // namespace
