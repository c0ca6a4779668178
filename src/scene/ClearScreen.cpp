/*
 * Builds the clear screen's object tree and connects its parts to the components that run it. The
 * backdrop, beams, stars, caption and bursts are created in that order, from back to front,
 * followed by the group of coins and buttons. The beams and bursts are handed to SpotLightEffect,
 * the stars to StarEffecter, and both effects to ClearUI, which is added once its parts exist. The
 * root is switched off last, and the buttons are returned without handlers for the caller to wire.
 */
#include "scene/ClearScreen.h"

#include <string>
#include <vector>

#include "core/VaskUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/MenuArt.h"
#include "scene/MenuKit.h"
#include "scene/ParticleStopAction.h"
#include "scene/UiRow.h"
#include "screens/ClearUI.h"
#include "screens/SpotLightEffect.h"
#include "screens/StarEffecter.h"

namespace scene {

namespace {

using art::Icon;
using eng::Color;
using eng::Vec2;
using kit::Place;

// Generated once per built screen and shared by its parts: the capsule serves both the Next button
// and its shadow, the circle all the round buttons.
struct Pics {
  eng::PicturePtr solid = eng::pictures::solid();
  eng::PicturePtr circle = eng::pictures::circle(192);
  eng::PicturePtr glow = eng::pictures::softGlow(192);
  eng::PicturePtr capsule = eng::pictures::capsule(256, 128);
  eng::PicturePtr beam = art::spotBeam(160, 640);
  eng::PicturePtr star = art::goldStar(256);
  eng::PicturePtr slot = art::starOutline(192, 0.05f);
  eng::PicturePtr coin = art::coin(128);
  eng::PicturePtr spark = eng::pictures::star(64, 4, 0.3f);
  eng::PicturePtr confetti = eng::pictures::roundedRect(24, 40, 6);
};

// The three beams rise from below the stars and rest fanned out at 0, 45 and -45 degrees.
SpotLightEffect& spotLights(eng::World& w, eng::GameObject& root, const Pics& p) {
  auto& group = kit::fill(w, "SpotLights", root);
  auto& effect = group.gameObject().AddComponent<SpotLightEffect>();
  const float rest[3] = {0, 45, -45};
  eng::RectTransform* lights[3];
  for (int i = 0; i < 3; ++i) {
    // The last pair puts the pivot at the middle of the beam's bottom edge, so turning it swings
    // the beam about its foot and the three fan out from one point.
    auto& beam = kit::image(w, "SpotLight" + std::to_string(i), group.gameObject(), {{0, 40}, {760, 2000}, {0.5f, 0.5f}, {0.5f, 0}},
                            p.beam, Color{1, 0.95f, 0.75f, 0.42f});
    beam.transform().setLocalRotationZ(rest[i]);
    // Each beam has its own switch, so showing the screen's root does not light it.
    beam.gameObject().SetActive(false);
    lights[i] = beam.gameObject().GetComponent<eng::RectTransform>();
  }
  effect.spotLight0 = lights[0];
  effect.spotLight1 = lights[1];
  effect.spotLight2 = lights[2];
  return effect;
}

StarEffecter& gradeStars(eng::World& w, eng::GameObject& root, const Pics& p, eng::Haptics* haptics) {
  auto& group = kit::fill(w, "Stars", root);
  auto& effecter = group.gameObject().AddComponent<StarEffecter>();
  effecter.haptics = haptics;
  const struct { Vec2 at; float size; } places[3] = {{{-300, -10}, 250}, {{0, 60}, 310}, {{300, -10}, 250}};
  // The slots get a loop of their own ahead of the stars, so that the stars lie over them.
  for (const auto& s : places)
    kit::image(w, "Slot", group.gameObject(), {s.at, {s.size, s.size}}, p.slot, Color{1, 1, 1, 0.28f});
  for (int i = 0; i < 3; ++i) {
    const auto& s = places[i];
    auto& star = kit::image(w, "Star" + std::to_string(i), group.gameObject(), {s.at, {s.size, s.size}}, p.star, Color::white());
    star.gameObject().SetActive(false);
    // The list runs left, middle, right, matching the places above; the index of a star is its
    // position on the screen.
    effecter.starTransList.push_back(star.gameObject().GetComponent<eng::RectTransform>());
  }
  return effecter;
}

// One burst of the clear: shown by the screen, hidden again by its stop action once spent.
eng::GameObject& burst(eng::World& w, eng::GameObject& root, const std::string& name, Vec2 at, float direction,
                       float spread, Color color, eng::PicturePtr picture, float size, uint32_t seed) {
  auto& r = kit::node(w, name, root, {at, {10, 10}});
  auto& ps = r.gameObject().AddComponent<eng::ParticleSystem>();
  eng::ParticleSettings& s = ps.settings();
  s.picture = std::move(picture);
  s.startColor = color;
  s.startLifetime = 1.6f;
  s.lifetimeRandomness = 0.4f;
  // Speeds, sizes and gravity here are in canvas units, not the board's world units. A piece shot
  // straight up at 1700 against 1900 of gravity peaks after about 0.9 s, some 760 units up, and
  // falls for the rest of its 1.6 s.
  s.startSpeed = 1700;
  s.speedRandomness = 0.6f;
  s.startSize = size;
  s.endSizeFactor = 0.6f;
  s.direction = direction;
  s.spread = spread;
  s.gravity = {0, -1900};
  s.burstCount = 40;
  s.duration = 0.1f;
  // Each caller passes a different seed, so bursts with like settings do not scatter alike.
  s.seed = seed;
  s.space = eng::ParticleSpace::Local;
  r.gameObject().AddComponent<ParticleStopAction>();
  r.gameObject().SetActive(false);
  return r.gameObject();
}

std::vector<eng::GameObject*> particles(eng::World& w, eng::GameObject& root, const Pics& p) {
  const Color pink = VaskUtil::ReturnColor(ColorType::red), yellow = VaskUtil::ReturnColor(ColorType::yellow),
              blue = VaskUtil::ReturnColor(ColorType::blue);
  std::vector<eng::GameObject*> out;
  // Directions are in degrees with 90 straight up. The left bursts lean right at 62 and 70, and
  // the right ones mirror them at 180 - 62 = 118 and 180 - 70 = 110, so the confetti crosses over
  // the middle.
  out.push_back(&burst(w, root, "ConfettiLeftPink", {-520, -300}, 62, 34, pink, p.confetti, 34, 11));
  out.push_back(&burst(w, root, "ConfettiLeftYellow", {-520, -300}, 70, 30, yellow, p.confetti, 30, 23));
  out.push_back(&burst(w, root, "ConfettiRightBlue", {520, -300}, 118, 34, blue, p.confetti, 34, 37));
  out.push_back(&burst(w, root, "ConfettiRightYellow", {520, -300}, 110, 30, yellow, p.confetti, 30, 41));
  auto& sparks = burst(w, root, "Sparkle", {0, 40}, 90, 360, Color{1, 0.95f, 0.7f, 1}, p.spark, 46, 53);
  // Overrides what the confetti settings got wrong for sparks: without gravity and with a full
  // circle of spread they fly out evenly, about 700 x 0.9 = 630 units at the base speed.
  eng::ParticleSettings& s = sparks.GetComponent<eng::ParticleSystem>()->settings();
  s.startSpeed = 700;
  s.gravity = {0, 0};
  s.startLifetime = 0.9f;
  s.burstCount = 28;
  out.push_back(&sparks);
  return out;
}

}  // namespace

ClearScreen buildClearScreen(eng::World& world, eng::GameObject& parent, const ClearScreenOptions& options) {
  eng::World& w = world;
  const Pics p;
  ClearScreen out;
  auto& rootRect = kit::fill(w, "ClearUI", parent);
  eng::GameObject& root = rootRect.gameObject();
  out.root = &root;

  // Alpha 0 makes the backdrop invisible at first, while it still catches touches; ClearUI gets it
  // below as backGround.
  auto& back = kit::fillImage(w, "BackGround", root, p.solid, Color::bytes(16, 10, 52, 0));
  back.setRaycastTarget(true);  // the board under the screen takes no touch
  SpotLightEffect& lights = spotLights(w, root, p);
  StarEffecter& stars = gradeStars(w, root, p, options.haptics);
  auto& caption = kit::text(w, "GradeText", root, {{0, 0}, {1240, 200}}, N_("EXCELLENT !"), 118, kit::kGold);
  // Filled in here and not in spotLights, so that the bursts are created after the stars and the
  // caption and lie over them.
  lights.clearParticle = particles(w, root, p);

  // The group that rises: coins first (the screen shows or hides it), then the buttons.
  auto& group = kit::node(w, "BtnGroup", root, {{0, ClearUI::kGroupHiddenY}, {1000, 10}});
  eng::GameObject& g = group.gameObject();
  // ClearUI is given the group but no pointer to this text, so keep it the first child. The coin
  // and the plus hang from its left edge, which is at 215 - 150 = 65: they are centred at -135 and
  // 15, and show, hide and move with the number.
  auto& coinText = kit::text(w, "CoinText", g, {{215, -250}, {300, 130}}, "0", 110, Color::white(), eng::TextAnchor::MiddleLeft);
  kit::image(w, "Coin", coinText.gameObject(), {{-200, 0}, {120, 120}, {0, 0.5f}}, p.coin, Color::white());
  kit::text(w, "Plus", coinText.gameObject(), {{-50, 4}, {60, 120}, {0, 0.5f}}, "+", 100, Color::white());

  // Created before the button so it lies behind it, 12 units lower.
  kit::image(w, "NextShadow", g, {{0, -482}, {860, 210}}, p.capsule, Color{0, 0, 0, 0.3f});
  out.btnNext = &kit::button(w, "NextBtn", g, {{0, -470}, {860, 210}}, p.capsule, kit::kGold);
  // Switched off after the last stage it stays solid, a shade darker, so its dark caption reads.
  out.btnNext->disabledTint = {0.82f, 0.82f, 0.82f, 1.0f};
  auto& nextCaption = kit::text(w, "Caption", out.btnNext->gameObject(), {{0, 0}, {1300, 240}}, N_("CONTINUE"), 155, kit::kInk);
  // Laid out large and scaled down: size 155 is shown as 93, and the 1300 x 240 box as 780 x 144,
  // which fits the 860 x 210 button.
  nextCaption.transform().setLocalScale({0.6f, 0.6f, 1});

  auto& row = kit::node(w, "Row", g, {{0, -740}, {1000, 180}});
  // The row spaces its buttons, so each is created at 0, 0. Four of 172 with three gaps of 48 take
  // 832 of the row's 1000 units.
  row.gameObject().AddComponent<UiRow>().spacing = 48;
  auto round = [&](const char* name, Icon icon, Color face) -> eng::Button& {
    return kit::iconButton(w, name, row.gameObject(), {0, 0}, 172, p.circle, face, art::icon(icon, 128), kit::kInk);
  };
  out.btnRetry = &round("BtnRetry", Icon::Retry, Color::bytes(255, 170, 70));
  out.btnHome = &round("BtnHome", Icon::Home, Color::white());
  out.btnStageSelect = &round("BtnStageSelect", Icon::Grid, Color::white());
  out.btnSkin = &round("BtnSkin", Icon::Ball, Color::white());

  ClearUI& ui = root.AddComponent<ClearUI>();
  ui.inputManager = options.inputManager;
  ui.backGround = &back;
  ui.gradeText = &caption;
  ui.spotLightEffect = &lights;
  ui.starEffecter = &stars;
  ui.btnRetry = &out.btnRetry->gameObject();
  ui.btnGroup = &group;
  ui.loader = options.loader;
  ui.nextBtn = out.btnNext;
  out.clearUI = &ui;
  // Done after the wiring. The stars, beams and bursts are off on their own account as well, so
  // activating the root shows the screen without them.
  root.SetActive(false);
  return out;
}

}  // namespace scene
