// The stage select played with the keyboard alone: through the front-end's key handling into the
// real game, headless. Wherever the arrows take it, the focus ring sits on a button the player
// can see and press, and the list follows it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frontend/PadControl.h"
#include "app/headless/GameHarness.h"
#include "platform/input/FingerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "stage/StageMaker.h"

namespace {

using frontend::PadControl;
using headless::GameHarness;

struct Keys {
  GameHarness& game;
  PadControl pad;

  explicit Keys(GameHarness& g) : game(g) {
    pad.attach(
        g.world(),
        [this](int id, frontend::PointerKind kind, eng::Vec2 p) {
          auto* input = game.world().system<eng::FingerInput>();
          if (kind == frontend::PointerKind::Down) input->pointerDown(id, p);
          else if (kind == frontend::PointerKind::Move) input->pointerMove(id, p);
          else input->pointerUp(id, p);
        },
        g.game());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      pad.beginFrame(GameHarness::kFrame);
      game.step();
    }
  }
  void press(SDL_Keycode key, int settle = 3) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    pad.handle(e);
    frames(settle);
  }
  std::string focus() const { return pad.focused() ? pad.focused()->gameObject().name() : std::string(); }
};

eng::Vec2 centre(const eng::GameObject& o) { return eng::uiToScreen(o).apply(eng::uiRect(o).center()); }

float top(const eng::GameObject& o) {
  const eng::Affine2 m = eng::uiToScreen(o);
  const eng::Rect r = eng::uiRect(o);
  return std::max(m.apply(r.min).y, m.apply(r.max()).y);
}
float bottom(const eng::GameObject& o) {
  const eng::Affine2 m = eng::uiToScreen(o);
  const eng::Rect r = eng::uiRect(o);
  return std::min(m.apply(r.min).y, m.apply(r.max()).y);
}

// The ring is on a button a tap would press, and a stage button shows whole inside the list.
void expectOnAPressableButton(GameHarness& game, const Keys& keys, const std::string& when) {
  SCOPED_TRACE(when);
  const eng::Button* b = keys.pad.focused();
  ASSERT_NE(b, nullptr) << "no focus ring";
  EXPECT_TRUE(b->canClick()) << b->gameObject().name();
  const eng::Vec2 c = centre(b->gameObject());
  EXPECT_EQ(game.world().system<eng::UiSystem>()->raycast(c).button, b) << b->gameObject().name() << " is covered or away";
  if (b->gameObject().name().rfind("Stage", 0) == 0) {
    const eng::GameObject& view = game.game().menu.stageSelect.scroll->viewport()->gameObject();
    EXPECT_LE(top(b->gameObject()), top(view)) << b->gameObject().name() << " is cut at the top";
    EXPECT_GE(bottom(b->gameObject()), bottom(view)) << b->gameObject().name() << " is cut at the bottom";
  }
}

class StageSelectByKeys : public ::testing::TestWithParam<int> {};

TEST_P(StageSelectByKeys, FocusNeverLeavesAVisiblePressableButton) {
  const int cursor = GetParam();  // stages 1 .. cursor + 1 are open
  GameHarness game;
  game.prefs().setInt("CURSOR", cursor);
  game.skipSplash();
  ASSERT_TRUE(game.stepUntil([&] { return game.button("BtnPlay") != nullptr; }));
  Keys keys(game);
  keys.frames(30);

  // Home: the first press shows the ring on PLAY; the arrows find the stage select's button.
  keys.press(SDLK_DOWN);
  ASSERT_EQ(keys.focus(), "BtnPlay");
  for (SDL_Keycode k : {SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT})
    if (keys.focus() != "BtnStageSelect") keys.press(k);
  ASSERT_EQ(keys.focus(), "BtnStageSelect");

  const std::string newest = "Stage" + std::to_string(cursor + 1);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    keys.press(SDLK_RETURN, 60);
    ASSERT_TRUE(game.shown("CanvasStageSellect"));
    // The ring comes back on the stage to play next, shown, however the list was left.
    keys.press(SDLK_DOWN);
    EXPECT_EQ(keys.focus(), newest);
    expectOnAPressableButton(game, keys, "entering");

    std::vector<std::string> seen;
    auto walk = [&](SDL_Keycode k, int times, const char* name) {
      for (int i = 0; i < times; ++i) {
        keys.press(k);
        expectOnAPressableButton(game, keys, std::string(name) + " " + std::to_string(i));
        seen.push_back(keys.focus());
      }
    };
    walk(SDLK_DOWN, 6, "down");
    walk(SDLK_RIGHT, 5, "right");
    walk(SDLK_LEFT, 5, "left");
    walk(SDLK_UP, 22, "up");  // a row a press, past the first row to the back button
    walk(SDLK_DOWN, 22, "down again");
    // Every way led somewhere: the first stage, the newest and the back button were all reached.
    for (const std::string& want : {std::string("Stage1"), newest, std::string("BtnBack")})
      EXPECT_NE(std::find(seen.begin(), seen.end(), want), seen.end()) << want << " never reached";

    // Scrolled to the end of the list by a finger, then left with Esc.
    game.game().menu.stageSelect.scroll->setVerticalNormalizedPosition(0);
    keys.frames(2);
    keys.press(SDLK_ESCAPE, 60);
    ASSERT_TRUE(game.stepUntil([&] { return game.button("BtnStageSelect") != nullptr; }));
    keys.press(SDLK_DOWN);  // the ring was on a hidden button: this press shows it again
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT})
      if (keys.focus() != "BtnStageSelect") keys.press(k);
    ASSERT_EQ(keys.focus(), "BtnStageSelect");
  }

  // Enter opens the focused stage.
  keys.press(SDLK_RETURN, 60);
  keys.press(SDLK_DOWN);
  ASSERT_EQ(keys.focus(), newest);
  keys.press(SDLK_RETURN, 90);
  EXPECT_EQ(game.game().board.stageMaker->loadStageNum, cursor);
  EXPECT_FALSE(game.shown("CanvasStageSellect"));
}

// Three open (all in the first row), nineteen (into the second chapter), the last stage open.
INSTANTIATE_TEST_SUITE_P(Open, StageSelectByKeys, ::testing::Values(2, 18, 79));

}  // namespace
