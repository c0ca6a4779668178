// Font: stb_truetype atlases per size tier and the shared text layout.
// Layout units: the em is fontSize units; a glyph baked at tier px is scaled by fontSize / tier.
// y grows upwards; a line's baseline sits `ascent` below its top.
#include "platform/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace eng {

namespace {

// Printable ASCII and Latin-1: everything the game's texts use, and a little more.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;
// Slots 0 to 94 hold ASCII and 95 to 190 Latin-1; the metrics and the packed glyphs both use this
// numbering.
constexpr int kGlyphCount = kAsciiCount + kLatinCount;

// Maps a code point to its slot: 233 becomes 95 + 233 - 160 = 168. A tab counts as one space, and
// anything outside both ranges gets the slot of '?', so the result is a valid index for any input.
int glyphIndex(uint32_t cp) {
  if (cp == '\t') cp = ' ';
  if (cp >= static_cast<uint32_t>(kAsciiFirst) && cp < static_cast<uint32_t>(kAsciiFirst + kAsciiCount))
    return static_cast<int>(cp) - kAsciiFirst;
  if (cp >= static_cast<uint32_t>(kLatinFirst) && cp < static_cast<uint32_t>(kLatinFirst + kLatinCount))
    return kAsciiCount + static_cast<int>(cp) - kLatinFirst;
  return '?' - kAsciiFirst;
}

}  // namespace

// Needs i < s.size(). Each path advances i by at least one byte, so loops over malformed text
// still end.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
  uint8_t b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0x80) return ++i, b0;
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence cut off by the end of the text counts as malformed, which keeps the reads below
  // inside the view.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return ++i, 0xFFFD;
  // Keeps the payload bits of the lead byte: 5, 4 or 3 for one, two or three extra bytes. C3 A9
  // gives 3, then (3 << 6) | 0x29 = 233.
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = static_cast<uint8_t>(s[i + k]);
    // Skips just the lead byte, so the byte that broke the sequence is decoded afresh by the next
    // call.
    if ((b & 0xC0) != 0x80) return ++i, 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// One font file: metrics are read at construction, atlases are baked per tier when first asked
// for. After a failed load ok stays false, and callers must check it or usable() before calling
// tier().
struct FontSet::Face {
  struct Tier {
    bool baked = false;
    PicturePtr atlas;
    std::vector<stbtt_packedchar> chars;
  };
  std::string path;
  // stb_truetype keeps a pointer into this buffer in info, so it must stay unchanged for as long
  // as the face is used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
  bool reported = false;
  float ascent = 0, descent = 0, lineGap = 0;  // per em
  std::array<float, kGlyphCount> advance{};    // per em
  std::array<bool, kGlyphCount> blank{};       // no outline (spaces): no quad
  std::array<Tier, kTiers.size()> tiers;

  explicit Face(std::string p) : path(std::move(p)) { load(); }

