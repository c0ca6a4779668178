// Font: stb_truetype atlases per size tier and the shared text layout.
// Layout units: the em is fontSize units; a glyph baked at tier px is scaled by fontSize / tier.
// y grows upwards; a line's baseline sits `ascent` below its top.
#include "platform/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translations.h"

namespace eng {

namespace {

// Printable ASCII and Latin-1 hold the first slots, in code point order, so most text finds
// its glyphs by arithmetic; other characters get slots as they are met.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;
constexpr int kFixedSlots = kAsciiCount + kLatinCount;

int fixedSlot(uint32_t cp) {
  if (cp >= static_cast<uint32_t>(kAsciiFirst) && cp < static_cast<uint32_t>(kAsciiFirst + kAsciiCount))
    return static_cast<int>(cp) - kAsciiFirst;
  if (cp >= static_cast<uint32_t>(kLatinFirst) && cp < static_cast<uint32_t>(kLatinFirst + kLatinCount))
    return kAsciiCount + static_cast<int>(cp) - kLatinFirst;
  return -1;
}

uint32_t fixedCodepoint(int slot) {
  return static_cast<uint32_t>(slot < kAsciiCount ? kAsciiFirst + slot : kLatinFirst + (slot - kAsciiCount));
}

// Scripts written without spaces: a line may break between any two of their characters.
bool breaksAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Closing marks and small kana never start a line; opening brackets never end one.
bool neverStartsLine(uint32_t cp) {
  static constexpr std::u32string_view kMarks =
      U"\u3001\u3002\uff0c\uff0e\uff01\uff1f\uff09\u300d\u300f\u3011\u3015\u30fc\u30fb\uff1a\uff1b"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30a1\u30a3\u30a5\u30a7\u30a9\u30c3\u30e3\u30e5\u30e7"
      U"!?),.:;%\u2026";
  return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
bool neverEndsLine(uint32_t cp) {
  static constexpr std::u32string_view kMarks = U"\uff08\u300c\u300e\u3010\u3014(";
  return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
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

struct FontSet::Face {
  std::string path;
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
  bool tried = false;

  explicit Face(std::string p) : path(std::move(p)) {}

  // Loaded on first need: a fallback nobody's text asks for is never read.
  bool load() {
    if (tried) return ok;
    tried = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    ok = offset >= 0 && stbtt_InitFont(&info, bytes.data(), offset);
    return ok;
  }
  bool has(uint32_t cp) { return load() && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
};

// One style: its own font first, the fallbacks after, and the slots of every character met.
struct FontSet::Family {
  struct Slot {
    uint32_t cp;
    int face;       // 0: the family's own font; k: fallback k - 1
    float advance;  // per em
    bool blank;     // no outline (spaces): no quad
  };
  // A tier packed ahead whose glyphs are still being drawn into it, a few a step: one run of
  // characters per font, placed all at once as a single pack would place them.
  struct Pending {
    struct Run {
      std::vector<int> cps, slotOf;
      std::vector<stbtt_packedchar> packed;
      std::vector<stbrp_rect> rects;
      stbtt_pack_range range{};
      stbtt_fontinfo info{};
      int missing = -1;  // the one missing-glyph box drawn; later missing characters share it
    };
    std::vector<Run> runs;
    size_t run = 0, next = 0;
    size_t slotCount = 0;
  };
  // An atlas and the packer that filled it, kept open: characters met later go into its free
  // space, so the glyphs already placed (and quads already drawn this frame) keep their place.
  struct Tier {
    size_t bakedSlots = 0;  // how many slots the atlas holds; fewer than there are: pack the rest
    PicturePtr atlas;
    std::vector<stbtt_packedchar> chars;
    std::vector<unsigned char> alpha;
    int w = 0, h = 0;
    bool open = false;
    bool ahead = false;  // packed ahead of its first use; its picture is made at that use
    std::unique_ptr<Pending> pending;
    stbtt_pack_context pc{};
    Tier() = default;
    Tier(const Tier&) = delete;
    Tier& operator=(const Tier&) = delete;
    ~Tier() { close(); }
    void close() {
      if (open) stbtt_PackEnd(&pc);
      open = false;
      pending.reset();
    }
  };

  Face own;
  std::vector<std::unique_ptr<Face>> fallbacks;
  std::vector<std::string> fallbackTags;
  bool ok = false;
  bool reported = false;
  float ascent = 0, descent = 0, lineGap = 0;  // per em
  std::vector<Slot> slots;
  std::unordered_map<uint32_t, int> extra;  // slots past the fixed ones
  int unknown = 0;                          // the slot drawn for a character no font has
  std::array<Tier, kTiers.size()> tiers;

  explicit Family(std::string path) : own(std::move(path)) {
    if (!own.load()) return;
    float em = stbtt_ScaleForMappingEmToPixels(&own.info, 1.0f);
    int a, d, g;
    stbtt_GetFontVMetrics(&own.info, &a, &d, &g);
    ascent = a * em;
    descent = d * em;
    lineGap = g * em;
    for (int i = 0; i < kFixedSlots; ++i) slots.push_back(measured(fixedCodepoint(i), 0));
    unknown = fixedSlot('?');
    ok = true;
  }

  Face& faceAt(int k) { return k == 0 ? own : *fallbacks[static_cast<size_t>(k - 1)]; }

  Slot measured(uint32_t cp, int k) {
    Face& f = faceAt(k);
    float em = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
    return {cp, k, adv * em, stbtt_IsGlyphEmpty(&f.info, glyph) != 0};
  }

  int slot(uint32_t cp) {
    if (cp == '\t') cp = ' ';
    if (int s = fixedSlot(cp); s >= 0) return s;
    if (auto it = extra.find(cp); it != extra.end()) return it->second;
    int found = -1;
    if (own.has(cp)) found = 0;
    for (size_t k = 0; found < 0 && k < fallbacks.size(); ++k)
      if (fallbacks[k]->has(cp)) found = static_cast<int>(k) + 1;
    int s = unknown;
    if (found >= 0) {
      s = static_cast<int>(slots.size());
      slots.push_back(measured(cp, found));
    }
    extra.emplace(cp, s);
    return s;
  }

  // Forgets the characters past Latin-1, for a new fallback order; the atlases bake again.
  void resetExtra() {
    slots.resize(ok ? kFixedSlots : 0);
    extra.clear();
    for (Tier& t : tiers) {
      const bool unused = t.ahead || t.pending;  // back to a fresh tier, as if never packed
      t.close();
      t.bakedSlots = 0;
      if (unused) forgetAhead(t);
    }
  }

  bool usable() {
    if (ok) return true;
    if (!reported) log::error("Font: cannot load '", own.path, "'; its texts are not drawn");
    reported = true;
    return false;
  }

  // Packs slots [from, end) into the open packer, one range per font; false when one did not fit.
  bool pack(Tier& tr, int px, size_t from) {
    std::vector<std::vector<int>> cps(fallbacks.size() + 1), slotOf(fallbacks.size() + 1);
    for (size_t i = from; i < slots.size(); ++i) {
      cps[static_cast<size_t>(slots[i].face)].push_back(static_cast<int>(slots[i].cp));
      slotOf[static_cast<size_t>(slots[i].face)].push_back(static_cast<int>(i));
    }
    tr.chars.resize(slots.size());
    std::vector<stbtt_packedchar> packed;
    for (size_t k = 0; k < cps.size(); ++k) {
      if (cps[k].empty()) continue;
      packed.assign(cps[k].size(), stbtt_packedchar{});
      stbtt_pack_range range{};
      range.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
      range.array_of_unicode_codepoints = cps[k].data();
      range.num_chars = static_cast<int>(cps[k].size());
      range.chardata_for_range = packed.data();
      if (!stbtt_PackFontRanges(&tr.pc, faceAt(static_cast<int>(k)).bytes.data(), 0, &range, 1)) return false;
      for (size_t j = 0; j < packed.size(); ++j) tr.chars[static_cast<size_t>(slotOf[k][j])] = packed[j];
    }
    return true;
  }

  // A tier packed ahead for other characters than there are now starts over, as it would have.
  static void forgetAhead(Tier& tr) {
    tr.close();
    tr.ahead = false;
    tr.bakedSlots = 0;
    tr.w = tr.h = 0;
    tr.alpha.clear();
  }

  // Packs a tier's glyphs before any text needs it, a step at a time (false once done); the
  // picture is made at its first use, so pictures are made in the same order either way. The
  // atlas comes out byte for byte as one bake at first use makes it: the boxes are placed by
  // the same packs, and each glyph is drawn into its own box alone.
  bool packAheadStep(size_t t) {
    Tier& tr = tiers[t];
    if (tr.atlas || tr.ahead) return false;
    if (!tr.pending) return planAhead(tr, t);
    Pending& p = *tr.pending;
    const int px = kTiers[t];
    size_t budget = static_cast<size_t>(std::max(1, 65536 / (px * px)));  // about as much drawing a step at any size
    while (budget > 0 && p.run < p.runs.size()) {
      Pending::Run& r = p.runs[p.run];
      const size_t n = std::min(budget, r.cps.size() - p.next);
      stbtt_pack_range part = r.range;
      part.array_of_unicode_codepoints = r.cps.data() + p.next;
      part.num_chars = static_cast<int>(n);
      part.chardata_for_range = r.packed.data() + p.next;
      // Which boxes are empty must be asked before drawing: drawing takes the padding off each
      // box, which leaves a space's box empty too.
      std::vector<size_t> copies;
      for (size_t j = p.next; j < p.next + n; ++j)
        if (r.rects[j].w == 0 && r.rects[j].h == 0) copies.push_back(j);
      stbtt_PackFontRangesRenderIntoRects(&tr.pc, &r.info, &part, 1, r.rects.data() + p.next);
      for (size_t j : copies) r.packed[j] = r.packed[static_cast<size_t>(r.missing)];
      p.next += n;
      budget -= n;
      if (p.next == r.cps.size()) ++p.run, p.next = 0;
    }
    if (p.run < p.runs.size()) return true;
    tr.chars.resize(p.slotCount);
    for (const Pending::Run& r : p.runs)
      for (size_t j = 0; j < r.packed.size(); ++j) tr.chars[static_cast<size_t>(r.slotOf[j])] = r.packed[j];
    tr.bakedSlots = p.slotCount;
    tr.pending.reset();
    tr.ahead = true;
    return false;
  }
  void finishAhead(Tier& tr, size_t t) {
    while (tr.pending && packAheadStep(t)) {
    }
  }

  // Places every box as bake() would on a fresh tier, drawing nothing yet; a pack that bake()
  // would only partly manage (a box that does not fit anywhere) is left to bake() itself.
  bool planAhead(Tier& tr, size_t t) {
    const int px = kTiers[t];
    if (tr.open) {  // not fresh: packing ahead is one bake
      bake(tr, t);
      tr.ahead = true;
      return false;
    }
    auto p = std::make_unique<Pending>();
    p->slotCount = slots.size();
    int w = std::max(128, px * 8), h = w;
    bool fits = false;
    for (int attempt = 0; attempt < 10 && !fits; ++attempt) {
      if (!openAtlas(tr, px, w, h)) break;
      fits = placeAhead(tr, px, *p);
      if (!fits) (w <= h ? w : h) *= 2;
    }
    if (!fits) {
      tr.close();
      tr.alpha.clear();
      tr.w = tr.h = 0;
      bake(tr, t);
      tr.ahead = true;
      return false;
    }
    tr.pending = std::move(p);
    return true;
  }

  // One run per font, its boxes placed in the open packer; false when bake()'s pack would fail.
  bool placeAhead(Tier& tr, int px, Pending& p) {
    p.runs.assign(fallbacks.size() + 1, {});
    for (size_t i = 0; i < slots.size(); ++i) {
      Pending::Run& r = p.runs[static_cast<size_t>(slots[i].face)];
      r.cps.push_back(static_cast<int>(slots[i].cp));
      r.slotOf.push_back(static_cast<int>(i));
    }
    for (size_t k = 0; k < p.runs.size(); ++k) {
      Pending::Run& r = p.runs[k];
      if (r.cps.empty()) continue;
      const std::vector<unsigned char>& bytes = faceAt(static_cast<int>(k)).bytes;
      r.info.userdata = nullptr;
      stbtt_InitFont(&r.info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0));
      r.packed.assign(r.cps.size(), stbtt_packedchar{});
      r.rects.assign(r.cps.size(), stbrp_rect{});
      r.range.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
      r.range.array_of_unicode_codepoints = r.cps.data();
      r.range.num_chars = static_cast<int>(r.cps.size());
      r.range.chardata_for_range = r.packed.data();
      const int n = stbtt_PackFontRangesGatherRects(&tr.pc, &r.info, &r.range, 1, r.rects.data());
      stbtt_PackFontRangesPackRects(&tr.pc, r.rects.data(), n);
      // What the drawing pass would refuse: a box left out, or a missing character before any
      // missing-glyph box was drawn.
      for (size_t j = 0; j < r.rects.size(); ++j) {
        const stbrp_rect& box = r.rects[j];
        if (box.was_packed && box.w != 0 && box.h != 0) {
          if (stbtt_FindGlyphIndex(&r.info, r.cps[j]) == 0) r.missing = static_cast<int>(j);
        } else if (!(box.was_packed && box.w == 0 && box.h == 0 && r.missing >= 0)) {
          return false;
        }
      }
    }
    p.runs.erase(std::remove_if(p.runs.begin(), p.runs.end(), [](const Pending::Run& r) { return r.cps.empty(); }),
                 p.runs.end());
    return true;
  }

  // New characters go into the atlas's free space; when it is full, everything is packed again
  // into one twice the size.
  Tier& tier(size_t t) {
    Tier& tr = tiers[t];
    finishAhead(tr, t);
    if (tr.atlas && tr.bakedSlots == slots.size()) return tr;
    if (tr.ahead && tr.bakedSlots != slots.size()) forgetAhead(tr);
    if (!tr.ahead) bake(tr, t);
    tr.ahead = false;
    if (!tr.atlas) tr.atlas = std::make_shared<Picture>(own.path + "@" + std::to_string(kTiers[t]), 0, 0, PixelFormat::Alpha8);
    tr.atlas->assign(tr.w, tr.h, std::vector<unsigned char>(tr.alpha), PixelFormat::Alpha8);
    return tr;
  }

  // A fresh, empty atlas of w x h with its packer open, as every pack of a tier starts.
  bool openAtlas(Tier& tr, int px, int w, int h) {
    tr.close();
    tr.alpha.assign(static_cast<size_t>(w) * h, 0);
    tr.w = w;
    tr.h = h;
    if (!stbtt_PackBegin(&tr.pc, tr.alpha.data(), w, h, 0, 2, nullptr)) return false;
    tr.open = true;
    stbtt_PackSetOversampling(&tr.pc, px <= 32 ? 2 : 1, px <= 32 ? 2 : 1);
    return true;
  }

  void bake(Tier& tr, size_t t) {
    const int px = kTiers[t];
    bool fits = tr.open && tr.bakedSlots > 0 && pack(tr, px, tr.bakedSlots);
    if (!fits) {
      int w = std::max({128, px * 8, tr.w}), h = std::max(w, tr.h);
      if (tr.open && tr.bakedSlots > 0) (w <= h ? w : h) *= 2;  // it was full
      for (int attempt = 0; attempt < 10 && !fits; ++attempt) {
        if (!openAtlas(tr, px, w, h)) break;
        fits = pack(tr, px, 0);
        if (!fits) (w <= h ? w : h) *= 2;
      }
    }
    tr.bakedSlots = slots.size();
  }
};

FontSet::FontSet() : FontSet(kRegularPath, kBoldPath) { setFallbacks(defaultFallbacks()); }

FontSet::FontSet(std::string regularPath, std::string boldPath)
    : regular_(std::make_unique<Family>(std::move(regularPath))), bold_(std::make_unique<Family>(std::move(boldPath))) {}

FontSet::~FontSet() = default;

std::vector<FontSet::Fallback> FontSet::defaultFallbacks() {
  std::vector<Fallback> out;
  for (const char* tag : {"ja", "zh_CN", "ko"}) {
    for (const auto& root : i18n::Translations::defaultRoots()) {
      std::filesystem::path dir = root / "lumenshot" / "fonts";
      std::string stem = std::string("LumenshotCJK-") + tag;
      std::error_code ec;
      if (!std::filesystem::exists(dir / (stem + "-Regular.otf"), ec)) continue;
      out.push_back({tag, (dir / (stem + "-Regular.otf")).string(), (dir / (stem + "-Bold.otf")).string()});
      break;
    }
  }
  return out;
}

void FontSet::setFallbacks(std::vector<Fallback> fallbacks) {
  for (Family* fam : {regular_.get(), bold_.get()}) {
    fam->fallbacks.clear();
    fam->fallbackTags.clear();
    for (const Fallback& f : fallbacks) {
      fam->fallbacks.push_back(std::make_unique<Face>(fam == bold_.get() ? f.boldPath : f.regularPath));
      fam->fallbackTags.push_back(f.tag);
    }
    fam->resetExtra();
  }
}

void FontSet::preferFallback(std::string_view tag) {
  for (Family* fam : {regular_.get(), bold_.get()}) {
    auto it = std::find(fam->fallbackTags.begin(), fam->fallbackTags.end(), tag);
    if (it == fam->fallbackTags.end() || it == fam->fallbackTags.begin()) continue;
    size_t k = static_cast<size_t>(it - fam->fallbackTags.begin());
    std::rotate(fam->fallbacks.begin(), fam->fallbacks.begin() + static_cast<std::ptrdiff_t>(k),
                fam->fallbacks.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    std::rotate(fam->fallbackTags.begin(), it, it + 1);
    fam->resetExtra();
  }
}

void FontSet::packAhead(FontStyle style, int tierIndex) {
  if (tierIndex < 0 || tierIndex >= static_cast<int>(kTiers.size())) return;
  Family& fam = style == FontStyle::Bold ? *bold_ : *regular_;
  while (fam.ok && fam.packAheadStep(static_cast<size_t>(tierIndex))) {
  }
}

bool FontSet::packAheadStep(FontStyle style, int tierIndex) {
  if (tierIndex < 0 || tierIndex >= static_cast<int>(kTiers.size())) return false;
  Family& fam = style == FontStyle::Bold ? *bold_ : *regular_;
  return fam.ok && fam.packAheadStep(static_cast<size_t>(tierIndex));
}

void FontSet::require(std::string_view text) {
  for (Family* fam : {regular_.get(), bold_.get()}) {
    if (!fam->ok) continue;
    for (size_t i = 0; i < text.size();) fam->slot(decodeUtf8(text, i));
  }
}

bool FontSet::covers(std::string_view text, FontStyle style) {
  Family& f = family(style);
  if (!f.ok) return false;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = decodeUtf8(text, i);
    if (cp != '\n' && cp != '?' && f.slot(cp) == f.unknown) return false;
  }
  return true;
}

void FontSet::follow(const i18n::Translations& translations) {
  if (translations.generation() == followed_) return;
  followed_ = translations.generation();
  preferFallback(translations.code());
  if (const i18n::Catalogue* c = translations.catalogue()) require(c->characters());
  for (const i18n::Language& l : i18n::languages()) require(l.native);  // the settings row names them all
}

FontSet::Family& FontSet::family(FontStyle style) {
  Family* f = style == FontStyle::Bold ? bold_.get() : regular_.get();
  if (style == FontStyle::Bold && !f->ok && regular_->ok) f = regular_.get();  // bold falls back
  return *f;
}

bool FontSet::available(FontStyle style) const {
  return (style == FontStyle::Bold && bold_->ok) || regular_->ok;
}

const Picture* FontSet::atlas(FontStyle style, int tierIndex) {
  Family& f = family(style);
  if (!f.usable() || tierIndex < 0 || tierIndex >= static_cast<int>(kTiers.size())) return nullptr;
  return f.tier(static_cast<size_t>(tierIndex)).atlas.get();
}

float FontSet::measure(std::string_view text, float fontSize, FontStyle style) {
  Family& f = family(style);
  if (!f.ok) return 0;
  float w = 0;
  for (size_t i = 0; i < text.size();) w += f.slots[static_cast<size_t>(f.slot(decodeUtf8(text, i)))].advance;
  return w * fontSize;
}

namespace {

using Line = FontSet::LineSpan;

// Splits into lines at '\n' and, when wrapping, at the last break that keeps a line inside
// maxWidth: a space (dropped), or between two characters where one is CJK (a single word
// wider than that stays whole).
template <class AdvanceOf>
void breakLines(std::string_view text, AdvanceOf advanceOf, float size, bool wrap, float maxWidth,
                std::vector<Line>& out) {
  out.clear();
  constexpr size_t kNone = std::string_view::npos;
  size_t lineStart = 0, brk = kNone, resume = 0;
  float width = 0, widthAtBrk = 0, widthAtResume = 0;
  uint32_t prev = '\n';
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    uint32_t cp = decodeUtf8(text, i);
    if (cp == '\n') {
      out.push_back({lineStart, at, width});
      lineStart = i;
      width = 0;
      brk = kNone;
      prev = cp;
      continue;
    }
    float a = advanceOf(cp) * size;
    if (wrap && at > lineStart && prev != ' ' && cp != ' ' && (breaksAnywhere(cp) || breaksAnywhere(prev)) &&
        !neverStartsLine(cp) && !neverEndsLine(prev)) {
      brk = resume = at;
      widthAtBrk = widthAtResume = width;
    }
    if (wrap && cp != ' ' && width + a > maxWidth && brk != kNone) {
      out.push_back({lineStart, brk, widthAtBrk});
      lineStart = resume;
      width -= widthAtResume;
      brk = kNone;
    }
    if (cp == ' ') {
      brk = at;
      resume = i;
      widthAtBrk = width;
      widthAtResume = width + a;
    }
    width += a;
    prev = cp;
  }
  out.push_back({lineStart, text.size(), width});
}

}  // namespace

void FontSet::layout(const TextLayoutRequest& rq, TextLayout& out) {
  out.glyphs.clear();
  out.atlas = nullptr;
  out.extent = {};
  out.lines = 0;
  Family& f = family(rq.style);
  if (!f.usable() || rq.text.empty()) return;

  float pixelEm = rq.fontSize * std::fabs(rq.pixelScale);
  size_t t = kTiers.size() - 1;
  for (size_t k = 0; k < kTiers.size(); ++k)
    if (kTiers[k] >= pixelEm * 0.9f) {
      t = k;
      break;
    }
  std::vector<Line>& lines = lines_;
  // Lines first: breaking meets every character, so the atlas below holds them all.
  auto advanceOf = [&f](uint32_t cp) { return f.slots[static_cast<size_t>(f.slot(cp))].advance; };
  breakLines(rq.text, advanceOf, rq.fontSize, rq.wrap, rq.boxSize.x, lines);
  Family::Tier& tier = f.tier(t);
  out.atlas = tier.atlas.get();
  float k = rq.fontSize / static_cast<float>(kTiers[t]);
  float invW = 1.0f / static_cast<float>(tier.atlas->width());
  float invH = 1.0f / static_cast<float>(tier.atlas->height());

  float ascent = f.ascent * rq.fontSize, descent = f.descent * rq.fontSize;
  float lineHeight = (f.ascent - f.descent + f.lineGap) * rq.fontSize * rq.lineSpacing;
  float blockH = (lines.size() - 1) * lineHeight + (ascent - descent);
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  out.extent = {widest, blockH};
  out.lines = static_cast<int>(lines.size());

  int a = static_cast<int>(rq.alignment);
  int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float boxTop = rq.boxMin.y + rq.boxSize.y;
  float blockTop = row == 0 ? boxTop : row == 1 ? rq.boxMin.y + rq.boxSize.y * 0.5f + blockH * 0.5f : rq.boxMin.y + blockH;
  float baseline = blockTop - ascent;
  for (const Line& l : lines) {
    float x = col == 0 ? rq.boxMin.x : col == 1 ? rq.boxMin.x + (rq.boxSize.x - l.width) * 0.5f : rq.boxMin.x + rq.boxSize.x - l.width;
    for (size_t i = l.begin; i < l.end;) {
      size_t g = static_cast<size_t>(f.slot(decodeUtf8(rq.text, i)));
      const stbtt_packedchar& pc = tier.chars[g];
      if (!f.slots[g].blank && pc.x1 > pc.x0 && pc.y1 > pc.y0)
        out.glyphs.push_back({{x + pc.xoff * k, baseline - pc.yoff2 * k},
                              {x + pc.xoff2 * k, baseline - pc.yoff * k},
                              pc.x0 * invW, pc.y0 * invH, pc.x1 * invW, pc.y1 * invH});
      x += f.slots[g].advance * rq.fontSize;
    }
    baseline -= lineHeight;
  }
}

}  // namespace eng
