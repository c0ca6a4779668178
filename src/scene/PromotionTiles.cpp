// PromotionTiles: promotion clips, the shared player and the tile template.
#include "scene/PromotionTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>

#include "platform/device/LinkOpener.h"
#include "platform/device/Settings.h"
#include "platform/engine/Log.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Text.h"
#include "scene/MenuKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextureImage.h"
#include "services/CPIcon.h"
#include "services/CrossPromotion.h"

namespace scene {
namespace {

// Turns the "Title | link" settings into promotion entries and puts them on screen as tiles.
// PromotionSettings reads and parses the settings, PromotionEntries pairs each game with a clip
// painted in code, and BuildCrossPromotion places the list beside one looping video player.
// BuildPromotionTile then makes a tile that points at that shared CrossPromotion, so it must be
// built first and outlive its tiles. The clip painters work on one RGBA frame: fill lays the
// opaque background, then the shapes go over it row by row.
constexpr size_t kMaxTitleBytes = 60;
constexpr int kTitleFontSize = 44;
constexpr eng::Color kTitleBand{0.05f, 0.04f, 0.16f, 0.85f};

// Keeps the caption on the game whose clip the tile plays (the turn moves on each show).
class PromotionTitle : public eng::Component {
 public:
  // Keeps addresses only, so both objects must outlive this component; until it is called, Update
  // does nothing.
  void Bind(const CrossPromotion& cp, eng::Text& text) { cp_ = &cp, text_ = &text; }
  void Update() override {
    if (!cp_ || !text_ || cp_->CPList.empty()) return;
    // The empty list has to be ruled out first, since the upper bound would be -1, below the lower
    // one. An index past the end falls back to the last game: 3 with three games reads entry 2.
    const size_t i = static_cast<size_t>(std::clamp(cp_->showIdx, 0, static_cast<int>(cp_->CPList.size()) - 1));
    if (text_->text() != cp_->CPList[i].title) text_->setText(cp_->CPList[i].title);
  }

 private:
  const CrossPromotion* cp_ = nullptr;
  eng::Text* text_ = nullptr;
};

constexpr int kClipSize = 240;
constexpr float kClipFps = 30;
constexpr int kClipFrames = 90;  // 3 s loops

struct Rgb {
  uint8_t r, g, b;
};

// One row by hand, the rest copied from it: a frame is 230 kB, painted every other frame.
void fill(std::span<uint8_t> rgba, Rgb c) {
  constexpr size_t kRow = static_cast<size_t>(kClipSize) * 4;
  for (size_t i = 0; i < kRow; i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = 255;
  }
  // Starts at the second row, so source and target never overlap, as memcpy requires. The frame
  // must hold at least one full row, because the loop above writes it unchecked.
  for (size_t row = kRow; row + kRow <= rgba.size(); row += kRow) std::memcpy(&rgba[row], rgba.data(), kRow);
}

// Pixels [x0, x1) of row y, clipped to the frame.
void span(std::span<uint8_t> rgba, int y, int x0, int x1, Rgb c) {
  // Shapes may hang off the frame: rows outside it are dropped here, and paintBlocks relies on
  // that for blocks entering at y -40.
  if (y < 0 || y >= kClipSize) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kClipSize);
  // x0 is already clipped to 0 or more, otherwise the cast would turn a negative column into a
  // huge index. Alpha is left as it is, so fill must have set it to 255 before.
  for (size_t i = (static_cast<size_t>(y) * kClipSize + static_cast<size_t>(x0)) * 4; x0 < x1; ++x0, i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
  }
}

// Pixel centres x + 0.5 with |x + 0.5 - cx| <= half: x from ceil(cx - half - 0.5) on.
int spanStart(float cx, float half) { return static_cast<int>(std::ceil(cx - half - 0.5f)); }
// One past the last covered pixel, to suit span's half-open range: cx 120 and half 34 give 86 and
// 154, which is 68 pixels.
int spanEnd(float cx, float half) { return static_cast<int>(std::floor(cx + half - 0.5f)) + 1; }

// Pixels whose centre lies inside radius `outer` and outside radius `inner`, one row at a time.
void ring(std::span<uint8_t> rgba, float cx, float cy, float inner, float outer, Rgb c) {
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - outer)));
  const int y1 = std::min(kClipSize - 1, static_cast<int>(std::ceil(cy + outer)));
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    const float o2 = outer * outer - dy * dy;
    // The row range is rounded outwards, so its first or last row can miss the circle; the square
    // root below needs this check.
    if (o2 < 0) continue;
    const float wo = std::sqrt(o2);
    const float i2 = inner * inner - dy * dy;
    // The row misses the hole, so one unbroken span covers it. With inner 0 this holds for every
    // row, which is how disc gets a full circle.
    if (i2 <= 0) {
      span(rgba, y, spanStart(cx, wo), spanEnd(cx, wo), c);
      continue;
    }
    const float wi = std::sqrt(i2);
    // The left part stops at the hole's first pixel and the right part resumes just past its last
    // one, so the hole keeps what was painted before.
    span(rgba, y, spanStart(cx, wo), spanStart(cx, wi), c);
    span(rgba, y, spanEnd(cx, wi), spanEnd(cx, wo), c);
  }
}

