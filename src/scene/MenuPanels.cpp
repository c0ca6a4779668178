#include "scene/MenuPanels.h"

#include <string>
#include <utility>

#include "core/VaskUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "screens/DailyEntry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scene/MenuArt.h"
#include "scene/MenuKit.h"
#include "screens/BtnStageSellect.h"
#include "screens/MainMenu.h"
#include "screens/SettingPannel.h"
#include "screens/SkinShop.h"
#include "screens/StageScrollView.h"
#include "screens/StageSellectPanelSetter.h"
#include "platform/i18n/Translations.h"

namespace scene {

namespace {

using art::Icon;
using eng::Color;
using eng::Vec2;
using kit::Place;

constexpr float kAway = 2208;  // a panel's height: slid by this it leaves the screen

// Stage select geometry, in content units (the content is scaled to the screen's shape).
constexpr float kStageButton = 230;
// Also the gap between rows: buttons sit on a square pitch of 230 + 44 = 274 units.
constexpr float kStageGap = 44;
constexpr float kBlockPad = 46;
// 4 * 230 + 3 * 44 + 2 * 46 = 1144 units, which leaves 49 units at each side of the 1242 wide
// content.
constexpr float kBlockWidth = 4 * kStageButton + 3 * kStageGap + 2 * kBlockPad;
// Square because 16 buttons make four rows of four on the same pitch; a different number of rows
// needs its own height here.
constexpr float kBlockHeight = kBlockWidth;
constexpr float kBlockGap = 70;
constexpr float kContentTop = 40;
// Room under the last block, so that scrolled to the end it spans the anchor at the view's
// middle on every screen shape.
constexpr float kContentBottom = 300;

// The pictures of one build, made once and shared by every image that shows them.
struct Pics {
  eng::PicturePtr solid = eng::pictures::solid();
  eng::PicturePtr circle = eng::pictures::circle(192);
  eng::PicturePtr ring = eng::pictures::ring(192, 0.07f);
  eng::PicturePtr glow = eng::pictures::softGlow(192);
  eng::PicturePtr star = eng::pictures::star(128);
  eng::PicturePtr capsule = eng::pictures::capsule(256, 128);
  eng::PicturePtr card = eng::pictures::roundedRect(192, 192, 64);
  eng::PicturePtr gloss = art::glossyRect(160, 160, 44);
  eng::PicturePtr back = art::verticalGradient(kit::kPanelTop, kit::kPanelBottom);
  eng::PicturePtr coin = art::coin(128);
  eng::PicturePtr starSlot = art::starOutline(96, 0.09f);
  eng::PicturePtr knobLit = art::litKnob(128);
  eng::PicturePtr lock = art::icon(Icon::Lock, 96);  // one for every locked stage
};

eng::PicturePtr iconOf(Icon kind) { return art::icon(kind, 128); }

// The backdrop every full panel shares, with a few soft lights so it never looks flat.
void panelBackdrop(eng::World& w, eng::GameObject& panel, const Pics& p) {
  auto& bg = kit::fillImage(w, "Backdrop", panel, p.back, Color::white());
  bg.setRaycastTarget(true);  // nothing behind a panel takes a touch through it
  const struct { Vec2 at; float size; Color c; } lights[] = {
      {{-420, 760}, 900, VaskUtil::ModifyAlphaValue(VaskUtil::ReturnColor(ColorType::red), 40)},
      {{460, 180}, 1000, VaskUtil::ModifyAlphaValue(VaskUtil::ReturnColor(ColorType::blue), 36)},
      {{-380, -820}, 1100, VaskUtil::ModifyAlphaValue(VaskUtil::ReturnColor(ColorType::yellow), 26)},
  };
  // Each builder that uses this backdrop calls it before adding anything else, so the lights lie
  // over the gradient and under the panel's contents.
  for (const auto& l : lights) kit::image(w, "Light", panel, {l.at, {l.size, l.size}}, p.glow, l.c);
}

// A dark pill with a coin and the coin count; returns the count's text.
eng::Text& coinPill(eng::World& w, eng::GameObject& parent, const Pics& p, Vec2 pos, Vec2 anchor) {
  // Wide enough for four digits beside the coin: all stages at three stars pay 2,400.
  auto& pill = kit::image(w, "CoinPill", parent, {pos, {360, 116}, anchor, {anchor.x, anchor.y}}, p.capsule,
                          Color{0.05f, 0.03f, 0.2f, 0.55f});
  // Anchored to the pill's left edge, the coin covers 10 to 106 units from it. The text box below
  // starts 116 units from that edge, so the number is centred in the room beside the coin and not
  // in the whole pill.
  kit::image(w, "Coin", pill.gameObject(), {{58, 0}, {96, 96}, {0, 0.5f}}, p.coin, Color::white());
  return kit::text(w, "CoinText", pill.gameObject(), {{46, 0}, {220, 100}}, "0", 66, Color::white(),
                   eng::TextAnchor::MiddleCenter);
}

// A round icon button with a shadow 10 units lower. The shadow is a sibling made first, so it
// draws under the face, but it does not follow if the button object alone is moved or hidden. Both
// are placed from the parent's centre.
eng::Button& roundButton(eng::World& w, const std::string& name, eng::GameObject& parent, const Pics& p, Vec2 pos,
                         float d, Icon kind, Color face = Color::white(), Color ink = kit::kInk) {
  kit::image(w, name + "Shadow", parent, {pos + Vec2{0, -10}, {d, d}}, p.circle, Color{0, 0, 0, 0.25f});
  return kit::iconButton(w, name, parent, pos, d, p.circle, face, iconOf(kind), ink);
}

// ---- home ----

HomePanel buildHome(eng::World& w, eng::GameObject& canvas, const Pics& p) {
  HomePanel out;
  out.trans = &kit::fill(w, "CanvasHome", canvas);
  eng::GameObject& home = out.trans->gameObject();
  panelBackdrop(w, home, p);

  out.coinText = &coinPill(w, home, p, {-40, -60}, {1, 1});

  // Title: two lines, the second one between the two blinking bulbs.
  kit::image(w, "TitleGlow", home, {{0, 560}, {1300, 700}}, p.glow, Color{0.55f, 0.45f, 1, 0.30f});
  kit::text(w, "Title0", home, {{0, 700}, {1000, 240}}, "LUMEN", 210, Color::white());
  kit::text(w, "Title1", home, {{0, 480}, {1000, 240}}, "SHOT", 210, kit::kGold);
  auto& dot0 = kit::image(w, "Dot0", home, {{-380, 480}, {200, 200}}, art::bulb(VaskUtil::ReturnColor(ColorType::red)),
                          Color::white());
  auto& dot1 = kit::image(w, "Dot1", home, {{380, 480}, {200, 200}}, art::bulb(VaskUtil::ReturnColor(ColorType::blue)),
                          Color::white());

  // The star total under the title.
  auto& tally = kit::image(w, "StarTally", home, {{0, 200}, {440, 120}}, p.capsule, Color{0.05f, 0.03f, 0.2f, 0.45f});
  kit::image(w, "Star", tally.gameObject(), {{66, 2}, {96, 96}, {0, 0.5f}}, p.star, kit::kGold);
  out.totalStarText = &kit::text(w, "TotalStar", tally.gameObject(), {{36, 0}, {320, 110}}, "0/240", 70, Color::white());

  // A throw in miniature: a ball, its dotted guide bouncing once, and the bulb it will light.
  const Vec2 ball{-330, -10}, bounce{-20, 110}, bulb{330, 10};
  for (const auto& [a, b] : {std::pair{ball, bounce}, std::pair{bounce, bulb}}) {
    const int dots = static_cast<int>(eng::distance(a, b) / 46);
    for (int i = 1; i < dots; ++i)
      kit::image(w, "GuideDot", home, {eng::lerp(a, b, static_cast<float>(i) / dots), {16, 16}}, p.circle,
                 Color{1, 1, 1, 0.55f});
  }
  auto& motifBall = kit::image(w, "Ball", home, {ball, {84, 84}}, p.circle, Color::white());
  out.ballFace = &kit::image(w, "Skin", motifBall.gameObject(), {{0, 0}, {84, 84}}, nullptr, Color::white());
  out.ballFace->gameObject().SetActive(false);
  kit::image(w, "Bulb", home, {bulb, {170, 170}}, art::bulb(VaskUtil::ReturnColor(ColorType::yellow)), Color::white());

  // Play: the big button.
  kit::image(w, "PlayShadow", home, {{0, -262}, {660, 250}}, p.capsule, Color{0, 0, 0, 0.28f});
  out.btnPlay = &kit::button(w, "BtnPlay", home, {{0, -250}, {660, 250}}, p.capsule, kit::kGold);
  kit::image(w, "Icon", out.btnPlay->gameObject(), {{-175, 0}, {130, 130}}, iconOf(Icon::Play), kit::kInk);
  // The caption's box starts clear of the icon.
  kit::text(w, "Caption", out.btnPlay->gameObject(), {{85, 0}, {350, 200}},
            // TRANSLATORS: the home screen's big button that starts the next stage.
            N_("PLAY"), 120, kit::kInk);

  // Settings, stage select and skins.
  out.btnSetting = &roundButton(w, "BtnSetting", home, p, {-300, -620}, 190, Icon::Gear);
  out.btnStageSelect = &roundButton(w, "BtnStageSelect", home, p, {0, -620}, 190, Icon::Grid);
  out.btnSkin = &roundButton(w, "BtnSkin", home, p, {300, -620}, 190, Icon::Ball);

  // The daily stage, under the round buttons and left of the promotion tile's corner (a tall
  // phone shows 1019 of the 1242 units across); the arrow steps back through the playable week.
  eng::GameObject& daily = kit::fill(w, "Daily", home).gameObject();
  kit::image(w, "DailyShadow", daily, {{-60, -880}, {500, 170}}, p.capsule, Color{0, 0, 0, 0.28f});
  out.btnDaily = &kit::button(w, "BtnDaily", daily, {{-60, -870}, {500, 170}}, p.capsule, Color::bytes(58, 46, 128));
  // Each line shrinks to its box where a language's words run longer than the English.
  kit::text(w, "Caption", out.btnDaily->gameObject(), {{0, 34}, {460, 86}}, N_("DAILY"), 74, kit::kGold)
      .setBestFit(true);
  auto& dateText = kit::text(w, "DailyDate", out.btnDaily->gameObject(), {{0, -36}, {460, 56}}, "", 44, Color::white());
  dateText.setBestFit(true);
  out.btnDailyEarlier = &roundButton(w, "BtnDailyEarlier", daily, p, {-415, -870}, 160, Icon::Back);
  auto& status = kit::text(w, "DailyStatus", daily, {{-60, -995}, {500, 56}}, "", 42, Color::white());
  status.setBestFit(true);
  out.daily = &daily.AddComponent<DailyEntry>();
  out.daily->dateText = &dateText;
  out.daily->statusText = &status;

  out.mainMenu = &home.AddComponent<MainMenu>();
  out.mainMenu->totalStarText = out.totalStarText;
  out.mainMenu->dot0 = &dot0;
  out.mainMenu->dot1 = &dot1;
  return out;
}

// ---- settings ----

// The switch: a track that takes the tap, the words "OFF" (left) and "ON" (right) on it, and
// the knob that covers the word that does not apply (on is at the left). The knob's first
// child is its lit face.
eng::RectTransform& switchRow(eng::World& w, eng::GameObject& card, const Pics& p, float y, const char* label,
                              Icon kind, eng::Button*& btn) {
  kit::image(w, std::string(label) + "Icon", card, {{-375, y}, {104, 104}}, iconOf(kind), kit::kInk);
  kit::text(w, std::string(label) + "Label", card, {{-305, y}, {300, 120}, {0.5f, 0.5f}, {0, 0.5f}}, label, 60,
            kit::kInk, eng::TextAnchor::MiddleLeft);
  btn = &kit::button(w, std::string("Btn") + label, card, {{250, y}, {400, 150}}, p.capsule, Color::bytes(58, 46, 128));
  eng::GameObject& track = btn->gameObject();
  kit::text(w, "Off", track, {{-131, 0}, {112, 100}},
            // TRANSLATORS: a switch's state, on a small track; keep it as short as English.
            N_("OFF"), 46, Color{1, 1, 1, 0.55f});
  kit::text(w, "On", track, {{131, 0}, {112, 100}}, N_("ON"), 46, kit::kGold);
  auto& knob = kit::image(w, "Knob", track, {{SettingPannel::kOnX, 0}, {128, 128}}, p.circle, Color::bytes(226, 222, 240));
  kit::image(w, "Lit", knob.gameObject(), {{0, 0}, {128, 128}}, p.knobLit, Color::white());
  return *knob.gameObject().GetComponent<eng::RectTransform>();
}

SettingPanel buildSetting(eng::World& w, eng::GameObject& canvas, const Pics& p, eng::PrefStore* prefs) {
  SettingPanel out;
  out.trans = &kit::fill(w, "CanvasSetting", canvas);
  eng::GameObject& panel = out.trans->gameObject();
  auto& dim = kit::fillImage(w, "Dim", panel, p.solid, Color{0.03f, 0.02f, 0.12f, 0.62f});
  dim.setRaycastTarget(true);

  kit::image(w, "CardShadow", panel, {{0, -14}, {960, 1110}}, p.card, Color{0, 0, 0, 0.3f});
  auto& card = kit::image(w, "Card", panel, {{0, 0}, {960, 1110}}, p.card, Color::bytes(246, 243, 255));
  card.setRaycastTarget(true);
  eng::GameObject& c = card.gameObject();
  kit::image(w, "TitleBand", c, {{0, 455}, {960, 200}}, p.card, Color::bytes(110, 86, 220));
  kit::text(w, "Title", c, {{-40, 455}, {620, 160}}, N_("SETTINGS"), 92, Color::white());
  out.btnClose = &kit::iconButton(w, "BtnClose", c, {375, 455}, 140, p.circle, kit::kGold, iconOf(Icon::Close), kit::kInk);

  out.settingPannel = &panel.AddComponent<SettingPannel>();
  out.settingPannel->prefStore = prefs;
  out.settingPannel->soundToggle = &switchRow(w, c, p, 215,
      // TRANSLATORS: the settings' switch for sound effects.
      N_("SOUND"), Icon::Speaker, out.btnSound);
  out.settingPannel->hapticToggle = &switchRow(w, c, p, 5,
      // TRANSLATORS: the settings' switch for vibration feedback.
      N_("HAPTIC"), Icon::Vibrate, out.btnHaptic);
  out.settingPannel->glyphToggle = &switchRow(w, c, p, -205,
      // TRANSLATORS: the settings' switch that marks each colour with a shape, for colour-blind players.
      N_("GLYPHS"), Icon::Shapes, out.btnGlyph);
  SettingPannel* pannel = out.settingPannel;
  out.btnSound->onClick().addListener([pannel] { pannel->OnClickSoundToggle(); });
  out.btnHaptic->onClick().addListener([pannel] { pannel->OnClickHapticToggle(); });
  out.btnGlyph->onClick().addListener([pannel] { pannel->OnClickGlyphToggle(); });

  // The language row: the button names the language spoken, in that language; a tap moves on.
  const float y = -415;
  kit::image(w, "LanguageIcon", c, {{-375, y}, {104, 104}}, iconOf(Icon::Globe), kit::kInk);
  kit::text(w, "LanguageLabel", c, {{-305, y}, {300, 120}, {0.5f, 0.5f}, {0, 0.5f}},
            // TRANSLATORS: the settings' row that chooses the game's language.
            N_("LANGUAGE"), 60, kit::kInk, eng::TextAnchor::MiddleLeft);
  out.btnLanguage = &kit::button(w, "BtnLanguage", c, {{250, y}, {400, 150}}, p.capsule, Color::bytes(58, 46, 128));
  pannel->languageName = &kit::text(w, "Name", out.btnLanguage->gameObject(), {{0, 0}, {340, 110}}, "ENGLISH", 54, kit::kGold);
  out.btnLanguage->onClick().addListener([pannel] { pannel->OnClickLanguage(); });
  return out;
}

// ---- stage select ----

eng::Template cursorTemplate(const Pics& p) {
  // The pictures are captured by value: the Pics object is a local of buildMenuPanels, while the
  // template stays in the setter and can run after that function has returned.
  return {"StageCursor", [p](eng::GameObject& root) {
            eng::World& w = root.world();
            // The root needs its rectangle before the children are added, since they are anchored
            // in it. It has the pill's size, and the glow spreads past it on all sides.
            auto& r = root.AddComponent<eng::RectTransform>();
            r.setSizeDelta({150, 84});
            kit::image(w, "Glow", root, {{0, 0}, {300, 220}}, p.glow, Color{1, 0.85f, 0.3f, 0.75f});
            kit::image(w, "Pill", root, {{0, 0}, {150, 84}}, p.capsule, Color::bytes(255, 150, 40));
            kit::image(w, "Play", root, {{6, 0}, {70, 70}}, iconOf(Icon::Play), Color::white());
          }};
}

// A locked button is faded to 76/255 over its chapter's block, so the block decides what a
// locked number is read against. Four chapters lock their numbers in a dark ink: their blocks
// are washed toward white; chapter 3's ink is a light cyan: its block deepens toward black.
// Either way every locked number keeps at least 3:1 on its faded button.
Color chapterBlockTint(int chapter) {
  // Indexed from 0, so the negative entry at index 2 is the third chapter. The size of each value
  // is how far the chapter's colour moves: 0.82 goes 82% of the way to white, -0.72 goes 72% of
  // the way to black.
  constexpr float kWash[] = {0.82f, 0.93f, -0.72f, 0.55f, 0.55f};  // < 0: toward black
  const Color tint = VaskUtil::GetChpaterColor(chapter);
  // A chapter outside the table gets a slight 8% wash toward white, so the table is never read
  // past its end. A new chapter needs its own entry for its locked numbers to be readable.
  const float k = chapter >= 0 && chapter < 5 ? kWash[chapter] : 0.08f;
  return k >= 0 ? eng::lerp(tint, Color::white(), k) : eng::lerp(tint, Color::black(), -k);
}

BtnStageSellect& stageButton(eng::World& w, eng::GameObject& block, const Pics& p, int stage, Vec2 pos) {
  auto& b = kit::button(w, "Stage" + std::to_string(stage + 1), block, {pos, {kStageButton, kStageButton}}, p.gloss,
                        Color::bytes(236, 232, 255));
  b.disabledTint = Color::white();  // the locked look is the button's own faded colour
  auto& btn = b.gameObject().AddComponent<BtnStageSellect>();
  // The panel starts away and hidden, so the button's own look-up waits for its first showing,
  // while the catalogue fills it at start: hand it its parts now.
  btn.thisSprite = b.gameObject().GetComponent<eng::Image>();
  btn.thisBtn = &b;
  eng::GameObject& o = b.gameObject();
  btn.stageText = &kit::text(w, "StageText", o, {{0, -26}, {220, 130}}, std::to_string(stage + 1), 96,
                             BtnStageSellect::GetTextColor(stage / 16, false));
  const Vec2 slotAt[3] = {{-62, 64}, {0, 78}, {62, 64}};
  eng::GameObject* slots[3];
  for (int s = 0; s < 3; ++s) {
    auto& slot = kit::image(w, "Star" + std::to_string(s), o, {slotAt[s], {62, 62}}, p.star, Color{0.1f, 0.06f, 0.3f, 0.22f});
    kit::image(w, "Filled", slot.gameObject(), {{0, 0}, {62, 62}}, p.star, kit::kGold).gameObject().SetActive(false);
    slot.gameObject().SetActive(false);
    slots[s] = &slot.gameObject();
  }
  btn.star0 = slots[0];
  btn.star1 = slots[1];
  btn.star2 = slots[2];
  // A padlock where a cleared stage shows its stars, in the chapter's own dark ink.
  auto& lock = kit::image(w, "LockMark", o, {{0, 74}, {64, 64}}, p.lock,
                          BtnStageSellect::GetTextColor(stage / 16, true));
  btn.lockMark = &lock.gameObject();
  Color faded = b.targetGraphic()->color();
  faded.a = BtnStageSellect::kLockedAlpha / 255.0f;
  b.targetGraphic()->setColor(faded);
  return btn;
}

StageSelectPanel buildStageSelect(eng::World& w, eng::GameObject& canvas, const Pics& p, int chapters) {
  StageSelectPanel out;
  out.trans = &kit::fill(w, "CanvasStageSellect", canvas);
  eng::GameObject& panel = out.trans->gameObject();
  panelBackdrop(w, panel, p);

  // The scroll view first, so the header draws over content sliding under it.
  auto& view = kit::node(w, "StageScrollView", panel, {{0, 0}, {0, StageScrollView::kViewHeight}, {0.5f, 0}, {0.5f, 0}});
  view.setAnchors({0, 0}, {1, 0});
  auto& mask = view.gameObject().AddComponent<eng::Image>(p.solid);
  mask.setMask(true);
  mask.setShowMaskGraphic(false);
  out.scroll = &view.gameObject().AddComponent<eng::ScrollView>();

  const float contentHeight = kContentTop + chapters * (kBlockHeight + kBlockGap) + kContentBottom;
  auto& content = kit::node(w, "Content", view.gameObject(), {{0, 0}, {1242, contentHeight}, {0.5f, 1}, {0.5f, 1}});
  out.scroll->setContent(&content);
  for (int c = 0; c < chapters; ++c) {
    auto& block = kit::image(w, "Chapter" + std::to_string(c), content.gameObject(),
                             {{0, -(kContentTop + c * (kBlockHeight + kBlockGap))}, {kBlockWidth, kBlockHeight}, {0.5f, 1}, {0.5f, 1}},
                             p.card, chapterBlockTint(c));
    for (int b = 0; b < 16; ++b) {
      const float x = -1.5f * (kStageButton + kStageGap) + (b % 4) * (kStageButton + kStageGap);
      const float y = 1.5f * (kStageButton + kStageGap) - (b / 4) * (kStageButton + kStageGap);
      out.buttons.push_back(&stageButton(w, block.gameObject(), p, 16 * c + b, {x, y}));
    }
  }
  auto& anchor = kit::node(w, "AnchorBox", view.gameObject(), {{0, 0}, {20, 20}});

  // Header: back, the stage range and the chapter's stars.
  auto& bar = kit::image(w, "Header", panel, {{0, 0}, {0, 2208 - StageScrollView::kViewHeight}, {0.5f, 1}, {0.5f, 1}},
                         p.solid, Color{0.06f, 0.04f, 0.2f, 0.55f});
  auto* barRect = bar.gameObject().GetComponent<eng::RectTransform>();
  barRect->setAnchors({0, 1}, {1, 1});
  out.btnBack = &kit::iconButton(w, "BtnBack", bar.gameObject(), {110, -10}, 150, p.circle, Color::white(),
                                 iconOf(Icon::Back), kit::kInk, {0, 0.5f});
  out.headerStageText = &kit::text(w, "StageText", bar.gameObject(), {{-60, -10}, {440, 150}}, "1 - 16", 86, Color::white());
  auto& tally = kit::image(w, "StarTally", bar.gameObject(), {{-30, -10}, {320, 110}, {1, 0.5f}, {1, 0.5f}}, p.capsule,
                           Color{0, 0, 0, 0.3f});
  kit::image(w, "Star", tally.gameObject(), {{50, 2}, {80, 80}, {0, 0.5f}}, p.star, kit::kGold);
  out.headerStarText = &kit::text(w, "StarText", tally.gameObject(), {{36, 0}, {210, 100}}, "0/48", 60, Color::white());

  // What a tap on a stage not open yet says, low on the screen over the list.
  auto& band = kit::image(w, "LockedCaptionBand", panel, {{0, 180}, {900, 130}, {0.5f, 0}, {0.5f, 0}}, p.capsule,
                          Color{0.05f, 0.03f, 0.18f, 0.92f});
  auto& caption = kit::text(w, "LockedCaption", band.gameObject(), {{0, 0}, {860, 120}}, "", 60, Color::white());
  band.gameObject().SetActive(false);
  for (BtnStageSellect* b : out.buttons) b->lockCaption = &caption;

  out.setter = &panel.AddComponent<StageSellectPanelSetter>();
  out.setter->cursor = cursorTemplate(p);
  out.setter->content = &content.gameObject();
  out.setter->stageStarCountList.assign(static_cast<size_t>(chapters) * 16, -1);

  out.scrollView = &view.gameObject().AddComponent<StageScrollView>();
  out.scrollView->contentRect = &content;
  out.scrollView->anchorBox = &anchor;
  out.scrollView->stageText = out.headerStageText;
  out.scrollView->starText = out.headerStarText;
  return out;
}

// ---- skins ----

constexpr Vec2 kSkinCard{290, 340};
constexpr Color kNeutralBall = Color::bytes(190, 188, 208);  // no game colour: a skin shown as a skin

// A skin on a neutral ball: the disc and the face over it.
eng::Image& skinBall(eng::World& w, eng::GameObject& parent, const Pics& p, Vec2 at, float d, const eng::PicturePtr& face) {
  kit::image(w, "BallShade", parent, {at + Vec2{0, -d * 0.05f}, {d, d}}, p.circle, Color{0, 0, 0, 0.18f});
  auto& ball = kit::image(w, "Ball", parent, {at, {d, d}}, p.circle, kNeutralBall);
  auto& img = kit::image(w, "Face", ball.gameObject(), {{0, 0}, {d, d}}, face, Color::white());
  // Without a face the plain ball stays visible. The image is still returned, so a caller can set
  // a picture later, but it must then activate the object as well.
  img.gameObject().SetActive(face != nullptr);
  return img;
}

SkinShop::Card skinCard(eng::World& w, eng::GameObject& panel, const Pics& p, const Skin& skin, int i, Vec2 at) {
  SkinShop::Card card;
  auto& frame = kit::image(w, "InUse" + std::to_string(i), panel, {at, kSkinCard + Vec2{26, 26}}, p.card, kit::kGold);
  card.frame = &frame.gameObject();
  card.btn = &kit::button(w, "Skin" + std::to_string(i), panel, {at, kSkinCard}, p.card, Color::white());
  eng::GameObject& c = card.btn->gameObject();
  card.trans = c.GetComponent<eng::RectTransform>();
  card.plate = c.GetComponent<eng::Image>();
  card.name = &kit::text(w, "Name", c, {{0, 128}, {270, 64}}, skin.name, 44, kit::kInk);
  card.name->setText(eng::i18n::Message{SkinShop::kSkinNameContext, skin.name.c_str()});
  skinBall(w, c, p, {0, 18}, 150, skin.look.face);
  card.caption = &kit::text(w, "Caption", c, {{0, -114}, {260, 70}},
      // TRANSLATORS: on an owned ball skin's card: tap to wear it.
      N_("USE"), 46, kit::kInk);
  auto& lock = kit::node(w, "Lock", c, {{0, 0}, kSkinCard});
  card.lock = &lock.gameObject();
  kit::image(w, "LockBadge", lock.gameObject(), {{52, 70}, {64, 64}}, p.circle, Color{0.08f, 0.05f, 0.25f, 0.85f});
  kit::image(w, "LockIcon", lock.gameObject(), {{52, 71}, {40, 40}}, iconOf(Icon::Lock), Color::white());
  card.coin = &kit::image(w, "Coin", lock.gameObject(), {{-62, -114}, {56, 56}}, p.coin, Color::white());
  card.price = &kit::text(w, "Price", lock.gameObject(), {{-28, -114}, {170, 70}, {0.5f, 0.5f}, {0, 0.5f}},
                          std::to_string(skin.price), 48, kit::kGold, eng::TextAnchor::MiddleLeft);
  return card;
}

// The purchase's confirm card over the whole panel: the skin, its price, BUY and CANCEL.
void confirmCard(eng::World& w, eng::GameObject& panel, const Pics& p, SkinShop& shop, SkinPanel& out) {
  auto& root = kit::fill(w, "SkinConfirm", panel);
  out.confirmCard = shop.confirmCard = &root.gameObject();
  auto& dim = kit::fillImage(w, "Dim", root.gameObject(), p.solid, Color{0.03f, 0.02f, 0.12f, 0.7f});
  dim.setRaycastTarget(true);  // the cards behind wait until the choice is made
  kit::image(w, "CardShadow", root.gameObject(), {{0, -14}, {860, 1000}}, p.card, Color{0, 0, 0, 0.3f});
  auto& box = kit::image(w, "Card", root.gameObject(), {{0, 0}, {860, 1000}}, p.card, Color::bytes(246, 243, 255));
  box.setRaycastTarget(true);
  eng::GameObject& c = box.gameObject();
  kit::image(w, "TitleBand", c, {{0, 400}, {860, 200}}, p.card, Color::bytes(110, 86, 220));
  shop.confirmBox = c.GetComponent<eng::RectTransform>();
  shop.confirmName = &kit::text(w, "Name", c, {{0, 400}, {760, 160}}, "", 92, Color::white());
  shop.confirmFace = &skinBall(w, c, p, {0, 120}, 300, nullptr);
  kit::image(w, "Coin", c, {{-110, -130}, {100, 100}}, p.coin, Color::white());
  shop.confirmPrice = &kit::text(w, "Price", c, {{-40, -130}, {300, 120}, {0.5f, 0.5f}, {0, 0.5f}}, "", 96, kit::kInk,
                                 eng::TextAnchor::MiddleLeft);
  shop.confirmWallet = &kit::text(w, "Wallet", c, {{0, -230}, {760, 70}}, "", 46, Color{0.15f, 0.11f, 0.36f, 0.7f});
  out.btnCancel = &kit::button(w, "BtnCancel", c, {{-200, -380}, {340, 150}}, p.capsule, Color::bytes(214, 208, 238));
  kit::text(w, "Caption", out.btnCancel->gameObject(), {{0, 0}, {320, 130}}, N_("CANCEL"), 66, kit::kInk);
  out.btnBuy = &kit::button(w, "BtnBuy", c, {{200, -380}, {340, 150}}, p.capsule, kit::kGold);
  kit::text(w, "Caption", out.btnBuy->gameObject(), {{0, 0}, {320, 130}}, N_("BUY"), 76, kit::kInk);
  root.gameObject().SetActive(false);
}

SkinPanel buildSkin(eng::World& w, eng::GameObject& canvas, const Pics& p, const std::vector<Skin>& skins) {
  SkinPanel out;
  out.trans = &kit::fill(w, "CanvasSkin", canvas);
  eng::GameObject& panel = out.trans->gameObject();
  panelBackdrop(w, panel, p);
  out.btnBack = &kit::iconButton(w, "BtnBack", panel, {110, -150}, 150, p.circle, Color::white(), iconOf(Icon::Back),
                                 kit::kInk, {0, 1});
  out.coinTextAtSkin = &coinPill(w, panel, p, {-40, -92}, {1, 1});
  kit::text(w, "Title", panel, {{0, 720}, {900, 200}}, N_("SKINS"), 150, Color::white());

  SkinShop& shop = panel.AddComponent<SkinShop>();
  out.shop = &shop;
  shop.ownedLook = {Color::bytes(250, 246, 255), kit::kInk, kit::kInk};
  shop.lockedLook = {Color{1, 1, 1, 0.07f}, Color::white(), kit::kGold};  // a faint plate: gold on it keeps 4.5:1
  // Out of reach reads as quieter than the gold price, yet at 4.5:1 or more on the backdrop.
  shop.shortLook = {Color{1, 1, 1, 0.1f}, Color{1, 1, 1, 0.86f}, Color{1, 1, 1, 0.8f}};
  for (size_t i = 0; i < skins.size(); ++i) {
    const Vec2 at{-320.0f + (i % 3) * 320.0f, 380.0f - static_cast<float>(i / 3) * 380.0f};
    const int skin = static_cast<int>(i);
    SkinShop::Card card = skinCard(w, panel, p, skins[i], skin, at);
    card.btn->onClick().addListener([&shop, skin] { shop.OnClickSkin(skin); });
    out.cards.push_back(card.btn);
    shop.cards.push_back(card);
    shop.prices.push_back(skins[i].price);
    shop.names.push_back(skins[i].name);
    shop.faces.push_back(skins[i].look.face);
  }
  // TRANSLATORS: the skin shop's line under the cards: every new star earned pays ten coins.
  shop.hintIdle = N_("10 COINS FOR EVERY NEW STAR");
  shop.hintIdleColor = Color{1, 1, 1, 0.7f};
  shop.hintShortColor = Color::bytes(255, 170, 90);
  shop.hintText = &kit::text(w, "Hint", panel, {{0, -690}, {1100, 90}}, shop.hintIdle, 46, shop.hintIdleColor);

  confirmCard(w, panel, p, shop, out);
  out.btnBuy->onClick().addListener([&shop] { shop.OnClickBuy(); });
  out.btnCancel->onClick().addListener([&shop] { shop.OnClickCancel(); });
  shop.ShowSkins();  // every card locked until the progress store says otherwise
  return out;
}

}  // namespace

// The calls below follow the drawing order, not the order of the fields in MenuPanels, so moving
// one changes which panel covers which.
MenuPanels buildMenuPanels(eng::World& world, eng::GameObject& menuCanvas, const MenuPanelOptions& options) {
  const Pics pics;
  MenuPanels out;
  out.home = buildHome(world, menuCanvas, pics);
  out.stageSelect = buildStageSelect(world, menuCanvas, pics, options.chapterCount);
  out.skin = buildSkin(world, menuCanvas, pics, options.skins);
  // Home is built before the skin panel, so its ball face can only be handed over here.
  out.skin.shop->homeBallFace = out.home.ballFace;
  out.setting = buildSetting(world, menuCanvas, pics, options.prefs);

  // The main menu and the stage setter point at each other, so both must exist before either link
  // is made.
  out.home.mainMenu->stageSetter = out.stageSelect.setter;
  out.stageSelect.setter->mainMenu = out.home.mainMenu;
  // Settings waits one panel height above the screen, and stage select and skins the same distance
  // below it, so they enter from opposite sides.
  for (eng::RectTransform* away : {out.setting.trans}) away->setAnchoredY(kAway);
  for (eng::RectTransform* away : {out.stageSelect.trans, out.skin.trans}) away->setAnchoredY(-kAway);
  // Done last, after every component is added and linked, so the panels are complete before they
  // are switched off. Home is left active and in place.
  for (eng::RectTransform* away : {out.setting.trans, out.stageSelect.trans, out.skin.trans})
    away->gameObject().SetActive(false);
  return out;
}

}  // namespace scene
