// PromotionTiles: promotion clips, the shared player and the tile template.
#include "scene/PromotionTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>

#include "platform/render/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextureImage.h"
#include "services/CPIcon.h"
#include "services/CrossPromotion.h"

namespace scene {
namespace {

constexpr int kClipSize = 240;
constexpr float kClipFps = 30;
constexpr int kClipFrames = 90;  // 3 s loops

struct Rgb {
  uint8_t r, g, b;
};

// One row by hand, the rest copied from it: a frame is 230 kB, painted every other frame.
void fill(std::span<uint8_t> rgba, Rgb c) {
  // One row is 240 * 4 = 960 bytes. This is the only place that writes alpha; span sets just the
  // colour, so each painter has to call fill first.
  constexpr size_t kRow = static_cast<size_t>(kClipSize) * 4;
  for (size_t i = 0; i < kRow; i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = 255;
  }
  // Starts at the second row and stops before a partial one. The buffer must hold at least one
  // full row, as the loop above writes it unchecked.
  for (size_t row = kRow; row + kRow <= rgba.size(); row += kRow) std::memcpy(&rgba[row], rgba.data(), kRow);
}

// Pixels [x0, x1) of row y, clipped to the frame.
void span(std::span<uint8_t> rgba, int y, int x0, int x1, Rgb c) {
  if (y < 0 || y >= kClipSize) return;
  // The clamp has to come before the index below, where a negative x0 cast to size_t would become
  // a huge offset. A range wholly off either side ends up with x0 >= x1 and draws nothing.
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kClipSize);
  for (size_t i = (static_cast<size_t>(y) * kClipSize + static_cast<size_t>(x0)) * 4; x0 < x1; ++x0, i += 4) {
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
  }
}

// Pixel centres x + 0.5 with |x + 0.5 - cx| <= half: x from ceil(cx - half - 0.5) on.
int spanStart(float cx, float half) { return static_cast<int>(std::ceil(cx - half - 0.5f)); }
// The end is exclusive, hence the + 1. With cx 120 and half 16, the start is ceil(103.5) = 104 and
// the end floor(135.5) + 1 = 136, which gives 32 pixels.
int spanEnd(float cx, float half) { return static_cast<int>(std::floor(cx + half - 0.5f)) + 1; }

// Pixels whose centre lies inside radius `outer` and outside radius `inner`, one row at a time.
void ring(std::span<uint8_t> rgba, float cx, float cy, float inner, float outer, Rgb c) {
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - outer)));
  const int y1 = std::min(kClipSize - 1, static_cast<int>(std::ceil(cy + outer)));
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    const float o2 = outer * outer - dy * dy;
    // Rounding y0 and y1 outwards can take in a row whose centres miss the circle; without this
    // test the square root would get a negative number.
    if (o2 < 0) continue;
    const float wo = std::sqrt(o2);
    const float i2 = inner * inner - dy * dy;
    // The row misses the hole, or there is no hole, so one solid span is enough.
    if (i2 <= 0) {
      span(rgba, y, spanStart(cx, wo), spanEnd(cx, wo), c);
      continue;
    }
    const float wi = std::sqrt(i2);
    // The left part stops where the hole's span starts and the right part begins where it ends.
    // For centre 120 and radii 10 and 20, row 120 gets pixels 100 to 109 and 130 to 139.
    span(rgba, y, spanStart(cx, wo), spanStart(cx, wi), c);
    span(rgba, y, spanEnd(cx, wi), spanEnd(cx, wo), c);
  }
}

void disc(std::span<uint8_t> rgba, float cx, float cy, float radius, Rgb c) { ring(rgba, cx, cy, 0, radius, c); }

// Boxes may hang over any edge, since span clips each row.
void box(std::span<uint8_t> rgba, int x0, int y0, int w, int h, Rgb c) {
  for (int y = y0; y < y0 + h; ++y) span(rgba, y, x0, x0 + w, c);
}

// Runs from 0 to 89/90 and doesn't reach 1, so the step from the last frame back to frame 0 is as
// long as the others.
float phase(int frame) { return static_cast<float>(frame) / kClipFrames; }

