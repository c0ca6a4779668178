// Text: a string drawn in its rectangle with the DejaVu font, at a font size in canvas units
// (the em height), aligned by one of nine anchors. Lines break at '\n', and at spaces when
// wrapping is on; text that does not fit overflows the rectangle rather than vanishing, or
// with best fit on is drawn smaller.
#pragma once
#include <string>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string s) : text_(std::move(s)) {}

  const std::string& text() const { return text_; }  // UTF-8
  void setText(std::string s) { text_ = std::move(s); }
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
  std::string text_;
  int fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1.0f;
  bool wrap_ = false;
  bool bestFit_ = false;
};

}  // namespace eng
