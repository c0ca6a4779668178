// Font: glyph atlases baked with stb_truetype from the DejaVu fonts the setup installs, and the
// text layout every renderer shares. Atlases are baked per pixel-size tier (16, 32, 64, 128 px
// em), on first use, into alpha-only pictures (white glyphs), so text is drawn like any other
// picture: the draw list turns a laid-out string into one quad per glyph. An atlas holds the
// characters met so far (printable Latin-1 from the start); a new one is added and the atlas
// baked again, so a language switch costs one bake per tier. Characters DejaVu lacks (CJK)
// come from fallback fonts, the current language's first. A missing font file is logged once
// and its texts draw nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace eng {
namespace i18n {
class Translations;
}

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal, Bold };

// One glyph placed in the layout space (units of the font size, y up), with its atlas UVs.
struct GlyphPlacement {
  Vec2 min, max;          // quad corners, bottom-left and top-right
  float u0, v0, u1, v1;   // atlas UVs; v0 is the top edge
};

struct TextLayoutRequest {
  std::string_view text;     // UTF-8
  float fontSize = 40;       // em height in layout units
  float pixelScale = 1;      // screen pixels per layout unit (picks the atlas tier)
  Vec2 boxMin, boxSize;      // the rectangle the text is aligned in
  TextAnchor alignment = TextAnchor::MiddleCenter;
  FontStyle style = FontStyle::Normal;
  float lineSpacing = 1;
  bool wrap = false;
};

struct TextLayout {
  const Picture* atlas = nullptr;  // nullptr when the font is unavailable
  std::vector<GlyphPlacement> glyphs;
  Vec2 extent;                     // width of the widest line, height of all lines
  int lines = 0;
};

class FontSet {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  FontSet();  // the DejaVu fonts at their standard paths, the game's CJK fonts as fallbacks
  FontSet(std::string regularPath, std::string boldPath);

  struct Fallback {
    std::string tag;  // the language it is cut for ("ja"); preferred while that one is spoken
    std::string regularPath, boldPath;
  };
  void setFallbacks(std::vector<Fallback> fallbacks);
  // The CJK fonts cut at build time, where the catalogues are (missing ones are left out).
  static std::vector<Fallback> defaultFallbacks();
  // Puts the tagged fallback first, for the characters CJK languages share but draw apart.
  void preferFallback(std::string_view tag);
  // Packs the glyphs of one style's atlas of one size before a text needs them (the work of a
  // first text drawn at that size); what is drawn stays the same.
  void packAhead(FontStyle style, int tier);
  // The same in small steps, for the end of a frame: true while there is more to do. A text
  // needing the tier meanwhile finishes it at once.
  bool packAheadStep(FontStyle style, int tier);
  // Adds the characters of `text` to every atlas ahead of use (one bake, not one per text).
  void require(std::string_view text);
  // Whether every character of `text` has a glyph in the style's fonts (else '?' is drawn).
  bool covers(std::string_view text, FontStyle style);
  // After a language switch: its fallback first and its characters required (once per switch).
  void follow(const i18n::Translations& translations);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool available(FontStyle style) const;
  // Lays the text out into `out` (its buffers are reused, so a steady frame allocates nothing).
  void layout(const TextLayoutRequest& request, TextLayout& out);
  // Width of one line in layout units at the given font size.
  float measure(std::string_view text, float fontSize, FontStyle style = FontStyle::Normal);
  // The atlas picture of a tier (baked on first use); for front-ends that upload textures.
  const Picture* atlas(FontStyle style, int tier);
  static constexpr std::array<int, 4> kTiers{16, 32, 64, 128};

  struct LineSpan {
    size_t begin, end;  // byte range of one laid-out line
    float width;
  };

 private:
  struct Face;
  struct Family;
  Family& family(FontStyle style);
  std::unique_ptr<Family> regular_, bold_;
  std::vector<LineSpan> lines_;
  uint64_t followed_ = ~uint64_t{0};
};

// Decodes one UTF-8 code point at i (advancing i); malformed bytes give U+FFFD.
uint32_t decodeUtf8(std::string_view s, size_t& i);

}  // namespace eng