// Coloured blocks dropping down four lanes, each lane a quarter loop behind the previous.
void paintBlocks(int frame, std::span<uint8_t> rgba) {
  static constexpr Rgb kLane[4] = {{235, 80, 80}, {250, 200, 60}, {70, 140, 240}, {120, 220, 140}};
  fill(rgba, {24, 26, 48});
  for (int lane = 0; lane < 4; ++lane) {
    const float t = std::fmod(phase(frame) + lane * 0.25f, 1.0f);
    // Travels from -40, just above the frame, towards 240, just below it, so the wrap happens out
    // of sight. At frame 0 lane 1 has t = 0.25 and y = 70 - 40 = 30.
    const int y = static_cast<int>(t * (kClipSize + 40)) - 40;
    box(rgba, 20 + lane * 52, y, 44, 40, kLane[lane]);
  }
  // Painted last so that the blocks slide behind the strip.
  box(rgba, 0, kClipSize - 12, kClipSize, 12, {200, 200, 220});
}

// A ball circling a sun, one turn per loop.
void paintOrbit(int frame, std::span<uint8_t> rgba) {
  fill(rgba, {10, 12, 30});
  const float c = kClipSize / 2.0f;
  disc(rgba, c, c, 34, {255, 190, 70});
  const float a = phase(frame) * 2.0f * std::numbers::pi_v<float>;
  // The ball reaches 84 + 16 = 100 from the centre, inside the half frame of 120.
  disc(rgba, c + 84 * std::cos(a), c + 84 * std::sin(a), 16, {110, 200, 255});
}

// Rings opening out from the centre, a new one every third of a loop.
void paintRings(int frame, std::span<uint8_t> rgba) {
  fill(rgba, {40, 16, 56});
  const float c = kClipSize / 2.0f;
  for (int r = 2; r >= 0; --r) {
    const float t = std::fmod(phase(frame) + r / 3.0f, 1.0f);
    // The radius grows from 8 towards 118, which keeps the ring inside the frame. While it is
    // below 10, the max below holds the inner radius at 0 and a solid disc is drawn.
    const float outer = 8 + t * 110;
    // Clamped before the cast to a byte. Red fades from 255 to 60 while blue rises from 128 to
    // 225.
    const auto shade = static_cast<uint8_t>(std::clamp(255.0f * (1 - t), 60.0f, 255.0f));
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
  // The clip keeps the function rather than painted frames, so a painter should depend on nothing
  // but the frame index.
  clip->paint = paint;
  return clip;
}

}  // namespace

// Anchors and pivot share one corner, so the offset runs from the parent's corner to the tile's
// same corner.
PromotionTileSpot HomePromotionSpot() { return {{1, 0}, {1, 0}, {1, 0}, {-60, 260}, {300, 300}}; }

PromotionTileSpot ClearPromotionSpot() { return {{1, 1}, {1, 1}, {1, 1}, {-60, -200}, {260, 260}}; }

std::vector<cpStruct> PromotionEntries() {
  return {
      {makeClip("promo-blocks", paintBlocks), "https://vornel.example/games/block-lanes"},
      {makeClip("promo-orbit", paintOrbit), "https://vornel.example/games/orbit-hop"},
      {makeClip("promo-rings", paintRings), "https://vornel.example/games/ring-bloom"},
  };
}

CrossPromotion& BuildCrossPromotion(eng::World& world, eng::LinkOpener* linkOpener) {
  CrossPromotion* cp = nullptr;
  world.Batch([&] {
    eng::GameObject& root = world.CreateObject("CrossPromotion");
    auto& player = root.AddComponent<eng::VideoPlayer>();
    player.setLooping(true);
    cp = &root.AddComponent<CrossPromotion>();
    cp->CPList = PromotionEntries();
    cp->videoPlayer = &player;
    cp->showIdx = 0;
    cp->linkOpener = linkOpener;
  });
  // cp is set inside the callback, so this relies on Batch having run it before returning.
  return *cp;
}

eng::Template PromotionTileTemplate(CrossPromotion& crossPromotion, const PromotionTileSpot& spot) {
  // Kept as a plain pointer, so the CrossPromotion must outlive the template and the tiles made
  // from it; the spot is copied.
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
  return *tile.GetComponent<CPIcon>();
}

}  // namespace scene