  void load() {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) return;
    // Turns font units into fractions of an em: with 2048 units per em, an advance of 1024 becomes
    // 0.5. Multiplying by fontSize then gives layout units for any tier.
    float em = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int a, d, g;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent = a * em;
    descent = d * em;
    lineGap = g * em;
    for (int i = 0; i < kGlyphCount; ++i) {
      // The inverse of glyphIndex; both must change together.
      int cp = i < kAsciiCount ? kAsciiFirst + i : kLatinFirst + (i - kAsciiCount);
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
      advance[i] = adv * em;
      blank[i] = stbtt_IsGlyphEmpty(&info, stbtt_FindGlyphIndex(&info, cp)) != 0;
    }
    ok = true;
  }

  bool usable() {
    if (ok) return true;
    if (!reported) log::error("Font: cannot load '", path, "'; its texts are not drawn");
    reported = true;
    return false;
  }

  // Packs the tier's glyphs, doubling the atlas until they fit.
  Tier& tier(size_t t) {
    Tier& tr = tiers[t];
    if (tr.baked) return tr;
    // Set before packing, so a tier is baked once whatever the outcome. The atlas pointer handed
    // out therefore stays the same for the life of the face.
    tr.baked = true;
    int px = kTiers[t];
    int w = std::max(128, px * 8), h = w;
    std::vector<unsigned char> alpha;
    tr.chars.assign(kGlyphCount, stbtt_packedchar{});
    for (int attempt = 0; attempt < 8; ++attempt) {
      // Wiped on each attempt, because a failed one may have left some glyphs in the bitmap.
      alpha.assign(static_cast<size_t>(w) * h, 0);
      stbtt_pack_context pc;
      if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 2, nullptr)) break;
      // Small sizes are rasterised at twice the resolution both ways, which keeps them smoother at
      // fractional positions; the packed offsets stay in unscaled pixels.
      stbtt_PackSetOversampling(&pc, px <= 32 ? 2 : 1, px <= 32 ? 2 : 1);
      stbtt_pack_range ranges[2] = {};
      // STBTT_POINT_SIZE makes px the em height and not the ascent-to-descent height, in line with
      // the per-em metrics above.
      ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
      ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
      ranges[0].num_chars = kAsciiCount;
      ranges[0].chardata_for_range = tr.chars.data();
      ranges[1].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
      ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
      ranges[1].num_chars = kLatinCount;
      ranges[1].chardata_for_range = tr.chars.data() + kAsciiCount;
      int packed = stbtt_PackFontRanges(&pc, bytes.data(), 0, ranges, 2);
      stbtt_PackEnd(&pc);
      // Zero means some glyph didn't fit. The shorter side is then doubled, width first: 128 x
      // 128, 256 x 128, 256 x 256.
      if (packed) break;
      (w <= h ? w : h) *= 2;
    }
    tr.atlas = std::make_shared<Picture>(path + "@" + std::to_string(px), 0, 0, PixelFormat::Alpha8);
    tr.atlas->assign(w, h, std::move(alpha), PixelFormat::Alpha8);
    return tr;
  }
};

FontSet::FontSet() : FontSet(kRegularPath, kBoldPath) {}

FontSet::FontSet(std::string regularPath, std::string boldPath)
    : regular_(std::make_unique<Face>(std::move(regularPath))), bold_(std::make_unique<Face>(std::move(boldPath))) {}

FontSet::~FontSet() = default;

// Never returns null. If both fonts failed, the requested face comes back and its usable() reports
// the error.
FontSet::Face* FontSet::face(FontStyle style) {
  Face* f = style == FontStyle::Bold ? bold_.get() : regular_.get();
  if (style == FontStyle::Bold && !f->ok && regular_->ok) f = regular_.get();  // bold falls back
  return f;
}

bool FontSet::available(FontStyle style) const {
  return (style == FontStyle::Bold && bold_->ok) || regular_->ok;
}

const Picture* FontSet::atlas(FontStyle style, int tierIndex) {
  Face* f = face(style);
  if (!f->usable() || tierIndex < 0 || tierIndex >= static_cast<int>(kTiers.size())) return nullptr;
  return f->tier(static_cast<size_t>(tierIndex)).atlas.get();
}

// Adds up the per-em advances without baking an atlas. A newline has no special meaning here, so
// pass one line at a time.
float FontSet::measure(std::string_view text, float fontSize, FontStyle style) {
  Face* f = face(style);
  if (!f->ok) return 0;
  float w = 0;
  for (size_t i = 0; i < text.size();) w += f->advance[glyphIndex(decodeUtf8(text, i))];
  return w * fontSize;
}

namespace {

using Line = FontSet::LineSpan;

// Splits into lines at '\n' and, when wrapping, at the last space that keeps a line inside
// maxWidth (a single word wider than that stays whole).
void breakLines(std::string_view text, const std::array<float, kGlyphCount>& adv, float size, bool wrap,
                float maxWidth, std::vector<Line>& out) {
  out.clear();
  size_t lineStart = 0, lastSpace = std::string_view::npos;
  float width = 0, widthAtSpace = 0;
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    uint32_t cp = decodeUtf8(text, i);
    if (cp == '\n') {
      out.push_back({lineStart, at, width});
      lineStart = i;
      width = 0;
      lastSpace = std::string_view::npos;
      continue;
    }
    float a = adv[glyphIndex(cp)] * size;
    // A space never triggers a break, so trailing spaces may run past maxWidth.
    if (wrap && cp != ' ' && width + a > maxWidth && lastSpace != std::string_view::npos) {
      // With advances of 10 and maxWidth 40, "aa bb" breaks at the second b: the line "aa" gets
      // width 20, and 40 - (20 + 10) = 10 remains for the b already counted. The space itself
      // belongs to neither line.
      out.push_back({lineStart, lastSpace, widthAtSpace});
      lineStart = lastSpace + 1;
      width -= widthAtSpace + adv[glyphIndex(' ')] * size;
      lastSpace = std::string_view::npos;
    }
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    }
    width += a;
  }
  // Added even when empty, so there is at least one line and lines.size() - 1 in layout can't wrap
  // around.
  out.push_back({lineStart, text.size(), width});
}

}  // namespace

