// DrawList: the scene walked into ordered quads. Local shapes are built y-up and mapped through
// object -> screen points -> raster pixels (y flipped), so every backend sees top-left pixels.
#include "platform/i18n/Translations.h"
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DottedLine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextureImage.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiLayout.h"

namespace eng {

namespace {

// Carries the state of one build. The passes set kind, pass, object and depth as they walk the
// scene, and push() stamps the first three on each command, so they must be right before a quad is
// emitted. Output and scratch buffers live in the DrawList, so their capacity carries over from
// frame to frame.
struct Builder {
  DrawList& out;
  const DrawSettings& settings;
  Affine2 flip;  // screen points -> raster pixels
  const Picture* dot = nullptr;
  // Stands in for particle systems with no picture of their own. It stays null without a picture
  // library, and the particles then come out as solid quads.
  const Picture* glow = nullptr;
  int depth = 0;  // mask nesting in the current canvas

  // The state stamped on the next commands.
  DrawKind kind = DrawKind::Sprite;
  DrawPass pass = DrawPass::World;
  const GameObject* object = nullptr;

  // Tests the bounding box of the four corners, so a rotated quad near a corner of the screen can
  // pass while covering no pixel. A quad that only touches the edge is kept.
  bool visible(const DrawQuad& q) const {
    Vec2 c[4] = {q.origin, q.origin + q.axisU, q.origin + q.axisV, q.origin + q.axisU + q.axisV};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vec2 p : c) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= out.screen.x && y0 <= out.screen.y;
  }

  // The returned reference points into out.commands and lasts only until the next push, which may
  // move the buffer; callers finish their changes to it at once.
  DrawCommand& push(const Picture* pic, const DrawQuad& q, Color color) {
    DrawCommand& c = out.commands.emplace_back();
    c.kind = kind;
    c.pass = pass;
    c.picture = pic;
    c.pictureId = pic ? pic->id() : 0;
    c.quad = q;
    c.color = color;
    // The pass sits above bit 48 and the command's index below, so keys grow along the list. The
    // new command is already counted, hence the - 1: the sixth command, in the Canvas pass, gets
    // (1 << 48) | 5.
    c.sortKey = (static_cast<int64_t>(pass) << 48) | static_cast<int64_t>(out.commands.size() - 1);
    c.object = object;
    return c;
  }

  // A local y-up rectangle [x0,x1] x [y0,y1] through m; uv v0 is the picture's top.
  static DrawQuad quadOf(const Affine2& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1) {
    DrawQuad q;
    // The origin is the top-left corner in y-up space and axisV runs down from it. With a plain
    // flip on a screen 2208 high, the rectangle 0..100 x 0..50 gets origin (0, 2158), axisU (100,
    // 0) and axisV (0, 50).
    q.origin = m.apply({x0, y1});
    q.axisU = m.applyVector({x1 - x0, 0});
    q.axisV = m.applyVector({0, -(y1 - y0)});
    q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v1;
    return q;
  }

