/*
 * Appends flat rectangles and glyph quads to the end of a frame's draw list. Both rect and text go
 * through push, which puts them in the canvas pass with sort keys rising in call order, and
 * edgeGlow is built from rect calls. Each text call that gets as far as layout reuses layout_, so
 * its glyphs hold only until the next one.
 */
#include "app/frontend/Overlay.h"

#include "platform/i18n/Translations.h"

namespace frontend {

// With null translations the views refer to the English literals themselves.
UnsavedNotice unsavedNotice(const eng::i18n::Translations* translations) {
  auto words = [translations](const char* english) {
    return translations ? translations->lookup({}, english) : std::string_view(english);
  };
  // TRANSLATORS: red banner over the game while nothing the player does can be saved.
  return {words(N_("PROGRESS WILL NOT BE KEPT")),
          // TRANSLATORS: under the red banner; why progress cannot be saved.
          words(N_("The data folder cannot be written (full, read-only or missing)."))};
}

eng::DrawCommand& Overlay::push(eng::DrawList& list, const eng::Picture* pic, const eng::DrawQuad& q, eng::Color c) {
  eng::DrawCommand& cmd = list.commands.emplace_back();
  cmd.kind = pic ? eng::DrawKind::Glyph : eng::DrawKind::Image;
  cmd.pass = eng::DrawPass::Canvas;
  cmd.picture = pic;
  cmd.pictureId = pic ? pic->id() : 0;
  cmd.quad = q;
  cmd.color = c;
  // The pass sits above bit 48 and the command's index below it; the command is already in the
  // list, hence the -1: the sixth gets 5.
  cmd.sortKey = (static_cast<int64_t>(eng::DrawPass::Canvas) << 48) | static_cast<int64_t>(list.commands.size() - 1);
  return cmd;
}

void Overlay::rect(eng::DrawList& list, float x, float y, float w, float h, eng::Color c) {
  if (w <= 0 || h <= 0 || c.a <= 0) return;
  eng::DrawQuad q;
  q.origin = {x, y};
  q.axisU = {w, 0};
  q.axisV = {0, h};
  push(list, nullptr, q, c);
}

// With t = 60 and 6 bands, each is 10 deep; band 2 starts 20 in at two thirds of c's alpha, and
// the last keeps a sixth.
void Overlay::edgeGlow(eng::DrawList& list, float t, eng::Color c, int bands) {
  const float w = list.screen.x, h = list.screen.y, b = t / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    const float in = b * static_cast<float>(i);
    eng::Color ci = c;
    ci.a *= 1.0f - static_cast<float>(i) / static_cast<float>(bands);
    rect(list, in, in, w - 2 * in, b, ci);
    rect(list, in, h - in - b, w - 2 * in, b, ci);
    // The side strips stop short of the top and bottom ones, so no corner is blended twice.
    rect(list, in, in + b, b, h - 2 * in - 2 * b, ci);
    rect(list, w - in - b, in + b, b, h - 2 * in - 2 * b, ci);
  }
}

float Overlay::measure(std::string_view s, float size, eng::FontStyle style) { return fonts_.measure(s, size, style); }

float Overlay::text(eng::DrawList& list, std::string_view s, float x, float y, float size, eng::Color c,
                    eng::FontStyle style) {
  if (s.empty() || c.a <= 0) return 0;
  eng::TextLayoutRequest rq;
  rq.text = s;
  rq.fontSize = size;
  rq.pixelScale = 1;
  rq.boxMin = {0, 0};
  rq.boxSize = {list.screen.x, size * 1.4f};
  rq.alignment = eng::TextAnchor::UpperLeft;
  rq.style = style;
  fonts_.layout(rq, layout_);
  if (!layout_.atlas) return 0;
  // Layout space is y up inside the box; the list is y down from the box's top edge.
  const float top = rq.boxSize.y;
  for (const eng::GlyphPlacement& g : layout_.glyphs) {
    eng::DrawQuad q;
    // At size 20 the box is 28 high, so a glyph whose top is at 24 starts 4 below y.
    q.origin = {x + g.min.x, y + top - g.max.y};
    q.axisU = {g.max.x - g.min.x, 0};
    q.axisV = {0, g.max.y - g.min.y};
    q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
    push(list, layout_.atlas, q, c);
  }
  return layout_.extent.x;
}

}  // namespace frontend