void FontSet::layout(const TextLayoutRequest& rq, TextLayout& out) {
  // Reset before the early return, so a missing font or empty text leaves no glyphs and a null
  // atlas, which the draw list checks.
  out.glyphs.clear();
  out.atlas = nullptr;
  out.extent = {};
  out.lines = 0;
  Face* f = face(rq.style);
  if (!f->usable() || rq.text.empty()) return;

  // Picks the smallest tier that reaches 90% of the on-screen em, allowing slight enlargement: 35
  // pixels use tier 32, 40 use tier 64. Beyond the last tier the largest is stretched.
  float pixelEm = rq.fontSize * std::fabs(rq.pixelScale);
  size_t t = kTiers.size() - 1;
  for (size_t k = 0; k < kTiers.size(); ++k)
    if (kTiers[k] >= pixelEm * 0.9f) {
      t = k;
      break;
    }
  Face::Tier& tier = f->tier(t);
  out.atlas = tier.atlas.get();
  float k = rq.fontSize / static_cast<float>(kTiers[t]);
  float invW = 1.0f / static_cast<float>(tier.atlas->width());
  float invH = 1.0f / static_cast<float>(tier.atlas->height());

  std::vector<Line>& lines = lines_;
  breakLines(rq.text, f->advance, rq.fontSize, rq.wrap, rq.boxSize.x, lines);
  float ascent = f->ascent * rq.fontSize, descent = f->descent * rq.fontSize;
  float lineHeight = (f->ascent - f->descent + f->lineGap) * rq.fontSize * rq.lineSpacing;
  // The last line adds just ascent minus descent, without gap or line spacing; descent is negative
  // below the baseline, so subtracting it adds height.
  float blockH = (lines.size() - 1) * lineHeight + (ascent - descent);
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  out.extent = {widest, blockH};
  out.lines = static_cast<int>(lines.size());

  // Relies on the enumerators' order, three per row: MiddleRight is 5, so col 2 and row 1.
  int a = static_cast<int>(rq.alignment);
  int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float boxTop = rq.boxMin.y + rq.boxSize.y;
  float blockTop = row == 0 ? boxTop : row == 1 ? rq.boxMin.y + rq.boxSize.y * 0.5f + blockH * 0.5f : rq.boxMin.y + blockH;
  float baseline = blockTop - ascent;
  for (const Line& l : lines) {
    // A line wider than the box gets a negative offset when centred and sticks out equally on both
    // sides.
    float x = col == 0 ? rq.boxMin.x : col == 1 ? rq.boxMin.x + (rq.boxSize.x - l.width) * 0.5f : rq.boxMin.x + rq.boxSize.x - l.width;
    for (size_t i = l.begin; i < l.end;) {
      int g = glyphIndex(decodeUtf8(rq.text, i));
      const stbtt_packedchar& pc = tier.chars[g];
      // stb_truetype offsets grow downwards and the layout grows upwards, so yoff2, the glyph's
      // lower edge, gives the quad's min.y.
      if (!f->blank[g] && pc.x1 > pc.x0 && pc.y1 > pc.y0)
        out.glyphs.push_back({{x + pc.xoff * k, baseline - pc.yoff2 * k},
                              {x + pc.xoff2 * k, baseline - pc.yoff * k},
                              pc.x0 * invW, pc.y0 * invH, pc.x1 * invW, pc.y1 * invH});
      // Advances for skipped glyphs too; this is what makes a space take up room.
      x += f->advance[g] * rq.fontSize;
    }
    baseline -= lineHeight;
  }
}

}  // namespace eng