  // Emits the picture over the rectangle, nine-sliced when borders are given (in local units;
  // they shrink together when the rectangle is smaller than both borders).
  template <class Emit>
  void slices(const Affine2& m, Rect r, const Picture* pic, Vec2 borderScale, bool sliced, Emit&& emit) {
    float x0 = r.min.x, y0 = r.min.y, x1 = r.max().x, y1 = r.max().y;
    // Also the way out for a null picture, since the code below reads its borders and size.
    if (!pic || !sliced || !pic->border.any()) return emit(quadOf(m, x0, y0, x1, y1, 0, 0, 1, 1));
    const PictureBorder& b = pic->border;
    // Borders are stored in picture pixels; borderScale turns them into the units of the
    // rectangle.
    float l = b.left * borderScale.x, rr = b.right * borderScale.x;
    float bo = b.bottom * borderScale.y, t = b.top * borderScale.y;
    float w = x1 - x0, h = y1 - y0;
    // Borders of 30 and 10 on a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column vanishes. The sum is tested against 0 as well to keep the division valid.
    if (l + rr > w && l + rr > 0) {
      float k = w / (l + rr);
      l *= k, rr *= k;
    }
    if (bo + t > h && bo + t > 0) {
      float k = h / (bo + t);
      bo *= k, t *= k;
    }
    float pw = static_cast<float>(pic->width()), ph = static_cast<float>(pic->height());
    float xs[4] = {x0, x0 + l, x1 - rr, x1};
    // These use the unscaled borders: a shrunken border still shows its whole strip of the
    // picture, squeezed. A left border of 10 on a picture 40 wide ends at u = 0.25.
    float us[4] = {0, b.left / pw, 1 - b.right / pw, 1};
    float ys[4] = {y0, y0 + bo, y1 - t, y1};
    // Runs from 1 down to 0 because ys climbs from the bottom while v = 0 is the picture's top.
    // For the same reason each row below takes vs[j + 1] as its top.
    float vs[4] = {1, 1 - b.bottom / ph, b.top / ph, 0};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Drops the columns and rows that a zero border or the shrinking above left without
        // extent.
        if (xs[i + 1] - xs[i] <= 1e-6f || ys[j + 1] - ys[j] <= 1e-6f) continue;
        emit(quadOf(m, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]));
      }
  }

  // ---- world pass ----
  uint32_t seq() const { return static_cast<uint32_t>(out.items.size()); }

  void collect(const GameObject& o) {
    // Stops the whole subtree, not just this object: what lies under a canvas is drawn by
    // canvasPass, and would otherwise appear twice.
    if (!o.activeInHierarchy() || uiCanvasOf(o)) return;
    for (const auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      // The kind bits decide which static_cast is valid, in place of a dynamic_cast on each
      // component.
      uint32_t k = uiKindsOf(*c);
      if (k & uikind::kSpriteRenderer) {
        auto* sr = static_cast<const SpriteRenderer*>(c.get());
        // Sprites without a picture stop here, which is why sprite() can use its picture without a
        // null check.
        if (sr->sprite()) out.items.push_back({sr, sr->sortingOrder(), o.transform().position().z, seq(), false});
      } else if (k & uikind::kParticleSystem) {
        auto* ps = static_cast<const ParticleSystem*>(c.get());
        if (ps->particleCount() > 0)
          out.items.push_back({ps, ps->sortingOrder(), o.transform().position().z, seq(), true});
      }
    }
    for (const auto& ch : o.children()) collect(*ch);
  }

  void sprite(const SpriteRenderer& sr, const Affine2& toRaster) {
    const Picture* pic = sr.sprite().get();
    Affine2 m = toRaster * sr.transform().localToWorld();
    Vec2 size = sr.size();
    // Places the rectangle so that the pivot falls on the object's origin: pivot (0.5, 0) with
    // size (2, 1) gives a minimum corner of (-1, 0).
    Rect r{{-pic->pivot.x * size.x, -pic->pivot.y * size.y}, size};
    bool sliced = sr.drawMode() == SpriteDrawMode::Sliced;
    // World units per picture pixel: at 100 pixels per unit a border of 20 pixels is 0.2 units
    // wide.
    float unit = 1.0f / pic->pixelsPerUnit;
    object = &sr.gameObject();
    slices(m, r, pic, {unit, unit}, sliced, [&](DrawQuad q) {
      if (sr.flipX()) std::swap(q.u0, q.u1);
      if (sr.flipY()) std::swap(q.v0, q.v1);
      if (visible(q)) push(pic, q, sr.color());
    });
  }

  void particles(const ParticleSystem& ps, const Affine2& toRaster) {
    const ParticleSettings& s = ps.settings();
    const Picture* pic = s.picture ? s.picture.get() : glow;
    bool local = s.space == ParticleSpace::Local;
    Affine2 objectM = ps.transform().localToWorld();
    // Local particles move with the object, so its matrix is applied; the others already hold
    // world positions.
    Affine2 m = local ? toRaster * objectM : toRaster;
    object = &ps.gameObject();
    const Particle* p = ps.particles();
    for (size_t i = 0; i < ps.particleCount(); ++i) {
      float life = clamp01(p[i].age / p[i].lifetime);
      // Size runs linearly from full at birth to endSizeFactor at the end. With a factor of 0.5, a
      // particle of size 1 halfway through its life is 0.75 wide, and with fadeOut it has half its
      // alpha.
      float size = p[i].size * lerp(1.0f, s.endSizeFactor, life);
      Color c = p[i].color;
      if (s.fadeOut) c.a *= 1.0f - life;
      if (c.a <= 0 || size <= 0) continue;
      Vec2 h{size * 0.5f, size * 0.5f};
      Vec2 at = p[i].position;
      DrawQuad q = quadOf(m, at.x - h.x, at.y - h.y, at.x + h.x, at.y + h.y, 0, 0, 1, 1);
      if (visible(q)) push(pic, q, c);
    }
  }

  void dots(const World& world, const Affine2& toRaster) {
    const DottedLine* line = world.system<DottedLine>();
    if (!line || line->dots().empty()) return;
    const DottedLine::Settings& s = line->settings();
    const Picture* pic = settings.pictures ? settings.pictures->standard(s.picture).get() : nullptr;
    kind = DrawKind::Dot;
    object = nullptr;
    float h = s.dotSize * 0.5f;
    for (Vec2 d : line->dots()) {
      DrawQuad q = quadOf(toRaster, d.x - h, d.y - h, d.x + h, d.y + h, 0, 0, 1, 1);
      if (visible(q)) push(pic, q, s.color);
    }
  }

  void worldPass(const World& world, const Camera* camera) {
    // With no camera the world is left out, while the canvases are still drawn.
    if (!camera) return;
    Affine2 toRaster = flip * camera->worldToScreenMatrix(out.screen);
    // DrawList::clear() leaves this scratch list alone, so the last build's entries must go here.
    // seq() is the list's size and therefore restarts at 0 too.
    out.items.clear();
    for (const auto& root : world.roots()) collect(*root);
    // std::sort with the hierarchy index as the last key: stable without stable_sort's buffer.
    std::sort(out.items.begin(), out.items.end(), [](const DrawItemRef& a, const DrawItemRef& b) {
      // Entries (order 1, z 9), (order 0, z 1) and (order 0, z 5) are drawn as z 5, z 1, then z 9:
      // depth counts only within one sorting order.
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;  // farther from the camera first
      return a.seq < b.seq;
    });
    pass = DrawPass::World;
    for (const DrawItemRef& it : out.items) {
      // The component is held as a void pointer, so this flag has to pick the very type that
      // collect() stored.
      if (it.particles) {
        kind = DrawKind::Particle;
        particles(*static_cast<const ParticleSystem*>(it.component), toRaster);
      } else {
        kind = DrawKind::Sprite;
        sprite(*static_cast<const SpriteRenderer*>(it.component), toRaster);
      }
    }
    // Dots come after the sorted items and so lie over every sprite and particle of the world,
    // whatever their sorting order.
    dots(world, toRaster);
  }

  // ---- canvas pass ----
  void stamp(DrawCommand& c, StencilCompare cmp) {
    // Only Equal is skipped outside a mask. NotEqual still gets reference 0 there and passes only
    // where the stencil is not 0.
    if (depth == 0 && cmp == StencilCompare::Equal) return;  // no mask: always passes
    c.test = cmp == StencilCompare::Equal ? StencilTest::Equal : StencilTest::NotEqual;
    c.stencilRef = static_cast<uint8_t>(depth);
  }

  template <class Each>
  void imageQuads(const Image& im, const UiNode& n, Each&& each) {
    // Shared by image(), maskPush() and maskPop(), so a pop covers exactly the quads its push
    // wrote.
    Affine2 m = flip * n.toScreen;
    // A larger multiplier makes thinner borders: at 2, a border of 10 pixels takes 5 canvas units.
    float k = 1.0f / im.pixelsPerUnitMultiplier();
    slices(m, n.rect, im.sprite().get(), {k, k}, im.type() == ImageType::Sliced, each);
  }

  void image(const Image& im, const UiNode& n) {
    Color c = im.drawColor();
    if (im.isMask()) return;  // drawn by the mask push
    if (c.a <= 0) return;
    kind = DrawKind::Image;
    imageQuads(im, n, [&](const DrawQuad& q) {
      if (visible(q)) stamp(push(im.sprite().get(), q, c), im.stencilCompare());
    });
  }

  void maskPush(const Image& im, const UiNode& n) {
    kind = DrawKind::MaskPush;
    Color c = im.drawColor();
    bool show = im.showMaskGraphic();
    imageQuads(im, n, [&](const DrawQuad& q) {
      // Neither alpha nor visibility is tested here: children compare against the raised depth, so
      // the mask has to be written even when its own colour is transparent.
      DrawCommand& cmd = push(im.sprite().get(), q, c);
      cmd.test = StencilTest::Equal;
      cmd.stencilRef = static_cast<uint8_t>(depth);
      cmd.writesStencil = true;
      // Writing depth + 1 only where the stencil equals depth makes nested masks intersect: the
      // outer one turns 0 into 1, and the inner one turns 1 into 2 only inside it.
      cmd.stencilWrite = static_cast<uint8_t>(depth + 1);
      cmd.writesColor = show;
    });
    ++depth;
    out.maxStencilDepth = std::max(out.maxStencilDepth, depth);
  }

  void maskPop(const Image& im, const UiNode& n) {
    // The children walked since the push have left their own object here.
    object = n.object;
    kind = DrawKind::MaskPop;
    imageQuads(im, n, [&](const DrawQuad& q) {
      DrawCommand& cmd = push(im.sprite().get(), q, Color::white());
      cmd.test = StencilTest::Equal;
      cmd.stencilRef = static_cast<uint8_t>(depth);
      cmd.writesStencil = true;
      // Undoes the push: pixels at this depth drop back by one, so siblings that follow the mask
      // see the stencil as it was before it.
      cmd.stencilWrite = static_cast<uint8_t>(depth - 1);
      cmd.writesColor = false;
    });
    --depth;
  }

  void text(const Text& t, const UiNode& n) {
    Color c = t.drawColor();
    if (!settings.fonts || t.text().empty() || c.a <= 0) return;
    const Affine2& s = n.toScreen;
    TextLayoutRequest rq;
    rq.text = t.text();
    rq.fontSize = static_cast<float>(t.fontSize());
    // The square root of the area scale gives one factor for uneven scaling, and ignores rotation
    // and mirroring: scales of 2 and 8 give 4. The layout uses it to choose the atlas tier.
    rq.pixelScale = std::sqrt(std::fabs(s.a * s.d - s.b * s.c));
    rq.boxMin = n.rect.min;
    rq.boxSize = n.rect.size;
    rq.alignment = t.alignment();
    rq.style = t.fontStyle();
    rq.lineSpacing = t.lineSpacing();
    rq.wrap = t.wrap();
    settings.fonts->layout(rq, out.text);
    // The layout leaves the atlas null when the font cannot be loaded.
    if (!out.text.atlas) return;
    if (t.bestFit() && !t.wrap()) {
      const Vec2 e = out.text.extent;
      // Unwrapped extents grow in proportion to the font size, so one correction is enough. An
      // extent of 300 x 40 in a box of 200 x 50 gives k = 2/3, and size 30 becomes 20. Text that
      // already fits is not enlarged.
      float k = 1;
      if (e.x > rq.boxSize.x && e.x > 0) k = std::min(k, rq.boxSize.x / e.x);
      if (e.y > rq.boxSize.y && e.y > 0) k = std::min(k, rq.boxSize.y / e.y);
      if (k < 1) {
        rq.fontSize *= k;
        // Laid out afresh rather than scaled, since the smaller size may pick another atlas tier.
        settings.fonts->layout(rq, out.text);
      }
    }
    kind = DrawKind::Glyph;
    Affine2 m = flip * s;
    for (const GlyphPlacement& g : out.text.glyphs) {
      DrawQuad q = quadOf(m, g.min.x, g.min.y, g.max.x, g.max.y, g.u0, g.v0, g.u1, g.v1);
      if (visible(q)) stamp(push(out.text.atlas, q, c), StencilCompare::Equal);
    }
  }

  void texture(const TextureImage& t, const UiNode& n) {
    const Picture* pic = t.texture().get();
    Color c = t.drawColor();
    if (!pic || pic->width() == 0 || c.a <= 0) return;
    kind = DrawKind::Texture;
    Rect uv = t.uvRect();
    Rect r = n.rect;
    // uvRect has v growing upwards while quads count v from the top, so both ends are turned over:
    // v from 0.5 to 1, the upper half, becomes v0 = 0 and v1 = 0.5.
    DrawQuad q = quadOf(flip * n.toScreen, r.min.x, r.min.y, r.max().x, r.max().y, uv.min.x, 1 - uv.max().y,
                        uv.max().x, 1 - uv.min.y);
    if (visible(q)) stamp(push(pic, q, c), StencilCompare::Equal);
  }

  // Sprites and particles placed inside a canvas draw in its hierarchy order, in canvas units.
  void canvasRenderers(const UiNode& n, const Component& c, uint32_t k) {
    if (k & uikind::kSpriteRenderer) {
      auto* sr = static_cast<const SpriteRenderer*>(&c);
      if (!sr->sprite()) return;
      kind = DrawKind::Sprite;
      const Picture* pic = sr->sprite().get();
      Vec2 size = sr->size();
      Rect r{{-pic->pivot.x * size.x, -pic->pivot.y * size.y}, size};
      float unit = 1.0f / pic->pixelsPerUnit;
      slices(flip * n.toScreen, r, pic, {unit, unit}, sr->drawMode() == SpriteDrawMode::Sliced,
             [&](const DrawQuad& q) {
               if (visible(q)) stamp(push(pic, q, sr->color()), StencilCompare::Equal);
             });
    } else if (k & uikind::kParticleSystem) {
      auto* ps = static_cast<const ParticleSystem*>(&c);
      kind = DrawKind::Particle;
      // particlesUi() pushes without a stencil test, so the commands it added are stamped
      // afterwards. An index is kept because the vector may move as it grows.
      size_t first = out.commands.size();
      particlesUi(*ps, n);
      for (size_t i = first; i < out.commands.size(); ++i) stamp(out.commands[i], StencilCompare::Equal);
    }
  }

  // World-space particles under a canvas were emitted at Transform positions, which the layout
  // sync keeps in screen points.
  void particlesUi(const ParticleSystem& ps, const UiNode& n) {
    const ParticleSettings& s = ps.settings();
    const Picture* pic = s.picture ? s.picture.get() : glow;
    Affine2 m = s.space == ParticleSpace::Local ? flip * n.toScreen : flip;
    const Particle* p = ps.particles();
    for (size_t i = 0; i < ps.particleCount(); ++i) {
      float life = clamp01(p[i].age / p[i].lifetime);
      // Already the half size, unlike in particles().
      float size = p[i].size * lerp(1.0f, s.endSizeFactor, life) * 0.5f;
      Color c = p[i].color;
      if (s.fadeOut) c.a *= 1.0f - life;
      if (c.a <= 0 || size <= 0) continue;
      Vec2 at = p[i].position;
      DrawQuad q = quadOf(m, at.x - size, at.y - size, at.x + size, at.y + size, 0, 0, 1, 1);
      if (visible(q)) push(pic, q, c);
    }
  }

  bool enter(const UiNode& n) {
    const Affine2& s = n.toScreen;
    // Leaves before anything is drawn or pushed, so the mask depth is unchanged when false is
    // returned.
    if (std::fabs(s.a * s.d - s.b * s.c) < 1e-12f) return false;  // scaled to nothing
    object = n.object;
    const Image* mask = nullptr;
    for (const auto& c : n.object->components()) {
      if (!c->isActiveAndEnabled()) continue;
      const Component* comp = c.get();
      uint32_t k = uiKindsOf(*comp);
      if (k & uikind::kImage) {
        auto* im = static_cast<const Image*>(comp);
        if (im->isMask() && !mask) mask = im;
        image(*im, n);
      } else if (k & uikind::kText) {
        text(*static_cast<const Text*>(comp), n);
      } else if (k & uikind::kTextureImage) {
        texture(*static_cast<const TextureImage*>(comp), n);
      } else if (k) {
        canvasRenderers(n, *comp, k);
      }
    }
    // Pushed after the loop, so the object's other components are drawn at the outer depth and
    // only what is walked afterwards is clipped by the mask.
    if (mask) maskPush(*mask, n);
    return true;
  }

  void exit(const UiNode& n) {
    for (const auto& c : n.object->components()) {
      if (!c->isActiveAndEnabled() || !(uiKindsOf(*c) & uikind::kImage)) continue;
      // Takes the first active mask image, the same choice as enter(), so each pop matches its
      // push.
      if (auto* im = static_cast<const Image*>(c.get()); im->isMask()) return maskPop(*im, n);
    }
  }

  void canvasPass(const World& world) {
    collectCanvases(world, out.canvases);
    pass = DrawPass::Canvas;
    for (const Canvas* c : out.canvases) {
      depth = 0;
      walkCanvas(*c, out.screen, [&](const UiNode& n) { return enter(n); }, [&](const UiNode& n) { exit(n); });
    }
  }
};

}  // namespace

