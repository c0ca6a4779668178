// Every screen in every language on the three shapes the game is fitted to (9:16 phone, tall
// phone, 3:4 tablet), driven through the real scene: every shown word comes from the
// catalogue, no shown text is wider than its box, and none is squeezed below half its size
// to get there. Screenshots of German, Russian and Japanese go under
// screenshots/i18n/<lang>/<shape>/ to be looked at. Then the language row: its choice is
// stored and survives a restart, and --lang speaks for one run without storing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../screens/FlowStages.h"
#include "app/headless/GameHarness.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translations.h"
#include "platform/render/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "screens/SettingPannel.h"
#include "screens/UIFlowManager.h"

namespace {

struct Shape {
  const char* name;
  int w, h;
};
const Shape kShapes[] = {{"1242x2208", 1242, 2208}, {"1080x2340", 1080, 2340}, {"1536x2048", 1536, 2048}};

std::vector<std::string> languageCodes() {
  std::vector<std::string> out;
  for (const auto& l : eng::i18n::languages()) out.emplace_back(l.code);
  return out;
}

// Words a catalogue must carry: letters, and not the title or a language's own name (those
// read the same in every language).
bool hasWords(const std::string& s) {
  if (s == "LUMEN" || s == "SHOT") return false;
  for (const auto& l : eng::i18n::languages())
    if (s == l.native) return false;
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

class EveryLanguage : public ::testing::TestWithParam<std::string> {
 protected:
  std::unique_ptr<headless::GameHarness> start(const Shape& s, std::vector<std::string> stages = {}) {
    headless::GameHarnessOptions o;
    o.width = s.w;
    o.height = s.h;
    o.startup = false;
    o.language = GetParam();
    o.stages = std::move(stages);
    auto game = std::make_unique<headless::GameHarness>(o);
    shape_ = s.name;
    return game;
  }

  // Every shown text, laid out as the draw list lays it out, against its rectangle.
  void expectTextsFit(headless::GameHarness& game, const std::string& screen) {
    game.step(2);
    const auto* tr = game.world().system<eng::i18n::Translations>();
    ASSERT_NE(tr, nullptr);
    ASSERT_EQ(tr->code(), GetParam()) << "its catalogue is built";
    int checked = 0;
    for (const eng::Text* t : game.world().FindObjectsOfType<eng::Text>()) {
      const auto* rt = t->gameObject().GetComponent<eng::RectTransform>();
      if (!rt || t->text().empty() || t->drawColor().a <= 0) continue;
      const eng::Vec2 box = rt->size();
      eng::TextLayoutRequest rq;
      rq.text = t->text();
      rq.fontSize = static_cast<float>(t->fontSize());
      rq.boxSize = box;
      rq.style = t->fontStyle();
      rq.lineSpacing = t->lineSpacing();
      rq.wrap = t->wrap();
      fonts_.layout(rq, layout_);
      float k = 1;
      if (t->bestFit() && !t->wrap()) {
        if (layout_.extent.x > box.x) k = std::min(k, box.x / layout_.extent.x);
        if (layout_.extent.y > box.y) k = std::min(k, box.y / layout_.extent.y);
      }
      const std::string what = screen + " on " + shape_ + ": \"" + t->text() + "\" (" + t->gameObject().name() + ")";
      EXPECT_LE(layout_.extent.x * k, box.x + 0.5f) << what << " is wider than its box";
      if (tr->catalogue() && hasWords(t->source())) {
        EXPECT_NE(tr->catalogue()->find(t->context(), t->source()), nullptr) << what << " is not in the catalogue";
      }
      EXPECT_GE(k, 0.5f) << what << " is drawn at " << k << " of its size";
      ++checked;
    }
    EXPECT_GT(checked, 0) << screen;
    // Pictures to look at of one language per script (drawing them all is most of the time).
    if (GetParam() == "de" || GetParam() == "ru" || GetParam() == "ja") {
      std::filesystem::path dir = std::filesystem::path("screenshots") / "i18n" / GetParam() / shape_;
      ASSERT_TRUE(game.screenshot(dir / (screen + ".png")));
    }
  }

  eng::FontSet fonts_;
  eng::TextLayout layout_;
  std::string shape_;
};

TEST_P(EveryLanguage, EveryScreenFitsItsTexts) {
  for (const Shape& s : kShapes) {
    auto game = start(s);
    // A first play, so the how-to panel shows; coins for one skin and short of the next.
    game->prefs().setInt("COIN", 350);
    game->skipSplash();
    expectTextsFit(*game, "home");

    ASSERT_TRUE(game->press("BtnSetting"));
    game->stepSeconds(0.6);
    expectTextsFit(*game, "settings");
    ASSERT_TRUE(game->press("BtnClose"));
    game->stepSeconds(0.6);

    ASSERT_TRUE(game->press("BtnSkin"));
    game->stepSeconds(0.6);
    ASSERT_TRUE(game->press("Skin2"));  // 400: short of it
    game->stepSeconds(0.2);
    expectTextsFit(*game, "skins");
    ASSERT_TRUE(game->press("Skin1"));  // 300: offered
    game->stepSeconds(0.6);
    expectTextsFit(*game, "skin-offer");
    ASSERT_TRUE(game->press("BtnCancel"));
    game->stepSeconds(0.6);
    ASSERT_TRUE(game->press("BtnBack"));
    game->stepSeconds(0.6);

    ASSERT_TRUE(game->press("BtnStageSelect"));
    game->stepSeconds(0.8);
    expectTextsFit(*game, "stage-select");
    ASSERT_TRUE(game->press("BtnBack"));
    game->stepSeconds(0.8);

    ASSERT_TRUE(game->press("BtnPlay"));
    game->stepSeconds(1.0);
    expectTextsFit(*game, "how-to-play");
    ASSERT_TRUE(game->press("BtnCloseTutorial"));
    game->stepSeconds(0.6);
    expectTextsFit(*game, "in-game");

    // Skips to the third stage, which shows its caption.
    for (int stage = 0; stage < 2; ++stage) {
      ASSERT_TRUE(game->press("BtnSkip"));
      game->stepSeconds(2.5);
      if (stage == 0) expectTextsFit(*game, "clear");
      ASSERT_TRUE(game->press(game->game().clear.btnNext));
      game->stepSeconds(1.5);
    }
    expectTextsFit(*game, "tutorial-caption");
  }
}

TEST_P(EveryLanguage, TheFailScreenFitsItsTexts) {
  for (const Shape& s : kShapes) {
    auto game = start(s, {flow_test::missedShot(0)});
    game->prefs().setBool(UIFlowManager::kTutorialSeenKey, true);
    game->skipSplash();
    ASSERT_TRUE(game->press("BtnPlay"));
    game->stepSeconds(0.4);
    ASSERT_FALSE(game->throwAt(flow_test::kStraightUp).empty());
    game->stepSeconds(1.5);
    expectTextsFit(*game, "fail");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::ValuesIn(languageCodes()),
                         [](const auto& p) { return p.param; });

// The row steps to the next language, words every screen in it at once, and stores it; a
// restart speaks it again; --lang speaks another for its run and leaves the choice alone.
TEST(LanguageRow, TheChosenLanguageSurvivesARestart) {
  const auto dir = std::filesystem::temp_directory_path() / "lumen-i18n-restart";
  std::filesystem::remove_all(dir);
  headless::GameHarnessOptions o;
  o.dataDir = dir;
  o.startup = false;
  {
    headless::GameHarness game(o);
    game.skipSplash();
    EXPECT_EQ(game.textOf("Caption"), "PLAY");
    ASSERT_TRUE(game.press("BtnSetting"));
    game.stepSeconds(0.6);
    EXPECT_EQ(game.textOf("LanguageLabel"), "LANGUAGE");
    EXPECT_EQ(game.textOf("BtnLanguage"), "ENGLISH");
    ASSERT_TRUE(game.press("BtnLanguage"));
    EXPECT_EQ(game.textOf("BtnLanguage"), "DEUTSCH");
    EXPECT_EQ(game.textOf("LanguageLabel"), "SPRACHE");
    EXPECT_EQ(game.prefs().getString(SettingPannel::kLanguageKey), "de");
    ASSERT_TRUE(game.press("BtnClose"));
    game.stepSeconds(0.6);
    EXPECT_EQ(game.textOf("Caption"), "SPIELEN");
  }
  {
    headless::GameHarness game(o);
    game.skipSplash();
    EXPECT_EQ(game.textOf("Caption"), "SPIELEN");
    ASSERT_TRUE(game.press("BtnSetting"));
    game.stepSeconds(0.6);
    EXPECT_EQ(game.textOf("BtnLanguage"), "DEUTSCH");
  }
  {
    headless::GameHarnessOptions once = o;
    once.language = "ja";
    headless::GameHarness game(once);
    game.skipSplash();
    EXPECT_EQ(game.textOf("Caption"), "\u30d7\u30ec\u30a4");
    EXPECT_EQ(game.prefs().getString(SettingPannel::kLanguageKey), "de");
  }
  std::filesystem::remove_all(dir);
}

// With nothing stored, the system's locale decides; an unknown one is English.
TEST(LanguageRow, TheSystemLocaleDecidesUntilAChoiceIsStored) {
  struct Case {
    std::vector<std::string> locales;
    const char* play;
  };
  const Case cases[] = {{{"ru_RU.UTF-8"}, "\u0418\u0413\u0420\u0410\u0422\u042c"}, {{"sv-SE", "fr-FR"}, "JOUER"}, {{"C"}, "PLAY"}};
  for (const Case& c : cases) {
    headless::GameHarnessOptions o;
    o.startup = false;
    o.locales = c.locales;
    headless::GameHarness game(o);
    game.skipSplash();
    EXPECT_EQ(game.textOf("Caption"), c.play) << c.locales.front();
  }
}

}  // namespace
