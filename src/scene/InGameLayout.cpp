#include "scene/InGameLayout.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/FlowUi.h"
#include "scene/ScreenArt.h"
#include "scene/WipeFit.h"
#include "screens/FailUI.h"
#include "screens/InGameUI.h"
#include "screens/UIFlowManager.h"

namespace scene {

namespace {

using namespace flowui;

// The top bar fits above the board's top wall on a 9:16 screen (the wall's top edge is
// 164 reference units below the screen's top).
constexpr float kBarHeight = 160;
constexpr float kRoundButton = 128;
constexpr float kHintFromRight = 265;  // the hint button's centre from the bar's right edge: a fingertip (44 points) from skip on a 360-point phone
constexpr float kTitleGap = 20;        // between the stage title and a button
constexpr eng::Color kBarColor{0.0f, 0.0f, 0.0f, 0.22f};
constexpr eng::Color kRoundFace{1.0f, 1.0f, 1.0f, 0.16f};
// Narrower than the narrowest canvas the fitting makes (about 1019 units on a tall phone).
constexpr float kFailCardWidth = 940;

eng::Button& roundButton(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                         const eng::PicturePtr& icon, const ScreenArt& art, std::function<void()> onClick) {
  ButtonLook look;
  look.face = art.wipe;
  look.faceColor = kRoundFace;
  look.icon = icon;
  look.iconSize = 0.58f;
  return button(at(parent, name, anchor, pos, {kRoundButton, kRoundButton}), look, std::move(onClick));
}

void buildTopBar(InGameLayout& out, eng::GameObject& canvas, UIFlowManager& flow, const ScreenArt& art) {
  auto& bar = rect(canvas, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kBarHeight});
  image(bar.gameObject(), nullptr, kBarColor);
  eng::GameObject& b = bar.gameObject();
  const float y = -kBarHeight / 2;
  out.btnHome = &roundButton(b, "BtnHomeInGame", {0, 1}, {100, y}, art.iconHome, art, [&flow] { flow.NaviInGameToHome(); });
  out.btnSkip = &roundButton(b, "BtnSkip", {1, 1}, {-100, y}, art.iconSkip, art, [&flow] { flow.OnClickSkip(); });
  out.btnHint = &roundButton(b, "BtnHint", {1, 1}, {-kHintFromRight, y}, art.iconHint, art, [&flow] { flow.OnClickHint(); });
  // Anchors are corners of the bar, so move each button's pivot back to its centre.
  for (eng::Button* btn : {out.btnHome, out.btnSkip, out.btnHint})
    btn->gameObject().GetComponent<eng::RectTransform>()->setPivot({0.5f, 0.5f});

  // Centred between the buttons on every shape: clear of the hint button (the innermost) on
  // both sides, so on a narrow canvas the title is drawn smaller rather than under a button.
  const float inset = kHintFromRight + kRoundButton / 2 + kTitleGap;
  auto& title = rect(b, "UpperUI_Text", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, y}, {-2 * inset, kBarHeight});
  out.upperUI_Text = &text(title.gameObject(), "", 78, eng::Color::white());
  out.upperUI_Text->setFormat(N_("STAGE %d"), {"1"});
  out.upperUI_Text->setBestFit(true);
  auto& index = at(b, "Text1", {0.5f, 0}, {0, 18}, {200, 40});
  out.text1 = &text(index.gameObject(), "0", 28, {1, 1, 1, 0.4f}, eng::FontStyle::Normal);
  index.gameObject().SetActive(false);  // a developer read-out
}