void disc(std::span<uint8_t> rgba, float cx, float cy, float radius, Rgb c) { ring(rgba, cx, cy, 0, radius, c); }

void box(std::span<uint8_t> rgba, int x0, int y0, int w, int h, Rgb c) {
  for (int y = y0; y < y0 + h; ++y) span(rgba, y, x0, x0 + w, c);
}

// Runs from 0 to 89/90 and never reaches 1, so the last frame leads into frame 0 without showing
// the same picture twice.
float phase(int frame) { return static_cast<float>(frame) / kClipFrames; }

// Coloured blocks dropping down four lanes, each lane a quarter loop behind the previous.
void paintBlocks(int frame, std::span<uint8_t> rgba) {
  static constexpr Rgb kLane[4] = {{235, 80, 80}, {250, 200, 60}, {70, 140, 240}, {120, 220, 140}};
  fill(rgba, {24, 26, 48});
  for (int lane = 0; lane < 4; ++lane) {
    const float t = std::fmod(phase(frame) + lane * 0.25f, 1.0f);
    // Travels the frame height plus one block height: t 0 puts the block wholly above the frame at
    // -40, t 0.5 puts it at 100.
    const int y = static_cast<int>(t * (kClipSize + 40)) - 40;
    box(rgba, 20 + lane * 52, y, 44, 40, kLane[lane]);
  }
  // Painted last so that blocks sink behind the floor strip.
  box(rgba, 0, kClipSize - 12, kClipSize, 12, {200, 200, 220});
}

// A ball circling a sun, one turn per loop.
void paintOrbit(int frame, std::span<uint8_t> rgba) {
  fill(rgba, {10, 12, 30});
  const float c = kClipSize / 2.0f;
  disc(rgba, c, c, 34, {255, 190, 70});
  const float a = phase(frame) * 2.0f * std::numbers::pi_v<float>;
  // The ball reaches at most 84 + 16 = 100 from the centre, inside the half frame of 120, and its
  // near edge at 68 stays clear of the sun's 34.
  disc(rgba, c + 84 * std::cos(a), c + 84 * std::sin(a), 16, {110, 200, 255});
}

// Rings opening out from the centre, a new one every third of a loop.
void paintRings(int frame, std::span<uint8_t> rgba) {
  fill(rgba, {40, 16, 56});
  const float c = kClipSize / 2.0f;
  for (int r = 2; r >= 0; --r) {
    const float t = std::fmod(phase(frame) + r / 3.0f, 1.0f);
    const float outer = 8 + t * 110;
    const auto shade = static_cast<uint8_t>(std::clamp(255.0f * (1 - t), 60.0f, 255.0f));
    // A new ring has outer 8, so inner would be -2; ring squares it and would cut a hole of radius
    // 2, hence the floor at 0.
    ring(rgba, c, c, std::max(0.0f, outer - 10), outer, {shade, 90, static_cast<uint8_t>(255 - shade / 2)});
  }
}

eng::VideoClipPtr makeClip(const char* name, void (*paint)(int, std::span<uint8_t>)) {
  auto clip = std::make_shared<eng::VideoClip>();
  clip->name = name;
  clip->width = kClipSize;
  clip->height = kClipSize;
  clip->frameRate = kClipFps;
  clip->frameCount = kClipFrames;
  clip->paint = paint;
  return clip;
}

}  // namespace

PromotionTileSpot HomePromotionSpot() { return {{1, 0}, {1, 0}, {1, 0}, {-60, 260}, {300, 300}}; }

PromotionTileSpot ClearPromotionSpot() { return {{1, 1}, {1, 1}, {1, 1}, {-60, -200}, {260, 260}}; }

std::optional<PromotionSetting> ParsePromotion(std::string_view text) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  text = trim(text);
  // An unset entry is normal and gives no warning, unlike a malformed one.
  if (text.empty()) return std::nullopt;
  // Splits at the first bar, so a title cannot contain one while a link can. Without a bar both
  // fields stay empty and the check below rejects the entry.
  const size_t bar = text.find('|');
  PromotionSetting p;
  if (bar != std::string_view::npos) {
    p.title = std::string(trim(text.substr(0, bar)));
    p.link = std::string(trim(text.substr(bar + 1)));
  }
  if (p.title.empty() || p.title.size() > kMaxTitleBytes || !eng::isOpenableLink(p.link)) {
    eng::log::warn("promotion: '", text.substr(0, 120), "' is not \"Title | https://link\"; not shown");
    return std::nullopt;
  }
  return p;
}

