// Overlay: what the front-end draws over the game, appended to the frame's draw list so the
// window, its screenshots and the software reference all show the same picture: the F3
// frame-time read-out, the brief edge glow that stands in for a haptic pulse, and the dimmed
// "PAUSED" screen while the window is in the background.
#pragma once
#include <string_view>

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"

namespace eng::i18n {
class Translations;
}

namespace frontend {

// The red notice across the top while progress cannot be saved, in the language spoken now.
struct UnsavedNotice {
  std::string_view title, why;
};
UnsavedNotice unsavedNotice(const eng::i18n::Translations* translations);

class Overlay {
 public:
  explicit Overlay(eng::FontSet& fonts) : fonts_(fonts) {}

  // Raster pixels of list.screen (top-left origin, y down).
  void rect(eng::DrawList& list, float x, float y, float w, float h, eng::Color c);
  // A glow along the edges, t deep, fading inwards over `bands` steps.
  void edgeGlow(eng::DrawList& list, float t, eng::Color c, int bands = 6);
  // One line of text with its top-left corner at (x, y), size its em height in pixels.
  // Returns the width drawn.
  float text(eng::DrawList& list, std::string_view s, float x, float y, float size, eng::Color c,
             eng::FontStyle style = eng::FontStyle::Normal);
  float measure(std::string_view s, float size, eng::FontStyle style = eng::FontStyle::Normal);

 private:
  eng::DrawCommand& push(eng::DrawList& list, const eng::Picture* pic, const eng::DrawQuad& q, eng::Color c);
  eng::FontSet& fonts_;
  eng::TextLayout layout_;
};

}  // namespace frontend
