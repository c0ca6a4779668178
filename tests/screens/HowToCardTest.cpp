// The how-to card of a first start: by touch it speaks of dragging; on a desktop without a touch
// screen it also names the mouse and the keys that aim and throw, and the longer text still
// fits the card, line by line, on every screen shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/GameHarness.h"
#include "platform/render/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace {

struct Case {
  bool keysAndMouse;
  int w, h;
  std::vector<const char*> named;  // words the card must hold
};

TEST(HowToCard, NamesTheHandsThisMachineHasAndFitsTheCard) {
  const Case cases[] = {
      {false, 1242, 2208, {"Drag", "Release"}},
      {true, 1242, 2208, {"mouse", "arrow keys", "Space"}},
      {true, 1080, 2340, {"mouse", "Space"}},
      {true, 1536, 2048, {"mouse", "Space"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.keysAndMouse ? " keys" : " touch"));
    headless::GameHarnessOptions o;
    o.startup = false;
    o.keysAndMouse = c.keysAndMouse;
    o.width = c.w, o.height = c.h;
    headless::GameHarness game(o);
    game.skipSplash();
    ASSERT_TRUE(game.press("BtnPlay"));
    ASSERT_TRUE(game.stepUntil([&] { return game.shown("TutorialPannel"); }));
    game.stepSeconds(0.5);
    const std::string body = game.textOf("Body");
    for (const char* word : c.named) EXPECT_NE(body.find(word), std::string::npos) << word << " in\n" << body;
    if (!c.keysAndMouse) {
      EXPECT_EQ(body.find("Space"), std::string::npos);
    }

    // Each line inside the body's width, all lines inside its height (canvas units).
    const eng::GameObject* bodyObject = game.world().Find("Body");
    ASSERT_NE(bodyObject, nullptr);
    const eng::Text* text = bodyObject->GetComponentInChildren<eng::Text>(true);
    ASSERT_NE(text, nullptr);
    const eng::Rect box = eng::uiRect(text->gameObject());
    eng::FontSet fonts;
    std::istringstream lines(body);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
      EXPECT_LT(fonts.measure(line, static_cast<float>(text->fontSize())), box.size.x) << line;
    EXPECT_LE(count * text->fontSize() * text->lineSpacing(), box.size.y);
    if (c.keysAndMouse) {
      std::filesystem::create_directories("screenshots/how-to");
      game.screenshot("screenshots/how-to/keys-" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    }
  }
}

}  // namespace
