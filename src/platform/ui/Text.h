// Text: a string drawn in its rectangle, at a font size in canvas units (the em height),
// aligned by one of nine anchors. Lines break at '\n', and at spaces (or between CJK
// characters) when wrapping is on; text that does not fit overflows the rectangle rather than
// vanishing, or with best fit on is drawn smaller.
// What is set is the English source; `text()` is what the player reads, in the language the
// world's Translations speak (the source itself when there are none or it is untranslated).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string s) : source_(std::move(s)) {}

  const std::string& text() const;  // UTF-8, translated
  const std::string& source() const { return source_; }
  const std::string& context() const { return context_; }
  void setText(std::string s) { set(std::move(s), {}, {}); }
  void setText(i18n::Message m) { set(m.text, m.context, {}); }
  // A pattern with "%d" / "%s" filled in order by the arguments, after translation.
  void setFormat(std::string pattern, std::vector<std::string> args) { set(std::move(pattern), {}, std::move(args)); }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }
  FontStyle fontStyle() const { return fontStyle_; }
  void setFontStyle(FontStyle s) { fontStyle_ = s; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { lineSpacing_ = s; }
  bool wrap() const { return wrap_; }
  void setWrap(bool on) { wrap_ = on; }
  // Best fit: a text wider or taller than its rectangle is drawn smaller until it fits; the
  // font size is the largest it is drawn at.
  bool bestFit() const { return bestFit_; }
  void setBestFit(bool on) { bestFit_ = on; }

 private:
  void set(std::string source, std::string context, std::vector<std::string> args);
  std::string source_, context_;
  std::vector<std::string> args_;
  mutable std::string shown_;
  mutable uint64_t shownGeneration_ = 0;
  mutable bool shownValid_ = false;
  int fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1.0f;
  bool wrap_ = false;
  bool bestFit_ = false;
};

}  // namespace eng