std::vector<PromotionSetting> PromotionSettings(const std::filesystem::path& settingsDir, const eng::EnvLookup& env) {
  std::vector<PromotionSetting> games;
  for (int i = 1; i <= kMaxPromotions; ++i) {
    // The first key has no number and the next ones end in 2, 3 and so on; only the first can also
    // come from an environment variable.
    const std::string key = i == 1 ? std::string(kPromotionKey) : kPromotionKey + std::to_string(i);
    const std::string text = eng::readSetting(key, i == 1 ? kPromotionEnv : nullptr, settingsDir, env);
    // A missing or rejected entry is skipped and later ones move up, so a position in the list
    // need not match the key's number.
    if (auto p = ParsePromotion(text)) games.push_back(std::move(*p));
  }
  return games;
}

std::vector<cpStruct> PromotionEntries(const std::vector<PromotionSetting>& games) {
  using Paint = void (*)(int, std::span<uint8_t>);
  static constexpr std::pair<const char*, Paint> kClips[] = {
      {"promo-blocks", paintBlocks}, {"promo-orbit", paintOrbit}, {"promo-rings", paintRings}};
  std::vector<cpStruct> entries;
  for (size_t i = 0; i < games.size(); ++i) {
    // Clips are dealt in turn and repeat: the fourth game gets the blocks again.
    const auto& [name, paint] = kClips[i % std::size(kClips)];
    entries.push_back({makeClip(name, paint), games[i].link, games[i].title});
  }
  return entries;
}

CrossPromotion& BuildCrossPromotion(eng::World& world, eng::LinkOpener* linkOpener,
                                    const std::vector<PromotionSetting>& games) {
  CrossPromotion* cp = nullptr;
  // One batch, so the list, player and link opener are set before the component awakes.
  world.Batch([&] {
    eng::GameObject& root = world.CreateObject("CrossPromotion");
    auto& player = root.AddComponent<eng::VideoPlayer>();
    player.setLooping(true);
    cp = &root.AddComponent<CrossPromotion>();
    cp->CPList = PromotionEntries(games);
    cp->videoPlayer = &player;
    cp->showIdx = 0;
    cp->linkOpener = linkOpener;
  });
  return *cp;
}

eng::Template PromotionTileTemplate(CrossPromotion& crossPromotion, const PromotionTileSpot& spot) {
  // The template's closure can run after this call returns, so it holds a pointer to the shared
  // object and its own copy of the spot.
  CrossPromotion* cp = &crossPromotion;
  return {"PromotionTile", [cp, spot](eng::GameObject& root) {
            auto& rect = root.AddComponent<eng::RectTransform>();
            rect.setAnchors(spot.anchorMin, spot.anchorMax);
            rect.setPivot(spot.pivot);
            rect.setAnchoredPosition(spot.anchoredPosition);
            rect.setSizeDelta(spot.size);
            root.AddComponent<eng::TextureImage>();
            root.AddComponent<eng::Button>();
            root.AddComponent<CPIcon>().crossPromotion = cp;  // before Awake: OnEnable plays
          }};
}

CPIcon& BuildPromotionTile(eng::World& world, eng::GameObject& uiParent, CrossPromotion& crossPromotion,
                           const PromotionTileSpot& spot) {
  eng::GameObject& tile = world.Instantiate(PromotionTileTemplate(crossPromotion, spot), &uiParent);
  // The title over the tile (the home tile sits low on the screen), on a dark band so it reads
  // on any backdrop.
  const float band = kTitleFontSize * 1.6f;
  kit::Place at{{0, 8}, {spot.size.x + 60, band}, {0.5f, 1}, {0.5f, 0}};
  auto& back = kit::image(world, "PromotionTitleBand", tile, at, nullptr, kTitleBand);
  eng::Text& title = kit::text(world, "PromotionTitle", back.gameObject(), {{0, 0}, {spot.size.x + 80, band}}, "",
                               kTitleFontSize, eng::Color::white(), eng::TextAnchor::MiddleCenter, eng::FontStyle::Bold);
  title.setBestFit(true);
  // The caption starts empty and gets its title at the first Update after this.
  tile.AddComponent<PromotionTitle>().Bind(crossPromotion, title);
  return *tile.GetComponent<CPIcon>();
}

}  // namespace scene