void buildDrawList(const World& world, const DrawSettings& settings, DrawList& out) {
  out.clear();
  out.screen = settings.screen;
  // A camera given in the settings wins over the scene's main camera, and its background is used
  // as well.
  const Camera* camera = settings.camera ? settings.camera : Camera::main(world);
  out.clearColor = camera ? camera->backgroundColor() : Color::black();
  // Maps y to height - y: the bottom of the screen, y = 0, lands on the last raster row's lower
  // edge.
  Builder b{out, settings, Affine2{1, 0, 0, -1, 0, settings.screen.y}};
  if (settings.pictures) {
    b.dot = settings.pictures->standard("dot").get();
    b.glow = settings.pictures->standard("softGlow").get();
  }
  // Runs before either pass, so the language's characters have their slots before a text is laid
  // out. Characters met midway could force a full atlas to be repacked, moving glyphs whose UVs
  // are already in the list.
  if (settings.fonts)
    if (const auto* tr = world.system<i18n::Translations>()) settings.fonts->follow(*tr);
  b.worldPass(world, camera);
  b.canvasPass(world);
}

namespace {
// A running hash that xors in one byte and multiplies, so the order of the values matters. The
// unsigned product simply wraps.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bits(uint64_t v) {
    // Takes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  }
  void f(float v) {
    if (v == 0) v = 0;  // -0 draws as +0
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    bits(u);
  }
  void v2(Vec2 v) { f(v.x), f(v.y); }
  void color(const Color& c) { f(c.r), f(c.g), f(c.b), f(c.a); }
};
}  // namespace

