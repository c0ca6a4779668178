#include "scene/TutorialLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/render/Font.h"

#include "platform/ui/Image.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/BoardSpace.h"
#include "scene/CaptionPlacer.h"
#include "scene/FlowUi.h"
#include "scene/ScreenArt.h"
#include "screens/InGameTutorialFinger.h"
#include "screens/InGameTutorialTextBounce.h"
#include "screens/InGameTutorialTextChangeColor.h"
#include "screens/InGameTutorialTextLaser.h"
#include "screens/InGameTutorialTextUnlock.h"
#include "platform/i18n/Translations.h"

namespace scene {

namespace {

using namespace flowui;

// Under a board-unit parent, a child at this scale lays out in reference pixels again
// (1 world unit is 100 reference pixels).
constexpr float kPixel = 0.01f;
// The finger swipes this far above the waiting ball.
constexpr float kFingerLift = 3.2f;

eng::GameObject& pixelLayer(eng::GameObject& parent, const char* name) {
  eng::GameObject& o = parent.world().CreateObject(name, &parent);
  o.transform().setLocalScale({kPixel, kPixel, 1});
  return o;
}

// The captions' type and the plate's margin around the words, in reference pixels.
constexpr int kCaptionFontSize = 40;
constexpr float kCaptionLineSpacing = 1.1f;
constexpr eng::Vec2 kPlatePadding{30, 22};

// The plate fits its words: the widest line and the lines' height, plus the padding.
eng::Vec2 plateSizeFor(std::string_view words, eng::FontSet& fonts) {
  float widest = 0;
  int lines = 0;
  for (size_t begin = 0; begin <= words.size(); ++lines) {
    size_t end = std::min(words.find('\n', begin), words.size());
    float w = fonts.measure(words.substr(begin, end - begin), kCaptionFontSize, eng::FontStyle::Bold);
    // Without the font nothing is drawn; a plate of the usual width still shows where.
    if (w <= 0) w = 0.62f * kCaptionFontSize * static_cast<float>(end - begin);
    widest = std::max(widest, w);
    begin = end + 1;
  }
  float height = static_cast<float>(lines) * kCaptionFontSize * kCaptionLineSpacing;
  return {std::ceil(widest) + 2 * kPlatePadding.x, std::ceil(height) + 2 * kPlatePadding.y};
}

template <class Bobber>
eng::GameObject& caption(eng::GameObject& space, const char* name, const char* words, const ScreenArt& art,
                         std::shared_ptr<eng::FontSet> fontsHeld) {
  eng::GameObject& o = space.world().CreateObject(name, &space);
  o.AddComponent<Bobber>();
  eng::GameObject& px = pixelLayer(o, "Pixels");
  auto& plate = at(px, "Plate", {0.5f, 0.5f}, {0, 0}, {0, 0});
  image(plate.gameObject(), art.panel, {0.05f, 0.03f, 0.12f, 0.72f});
  eng::Text& t = label(plate.gameObject(), "Text", words, kCaptionFontSize, eng::Color::white());
  t.setLineSpacing(kCaptionLineSpacing);
  auto& placer = o.AddComponent<CaptionPlacer>();
  placer.plate = &px.transform();
  // The plate fits the words in the language spoken when it shows (a switch re-words it).
  placer.fit = [&plate, &t, fontsHeld] {
    const eng::Vec2 size = plateSizeFor(t.text(), *fontsHeld);
    plate.setSizeDelta(size);
    return size * kPixel;
  };
  placer.plateSize = placer.fit();
  o.SetActive(false);
  return o;
}

eng::GameObject& finger(eng::GameObject& space, const ScreenArt& art, eng::Vec2 firstBall) {
  eng::World& w = space.world();
  eng::GameObject& anchor = w.CreateObject("TutorialFingerAnchor", &space);
  anchor.transform().setLocalPosition({firstBall.x, firstBall.y + kFingerLift + 1.0f, 0});
  eng::GameObject& f = w.CreateObject("TutorialFinger", &anchor);
  f.AddComponent<InGameTutorialFinger>();
  eng::GameObject& px = pixelLayer(f, "Pixels");
  // The fingertip is the object's origin: the ripple centres on it, the hand hangs below.
  // The picture's tip is 20 left of and 132 above its centre; drawn at 1.2 times its pixels.
  image(at(px, "Ripple", {0.5f, 0.5f}, {0, 0}, {170, 170}).gameObject(), art.ripple, {1, 1, 1, 0.75f});
  image(at(px, "Shadow", {0.5f, 0.5f}, {34, -172}, {240, 336}).gameObject(), art.finger, {0, 0, 0, 0.3f});
  image(at(px, "Hand", {0.5f, 0.5f}, {24, -158}, {240, 336}).gameObject(), art.finger, eng::Color::bytes(255, 236, 214));
  f.SetActive(false);
  return f;
}

}  // namespace

TutorialObjects buildTutorialObjects(eng::GameObject& canvas, const ScreenArt& art, eng::Vec2 firstBall) {
  TutorialObjects t;
  eng::GameObject& space = canvas.world().CreateObject("BoardSpace", &canvas);
  space.AddComponent<BoardSpace>();
  t.boardSpace = &space;
  t.tutorialFinger = &finger(space, art, firstBall);
  auto fonts = std::make_shared<eng::FontSet>();  // only to size the plates
  t.tutorialText_Bounce = &caption<InGameTutorialTextBounce>(space, "TutorialText_Bounce", kCaptionBounce, art, fonts);
  t.tutorialText_ChangeColor =
      &caption<InGameTutorialTextChangeColor>(space, "TutorialText_ChangeColor", kCaptionChangeColor, art, fonts);
  t.tutorialText_Unlock = &caption<InGameTutorialTextUnlock>(space, "TutorialText_Unlock", kCaptionUnlock, art, fonts);
  t.tutorialText_Laser = &caption<InGameTutorialTextLaser>(space, "TutorialText_Laser", kCaptionLaser, art, fonts);
  return t;
}

void keepCaptionsOff(const TutorialObjects& t, eng::GameObject& stageRoot) {
  for (eng::GameObject* c : {t.tutorialText_Bounce, t.tutorialText_ChangeColor, t.tutorialText_Unlock, t.tutorialText_Laser})
    if (c)
      if (auto* placer = c->GetComponent<CaptionPlacer>()) placer->stageRoot = &stageRoot;
}

namespace {

constexpr const char* kHowToByTouch = N_("Drag to aim the ball.\nRelease to shoot.\nLight every bulb!");
constexpr const char* kHowToByKeys = N_("Drag the mouse to aim,\nor use the arrow keys.\nRelease or press Space.\nLight every bulb!");

eng::GameObject* childNamed(eng::GameObject& o, std::string_view name) {
  for (const auto& c : o.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

}  // namespace

eng::GameObject& buildTutorialPanel(eng::GameObject& canvas, const ScreenArt& art, eng::Vec2 firstBall,
                                    std::function<void()> onClose) {
  auto& panel = fill(canvas, "TutorialPannel");
  // Clear, but it takes touches: the in-game buttons under it wait for the close button.
  image(panel.gameObject(), nullptr, {0, 0, 0, 0}, true);
  eng::GameObject& space = canvas.world().CreateObject("Spotlight", &panel.gameObject());
  space.AddComponent<BoardSpace>();
  // A round stencil at the ball; the dimming image draws only outside it.
  eng::GameObject& hole = space.world().CreateObject("Hole", &space);
  hole.transform().setLocalPosition({firstBall.x, firstBall.y, 0});
  auto& mask = at(pixelLayer(hole, "Pixels"), "Mask", {0.5f, 0.5f}, {0, 0}, {320, 320});
  auto& maskImg = image(mask.gameObject(), art.wipe, eng::Color::white());
  maskImg.setMask(true);
  maskImg.setShowMaskGraphic(false);
  auto& dim = at(mask.gameObject(), "Dim", {0.5f, 0.5f}, {0, 0}, {8000, 8000});
  auto& inverted = dim.gameObject().AddComponent<eng::InvertedMaskImage>();
  inverted.setColor({0.02f, 0.0f, 0.08f, 0.72f});
  inverted.setRaycastTarget(false);

  auto& card = at(panel.gameObject(), "Card", {0.5f, 0.5f}, {0, 300}, {900, 780});
  image(card.gameObject(), art.panel, {1, 1, 1, 0.96f});
  auto& title = rect(card.gameObject(), "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -110}, {800, 120});
  text(title.gameObject(), N_("HOW TO PLAY"), 84, eng::Color::bytes(55, 48, 137));
  auto& body = at(card.gameObject(), "Body", {0.5f, 0.5f}, {0, 30}, {800, 260});
  text(body.gameObject(), kHowToByTouch, 54,
       eng::Color::bytes(70, 62, 120), eng::FontStyle::Normal)
      .setLineSpacing(1.15f);
  ButtonLook ok;
  ok.face = art.pill;
  ok.faceColor = eng::Color::bytes(255, 196, 64);
  // TRANSLATORS: closes the how-to panel of the first stage.
  ok.caption = N_("GOT IT");
  ok.captionSize = 64;
  ok.captionColor = eng::Color::bytes(70, 40, 20);
  button(rect(card.gameObject(), "BtnCloseTutorial", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 120}, {420, 130}), ok,
         std::move(onClose));
  panel.gameObject().SetActive(false);
  return panel.gameObject();
}

void nameKeysAndMouse(eng::GameObject& tutorialPanel) {
  eng::GameObject* card = childNamed(tutorialPanel, "Card");
  eng::GameObject* body = card ? childNamed(*card, "Body") : nullptr;
  eng::Text* t = body ? body->GetComponentInChildren<eng::Text>(true) : nullptr;
  if (!t) return;
  t->setText(kHowToByKeys);
  body->GetComponent<eng::RectTransform>()->setSizeDelta({800, 320});  // four lines
}

}  // namespace scene