void buildFailScreen(InGameLayout& out, eng::GameObject& canvas, UIFlowManager& flow, const ScreenArt& art,
                     eng::GameObject* inputManager) {
  auto& screen = fill(canvas, "FailUI");
  eng::GameObject& s = screen.gameObject();
  // Takes touches, so nothing of the in-game bar reacts while the screen is up.
  image(s, nullptr, {0.03f, 0.0f, 0.1f, 0.62f}, true);

  // The words on a card of their own: the board behind (a dimmed bulb, a beam) never runs
  // through them.
  auto& card = at(s, "Card", {0.5f, 0.5f}, {0, 350}, {kFailCardWidth, 420});
  image(card.gameObject(), art.panel, kFailCardColor);
  auto& title = at(card.gameObject(), "Title", {0.5f, 0.5f}, {0, 60}, {kFailCardWidth - 60, 220});
  text(title.gameObject(), kFailTitle, 190, eng::Color::bytes(255, 110, 120)).setBestFit(true);
  auto& sub = at(card.gameObject(), "Subtitle", {0.5f, 0.5f}, {0, -110}, {kFailCardWidth - 60, 90});
  text(sub.gameObject(), kFailSubtitle, 64, {1, 1, 1, 0.85f}).setBestFit(true);

  ButtonLook home;
  home.face = art.wipe;
  home.faceColor = {1, 1, 1, 0.16f};
  home.icon = art.iconHome;
  home.iconSize = 0.5f;
  out.btnHomeAtFail = &button(at(s, "BtnHomeAtFail", {0.5f, 0.5f}, {0, -60}, {200, 200}), home,
                              [&flow] { flow.NaviFailToHome(); });

  // The retry button rests below the screen (-550) and rises to 0; its group's bottom edge
  // sits on the screen's bottom edge when shown.
  auto& group = rect(s, "BtnRetry", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, FailUI::kHiddenY}, {760, 520});
  ButtonLook retry;
  retry.face = art.pill;
  retry.faceColor = eng::Color::bytes(255, 196, 64);
  retry.icon = art.iconRetry;
  retry.iconColor = eng::Color::bytes(70, 40, 20);
  retry.iconSize = 0.5f;
  retry.iconOffset = {-200, 0};
  retry.caption = N_("RETRY");
  retry.captionSize = 96;
  retry.captionColor = eng::Color::bytes(70, 40, 20);
  retry.captionOffset = {70, 0};
  retry.captionWidth = 380;  // clear of the icon's edge
  out.btnRetryAtFail = &button(at(group.gameObject(), "BtnRetryAtFail", {0.5f, 0.5f}, {0, 40}, {640, 200}),
                               retry, [&flow] { flow.OnClickRetryAtFail(); });

  out.failUI = &s.AddComponent<FailUI>();
  out.failUI->inputManager = inputManager;
  out.failUI->btnRetry = &group;
  out.maskImgFail = &buildWipeMask(s, "MaskImgFail", art, {0.5f, 0.5f}, {0, -60}, 170, kMenuColor);
  s.SetActive(false);
}

}  // namespace

eng::Image& buildWipeMask(eng::GameObject& parent, const char* name, const ScreenArt& art, eng::Vec2 anchor,
                          eng::Vec2 centre, float diameter, eng::Color color, float grownScale) {
  auto& r = rect(parent, name, anchor, anchor, {0.5f, 0.5f}, centre, {diameter, diameter});
  // Takes touches while it grows, so nothing behind the wipe is pressed twice.
  eng::Image& img = image(r.gameObject(), art.wipe, color, true);
  // The diameter given is the start; it is fitted to the screen whenever the mask shows.
  r.gameObject().AddComponent<WipeFit>().grownScale = grownScale;
  r.gameObject().SetActive(false);
  return img;
}

InGameLayout buildInGameLayout(eng::World& world, UIFlowManager& flow, const ScreenArt& art,
                               eng::GameObject* inputManager, eng::Vec2 firstBall,
                               const std::function<void(eng::GameObject&)>& addClearScreen) {
  InGameLayout out;
  eng::GameObject& root = canvas(world, "CanvasInGame", 10);
  out.playCanvas = &root;
  out.tutorials = buildTutorialObjects(root, art, firstBall);
  buildTopBar(out, root, flow, art);
  out.inGameUI = &root.AddComponent<InGameUI>();
  out.inGameUI->btnHint = out.btnHint;
  out.inGameUI->btnSkip = out.btnSkip;
  out.tutorialPannel = &buildTutorialPanel(root, art, firstBall, [&flow] { flow.OnClickCloseTutorial(); });
  buildFailScreen(out, root, flow, art, inputManager);
  if (addClearScreen) addClearScreen(root);
  // Last, so it covers everything of play as it grows from the home button.
  out.maskImgInGame = &buildWipeMask(root, "MaskImgInGame", art, {0, 1}, {100, -kBarHeight / 2}, 130, kMenuColor,
                                     UIFlowManager::kInGameWipeScale);
  root.SetActive(false);
  return out;
}

std::vector<eng::RectTransform*> inGameScaledButtons(const InGameLayout& layout) {
  std::vector<eng::RectTransform*> out;
  for (eng::Button* b : {layout.btnHome, layout.btnHint, layout.btnSkip})
    if (b) out.push_back(b->gameObject().GetComponent<eng::RectTransform>());
  return out;
}

}  // namespace scene