// Leaves out sortKey, object and maxStencilDepth, which may differ without changing a pixel. A new
// command field that affects drawing must be added here, or a changed frame would pass for the old
// one.
uint64_t drawListPrint(const DrawList& list) {
  Fnv p;
  p.v2(list.screen);
  p.color(list.clearColor);
  p.bits(list.commands.size());
  for (const DrawCommand& c : list.commands) {
    // Each field has its own 8 bits, so no two can overlap; bits 56 and up are free.
    p.bits(static_cast<uint64_t>(c.kind) | static_cast<uint64_t>(c.pass) << 8 | static_cast<uint64_t>(c.test) << 16 |
           static_cast<uint64_t>(c.stencilRef) << 24 | static_cast<uint64_t>(c.writesStencil) << 32 |
           static_cast<uint64_t>(c.stencilWrite) << 40 | static_cast<uint64_t>(c.writesColor) << 48);
    p.bits(c.pictureId);
    // The version tells apart two states of one picture whose id stayed the same.
    p.bits(c.picture ? c.picture->version() : 0);
    p.v2(c.quad.origin), p.v2(c.quad.axisU), p.v2(c.quad.axisV);
    p.f(c.quad.u0), p.f(c.quad.v0), p.f(c.quad.u1), p.f(c.quad.v1);
    p.color(c.color);
  }
  return p.h;
}

}  // namespace eng
