// ContactSheet: board renders and the overview grid.
#include "lib/ContactSheet.h"

#include <algorithm>
#include <cstring>

#include "app/headless/BoardGame.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/render/SoftwareRenderer.h"
#include "play/GuideLineDrawer.h"
#include "scene/BoardGeometry.h"

namespace stagetool {
namespace {

// The board inside the walls plus the walls themselves, in world units.
constexpr float kCropTop = board::kWallTopY + board::kWallThickness + 0.1f;
constexpr float kCropBottom = board::kFloorY - board::kWallThickness - 0.1f;
// Each font pixel becomes a square of 3 by 3 image pixels, so a digit is 9 wide and 15 high and
// takes 12 across with its spacing.
constexpr int kLabelScale = 3;
constexpr int kGap = 6;

// Digits of a 3 x 5 pixel font, one row per 3 bits, top row first.
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// The loop bounds are clipped to the image, so a rectangle partly or wholly outside it writes only
// what falls inside. Pixels are replaced, alpha included, not blended.
void fillRect(eng::RgbaImage& img, int x0, int y0, int w, int h, const uint8_t rgba[4]) {
  for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x)
      std::memcpy(&img.pixels[(static_cast<size_t>(y) * img.width + x) * 4], rgba, 4);
}

// Only digits have glyphs: other characters still take up their cell but leave it blank. A
// three-digit label gets a strip of 3 * 12 + 3 = 39 by 21 pixels.
void drawLabel(eng::RgbaImage& img, int x, int y, const std::string& text) {
  const uint8_t back[4] = {0, 0, 0, 200}, ink[4] = {255, 255, 255, 255};
  const int s = kLabelScale;
  fillRect(img, x, y, static_cast<int>(text.size()) * 4 * s + s, 7 * s, back);
  int cx = x + s;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      uint16_t bits = kDigits[c - '0'];
      // The top left pixel is bit 14 and the bottom right one bit 0: row 1, column 2 is read by
      // shifting 14 - 3 - 2 = 9 places.
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (bits >> (14 - row * 3 - col) & 1) fillRect(img, cx + col * s, y + s + row * s, s, s, ink);
    }
    cx += 4 * s;
  }
}

// Renders the current board of `game` and crops it to the walls.
eng::RgbaImage renderBoard(headless::BoardGame& game, int width) {
  eng::PictureLibrary pictures;
  eng::DrawSettings settings;
  settings.pictures = &pictures;
  eng::DrawList list;
  eng::buildDrawList(game.world(), settings, list);
  const int fullHeight = static_cast<int>(width * board::kReferenceHeightPx / board::kReferenceWidthPx + 0.5f);
  eng::RgbaImage full;
  full.resize(width, fullHeight);
  eng::SoftwareRenderer renderer;
  renderer.render(list, full);
  const float pxPerUnit = fullHeight / board::kViewHeight;
  // Image rows count downwards while world y counts upwards, so a height y lands on row
  // (kOrthographicSize - y) * pxPerUnit. The clamps keep the crop inside the full picture, which
  // the row copies below rely on.
  int top = std::max(0, static_cast<int>((board::kOrthographicSize - kCropTop) * pxPerUnit));
  int bottom = std::min(fullHeight, static_cast<int>((board::kOrthographicSize - kCropBottom) * pxPerUnit + 0.5f));
  eng::RgbaImage out;
  out.resize(width, bottom - top);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * width * 4], &full.pixels[static_cast<size_t>(y + top) * width * 4],
                static_cast<size_t>(width) * 4);
  return out;
}

// Leaves the game standing on stage `index`, ready for renderBoard, with the guide line drawn only
// when the entry has a first aim.
void showStage(headless::BoardGame& game, int index, const SheetEntry& entry) {
  game.startStage(index);
  game.step(2);  // every piece has started and painted itself
  if (!entry.firstAim) return;
  GuideLineDrawer& guide = *game.board().guideLine;
  // The guide's own count is put back after drawing, so the longer line is a setting for this one
  // call only.
  int shown = guide.DrawPointCount;
  guide.DrawPointCount = 32;  // the whole first path, not only the player's two segments
  guide.DrawGuide(eng::Vec3{*entry.firstAim, 0});
  guide.DrawPointCount = shown;
}

}  // namespace

bool renderStagePng(const SheetEntry& entry, int width, const std::string& png) {
  headless::BoardGame game({entry.document});
  showStage(game, 0, entry);
  return eng::writePng(renderBoard(game, width), png);
}

// One game holds all the documents and is restarted on each in turn, so an entry's position in the
// list is also its stage index. The early return also keeps the row count from dividing by zero.
bool renderSheetPng(const std::vector<SheetEntry>& entries, int columns, int thumbWidth, const std::string& png) {
  if (entries.empty() || columns <= 0) return false;
  std::vector<std::string> documents;
  for (const SheetEntry& e : entries) documents.push_back(e.document);
  headless::BoardGame game(documents);
  eng::RgbaImage sheet;
  // Rounded up so that a part-filled last row still gets its space: 10 entries in 4 columns make
  // (10 + 3) / 4 = 3 rows.
  const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  for (size_t i = 0; i < entries.size(); ++i) {
    showStage(game, static_cast<int>(i), entries[i]);
    eng::RgbaImage thumb = renderBoard(game, thumbWidth);
    // The sheet can only be sized once a thumbnail's height is known, so the first one sets it.
    // The crop depends on the width and the board constants alone, so later thumbnails come out
    // the same height.
    if (sheet.width == 0) {
      sheet.resize(columns * (thumbWidth + kGap) + kGap, rows * (thumb.height + kGap) + kGap);
      const uint8_t back[4] = {12, 12, 18, 255};
      fillRect(sheet, 0, 0, sheet.width, sheet.height, back);
    }
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // With thumbnails 200 wide in 4 columns, the last column starts at 6 + 3 * 206 = 624 and ends
    // at 824, leaving the closing gap in a sheet 830 wide.
    int x0 = kGap + col * (thumbWidth + kGap), y0 = kGap + row * (thumb.height + kGap);
    for (int y = 0; y < thumb.height && y0 + y < sheet.height; ++y)
      std::memcpy(&sheet.pixels[(static_cast<size_t>(y0 + y) * sheet.width + x0) * 4],
                  &thumb.pixels[static_cast<size_t>(y) * thumb.width * 4], static_cast<size_t>(thumb.width) * 4);
    // Drawn after the thumbnail's rows are copied, which would otherwise overwrite it.
    drawLabel(sheet, x0 + 4, y0 + 4, entries[i].label);
  }
  return eng::writePng(sheet, png);
}

}  // namespace stagetool
