#include "scene/GlyphArt.h"

#include <cmath>
#include <functional>
#include <vector>

#include "pieces/ColorGlyph.h"
#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/ShapeDistance.h"

namespace scene {

namespace {

using eng::Color;
using eng::Vec2;

constexpr int kPixels = 96;  // at the ball's size on a phone this is about 1:1
// The triangle comes closest to the border, 0.12 * 96 = 11.5 pixels, so a wider rim than that
// would be cut off.
constexpr float kRim = 7.0f, kRingWidth = 6.0f;
const Color kInk = Color::bytes(24, 18, 48);

uint8_t byte(float v) { return eng::unitToByte(v); }

// Shapes in pixels, y up, on a kPixels square; each leaves room for the rim.
float triangleD(Vec2 p) {
  const float s = kPixels;
  // Static because this runs for every pixel, 9216 times a picture.
  static const std::vector<Vec2> v{{s * 0.5f, s * 0.86f}, {s * 0.12f, s * 0.2f}, {s * 0.88f, s * 0.2f}};
  return scene::sdf::polygon(p, v);
}
float squareD(Vec2 p) { return scene::sdf::roundBox(p, {kPixels * 0.5f, kPixels * 0.5f}, {kPixels * 0.31f, kPixels * 0.31f}, 6.0f); }
float crossD(Vec2 p) {
  const Vec2 c{kPixels * 0.5f, kPixels * 0.5f};
  const float arm = kPixels * 0.36f, half = kPixels * 0.12f;
  // The smaller of the two distances joins the bars into one shape.
  return std::min(scene::sdf::roundBox(p, c, {arm, half}, 3.0f), scene::sdf::roundBox(p, c, {half, arm}, 3.0f));
}

// Five points, one straight up: a shape none of the others has, for the rainbow.
float starD(Vec2 p) {
  static const std::vector<Vec2> v = [] {
    std::vector<Vec2> out;
    const Vec2 c{kPixels * 0.5f, kPixels * 0.47f};
    for (int i = 0; i < 10; ++i) {
      const float r = kPixels * (i % 2 ? 0.18f : 0.41f), a = eng::kDeg2Rad * (90.0f - 36.0f * i);
      out.push_back(c + Vec2{r * std::cos(a), r * std::sin(a)});
    }
    return out;
  }();
  return scene::sdf::polygon(p, v);
}

eng::PicturePtr paint(const char* name, Color (*shade)(float), float (*shape)(Vec2)) {
  auto pic = std::make_shared<eng::Picture>(name, kPixels, kPixels);
  pic->paintRowsLater([shade, shape](eng::Picture& out, int y) {
    for (int x = 0; x < kPixels; ++x) {
      Color c = shade(shape({x + 0.5f, kPixels - (y + 0.5f)}));
      out.setTexel(x, y, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
  });
  pic->pixelsPerUnit = kPixels;  // one unit across; the glyph's scale gives its size
  return pic;
}

// Dark inside, a white rim around it.
Color mark(float d) {
  // Alpha reaches kRim pixels past the outline, while the dark ink stops at it.
  float inside = scene::sdf::cover(d), outer = scene::sdf::cover(d - kRim);
  Color c = eng::lerp(Color::white(), kInk, inside);
  c.a = outer;
  return c;
}

// The outline only: white, with a dark edge on both sides.
Color ring(float d) {
  // White up to 3 pixels either side of the outline, dark from 3 to 6, transparent beyond, so the
  // middle stays hollow.
  float band = std::fabs(d) - kRingWidth * 0.5f;
  float core = scene::sdf::cover(band), edge = scene::sdf::cover(band - 3.0f);
  Color c = eng::lerp(kInk, Color::white(), core);
  c.a = edge;
  return c;
}

}  // namespace

GlyphArt buildGlyphArt() {
  GlyphArt art;
  float (*shapes[kGlyphShapes])(Vec2) = {triangleD, squareD, crossD, starD};
  const char* names[kGlyphShapes] = {"glyphRed", "glyphYellow", "glyphBlue", "glyphRainbow"};
  const char* ringNames[kGlyphShapes] = {"glyphRingRed", "glyphRingYellow", "glyphRingBlue", "glyphRingRainbow"};
  for (size_t i = 0; i < kGlyphShapes; ++i) {
    art.marks[i] = paint(names[i], mark, shapes[i]);
    art.rings[i] = paint(ringNames[i], ring, shapes[i]);
  }
  return art;
}

void addColorGlyph(eng::GameObject& parent, eng::SpriteRenderer& marked, const GlyphShapes& shapes,
                   float size, eng::Vec2 at, int sortingOrder) {
  eng::GameObject& o = parent.world().CreateObject("ColorGlyph", &parent);
  o.setLayer(eng::kLayerIgnoreRaycast);
  o.transform().setLocalPosition({at, 0});
  o.transform().setLocalScale({size, size, 1});
  auto& sprite = o.AddComponent<eng::SpriteRenderer>(nullptr);
  sprite.setSortingOrder(sortingOrder);
  auto& glyph = o.AddComponent<ColorGlyph>();
  glyph.marked = &marked;
  glyph.shapes = shapes;
}

}  // namespace scene
