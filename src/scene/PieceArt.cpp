// PieceArt: piece pictures from signed distances. Each shape is a distance function in world
// units (negative inside); a pixel's coverage is its distance in pixels through one pixel of
// anti-aliasing, and shapes are laid over each other front to back as painted.
#include "scene/PieceArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/VaskUtil.h"
#include "platform/engine/Math.h"
#include "pieces/ColorBar.h"
#include "scene/PieceTemplates.h"
#include "scene/ShapeDistance.h"

namespace scene {

namespace {

using eng::Color;
using eng::Vec2;
using Sdf = std::function<float(Vec2)>;
using Shade = std::function<Color(Vec2)>;

// ---- distance functions, world units ----

using sdf::circle;
using sdf::polygon;
using sdf::roundBox;
using sdf::segment;

// Union with a rounded seam of width k.
float smoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return eng::lerp(b, a, h) - k * h * (1.0f - h);
}

Color grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// ---- the painter ----

// A piece picture is made at once (its id, size and pivot) and painted when first wanted:
// `later` runs the paint function once with every fill skipped, to make the picture, and
// again when the pixels are wanted, painting into that same picture.
enum class Pass { Whole, MakeOnly, Into };
thread_local Pass pass = Pass::Whole;
thread_local eng::Picture* paintTarget = nullptr;

// A picture in world units: `frameMin` is the local point at the bottom-left pixel corner,
// the picture's pivot is the local origin.
class Painter {
 public:
  Painter(int w, int h, float ppu, Vec2 frameMin) : w_(w), h_(h), ppu_(ppu), min_(frameMin), px_(size_t(w) * h, Color::clear()) {}

  void fill(const Sdf& d, const Shade& shade) {
    if (pass == Pass::MakeOnly) return;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        Vec2 p = at(x, y);
        float cov = eng::clamp01(0.5f - d(p) * ppu_);
        if (cov <= 0) continue;
        over(px_[index(x, y)], shade(p), cov);
      }
  }
  void fill(const Sdf& d, Color c) {
    fill(d, [c](Vec2) { return c; });
  }
  // Removes what lies inside d (holes, cut-outs).
  void cut(const Sdf& d) {
    if (pass == Pass::MakeOnly) return;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float keep = 1.0f - eng::clamp01(0.5f - d(at(x, y)) * ppu_);
        Color& c = px_[index(x, y)];
        c = {c.r * keep, c.g * keep, c.b * keep, c.a * keep};
      }
  }

  eng::PicturePtr picture(const std::string& name) const {
    if (pass == Pass::Into) {
      write(*paintTarget);
      return paintTarget->shared_from_this();
    }
    auto pic = std::make_shared<eng::Picture>(name, w_, h_);
    if (pass == Pass::Whole) write(*pic);
    pic->pixelsPerUnit = ppu_;
    pic->pivot = {-min_.x * ppu_ / w_, -min_.y * ppu_ / h_};
    return pic;
  }

 private:
  void write(eng::Picture& pic) const {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Color& c = px_[index(x, y)];
        float a = c.a > 1e-6f ? c.a : 1.0f;  // stored premultiplied
        pic.setTexel(x, y, byte(c.r / a), byte(c.g / a), byte(c.b / a), byte(c.a));
      }
  }
  // Pixel centre in local units; row 0 is the top.
  Vec2 at(int x, int y) const { return {min_.x + (x + 0.5f) / ppu_, min_.y + (h_ - y - 0.5f) / ppu_}; }
  size_t index(int x, int y) const { return size_t(y) * w_ + x; }
  static uint8_t byte(float v) { return eng::unitToByte(v); }
  static void over(Color& dst, Color src, float cov) {
    float a = src.a * cov;
    dst = {src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a), a + dst.a * (1 - a)};
  }

  int w_, h_;
  float ppu_;
  Vec2 min_;
  std::vector<Color> px_;
};

// ---- bulb ----

// The glass: a round globe on the origin narrowing into a neck that meets the base.
constexpr float kGlobeRadius = 0.40f;
constexpr float kNeckBottom = -0.50f;
float glassShape(Vec2 p) {
  static const std::vector<Vec2> neck{{-0.26f, -0.18f}, {0.26f, -0.18f}, {0.16f, kNeckBottom}, {-0.16f, kNeckBottom}};
  return smoothUnion(circle(p, {0, 0}, kGlobeRadius), polygon(p, neck), 0.08f);
}

// One frame for every bulb layer: x -0.5..0.5, y -0.84..0.46.
constexpr int kBulbW = 100, kBulbH = 130;
constexpr Vec2 kBulbMin{-0.5f, -0.84f};
Painter bulbPainter() { return Painter(kBulbW, kBulbH, 100.0f, kBulbMin); }

eng::PicturePtr paintBulbBase() {
  Painter p = bulbPainter();
  const Color metal = Color::bytes(206, 210, 220), groove = Color::bytes(112, 118, 132);
  p.fill([](Vec2 q) { return roundBox(q, {0, -0.62f}, {0.18f, 0.14f}, 0.035f); },
         [&](Vec2 q) { return eng::lerp(metal, groove, eng::clamp01((q.x + 0.18f) / 0.36f) * 0.45f); });
  for (float y : {-0.56f, -0.64f, -0.72f})
    p.fill([y](Vec2 q) { return segment(q, {-0.17f, y + 0.012f}, {0.17f, y - 0.012f}, 0.012f); }, groove);
  p.fill([](Vec2 q) { return roundBox(q, {0, -0.79f}, {0.08f, 0.045f}, 0.03f); }, Color::bytes(52, 54, 64));
  return p.picture("bulbBase");
}

eng::PicturePtr paintBulbGlass() {
  Painter p = bulbPainter();
  p.fill(glassShape, grey(1.0f, 0.30f));  // faint body of the glass
  // Filament: two posts and a coil at the globe's centre.
  const Color wire = grey(1.0f, 0.85f);
  p.fill([](Vec2 q) { return segment(q, {-0.09f, kNeckBottom + 0.02f}, {-0.09f, -0.02f}, 0.014f); }, wire);
  p.fill([](Vec2 q) { return segment(q, {0.09f, kNeckBottom + 0.02f}, {0.09f, -0.02f}, 0.014f); }, wire);
  for (int i = 0; i < 4; ++i) {
    float x0 = -0.09f + i * 0.045f, x1 = x0 + 0.045f;
    float y0 = (i % 2 == 0) ? -0.02f : 0.05f, y1 = (i % 2 == 0) ? 0.05f : -0.02f;
    p.fill([=](Vec2 q) { return segment(q, {x0, y0}, {x1, y1}, 0.014f); }, wire);
  }
  // The rim: a solid band just inside the outline, so the bulb's colour reads when unlit.
  p.fill([](Vec2 q) {
    float d = glassShape(q);
    return std::max(d, -(d + 0.055f));
  },
         grey(1.0f));
  return p.picture("bulbGlass");
}

eng::PicturePtr paintBulbLight() {
  Painter p = bulbPainter();
  // Brightest at the filament, a little deeper towards the rim.
  p.fill([](Vec2 q) { return glassShape(q) + 0.035f; },
         [](Vec2 q) { return grey(1.0f - 0.25f * eng::clamp01(eng::distance(q, {0, 0.02f}) / 0.42f)); });
  return p.picture("bulbLight");
}

eng::PicturePtr paintBulbMask() {
  Painter p = bulbPainter();
  // A curved shine on the upper left of the globe and a small glint beside it.
  p.fill([](Vec2 q) {
    float ring = std::fabs(circle(q, {0, 0}, 0.28f)) - 0.035f;
    float wedge = std::max(q.x + 0.02f, -(q.y - 0.03f));  // upper-left quarter only
    return std::max(ring, wedge);
  },
         grey(1.0f, 0.75f));
  p.fill([](Vec2 q) { return circle(q, {0.06f, 0.26f}, 0.035f); }, grey(1.0f, 0.7f));
  return p.picture("bulbMask");
}

eng::PicturePtr paintGlow(ColorType colour, const char* name) {
  constexpr float kRadius = 1.05f;
  Painter p(210, 210, 100.0f, {-kRadius, -kRadius});
  Color c = VaskUtil::ReturnColor(colour);
  p.fill([](Vec2 q) { return circle(q, {0, 0}, kRadius); },
         [c](Vec2 q) {
           float t = eng::clamp01(q.length() / kRadius);
           float f = (1.0f - t) * (1.0f - t);
           return Color{c.r, c.g, c.b, 0.9f * f};
         });
  return p.picture(name);
}

eng::PicturePtr paintSpark() {
  Painter p(24, 24, 100.0f, {-0.12f, -0.12f});
  p.fill([](Vec2 q) { return circle(q, {0, 0}, 0.12f); },
         [](Vec2 q) {
           float t = eng::clamp01(q.length() / 0.12f);
           return grey(1.0f, (1.0f - t) * (1.0f - t * 0.5f));
         });
  return p.picture("spark");
}

// ---- colour pieces ----

eng::PicturePtr paintBar() {
  // 200 px per unit: the bar is 38 px high, and the round ends keep their size when stretched.
  constexpr float kPpu = 200.0f;
  constexpr float h = ColorBar::kHeight / 2;
  Painter p(80, 38, kPpu, {-0.2f, -h});
  p.fill([](Vec2 q) { return roundBox(q, {0, 0}, {0.2f, h}, h); },
         [](Vec2 q) { return grey(q.y > h * 0.35f ? 1.0f : eng::lerp(0.70f, 0.93f, (q.y + h) / (h * 1.35f))); });
  auto pic = p.picture("bar");
  pic->border = {19, 0, 19, 0};
  return pic;
}

eng::PicturePtr paintColorBox() {
  const std::vector<Vec2> outer(kColorBoxPoints.begin(), kColorBoxPoints.end());
  std::vector<Vec2> core;
  for (Vec2 v : outer) core.push_back(v * 0.86f);  // shrunk so the rounded corners stay on the shape
  std::vector<Vec2> inset;
  for (Vec2 v : outer) inset.push_back(v * 0.52f);
  Painter p(110, 110, 100.0f, {-0.55f, -0.55f});
  p.fill([core](Vec2 q) { return polygon(q, core) - 0.06f; },
         [](Vec2 q) { return grey(eng::lerp(0.72f, 0.95f, eng::clamp01((q.y + 0.45f) / 0.9f))); });
  p.fill([inset](Vec2 q) { return polygon(q, inset) - 0.04f; }, grey(1.0f));
  return p.picture("colorBox");
}

// ---- prison and key ----

eng::PicturePtr paintCage() {
  const Vec2 half{kCageSize.x / 2, kCageSize.y / 2};
  Painter p(130, 140, 100.0f, {-0.65f, -0.70f});
  const Color bar = grey(0.92f), rail = grey(1.0f), shade = grey(0.68f);
  for (int i = 0; i < 5; ++i) {
    float x = -half.x + 0.06f + i * (2 * half.x - 0.12f) / 4;
    p.fill([x, half](Vec2 q) { return segment(q, {x, -half.y + 0.05f}, {x, half.y - 0.05f}, 0.034f); },
           [=](Vec2 q) { return q.x < x ? bar : shade; });
  }
  for (float y : {half.y - 0.055f, -half.y + 0.055f})
    p.fill([y, half](Vec2 q) { return roundBox(q, {0, y}, {half.x + 0.02f, 0.06f}, 0.05f); },
           [=](Vec2 q) { return q.y > y ? rail : shade; });
  // Padlock on the front, low enough to leave the bulb's glass in view.
  p.fill([](Vec2 q) { return std::fabs(circle(q, {0, -0.36f}, 0.085f)) - 0.028f; }, shade);
  p.fill([](Vec2 q) { return roundBox(q, {0, -0.47f}, {0.14f, 0.11f}, 0.04f); }, rail);
  p.cut([](Vec2 q) { return std::min(circle(q, {0, -0.45f}, 0.03f), roundBox(q, {0, -0.51f}, {0.012f, 0.04f}, 0.01f)); });
  return p.picture("cage");
}

eng::PicturePtr paintKey() {
  Painter p(100, 50, 100.0f, {-0.5f, -0.25f});
  const Color body = grey(0.95f), shade = grey(0.70f);
  p.fill([](Vec2 q) { return circle(q, {-0.28f, 0.0f}, 0.20f); }, [&](Vec2 q) { return q.y > 0.05f ? body : shade; });
  p.fill([](Vec2 q) { return roundBox(q, {0.17f, 0.0f}, {0.29f, 0.055f}, 0.025f); }, body);
  p.fill([](Vec2 q) { return roundBox(q, {0.30f, -0.10f}, {0.035f, 0.07f}, 0.015f); }, shade);
  p.fill([](Vec2 q) { return roundBox(q, {0.41f, -0.115f}, {0.035f, 0.085f}, 0.015f); }, shade);
  p.cut([](Vec2 q) { return circle(q, {-0.30f, 0.0f}, 0.085f); });
  return p.picture("key");
}

// ---- battery and beam ----

eng::PicturePtr paintBattery() {
  Painter p(70, 110, 100.0f, {-0.35f, -0.55f});
  const Color rim = Color::bytes(150, 158, 172), cell = Color::bytes(40, 44, 54);
  const Color charge = Color::bytes(120, 240, 90), terminal = Color::bytes(226, 200, 120);
  p.fill([](Vec2 q) { return roundBox(q, {0, 0.45f}, {0.12f, 0.07f}, 0.03f); }, terminal);
  p.fill([](Vec2 q) { return roundBox(q, {0, -0.05f}, {0.28f, 0.45f}, 0.09f); }, rim);
  p.fill([](Vec2 q) { return roundBox(q, {0, -0.05f}, {0.235f, 0.405f}, 0.06f); }, cell);
  for (int i = 0; i < 3; ++i) {
    float y = -0.33f + i * 0.24f;
    p.fill([y](Vec2 q) { return roundBox(q, {0, y}, {0.17f, 0.085f}, 0.03f); },
           [&](Vec2 q) { return eng::lerp(charge, Color::white(), q.y > 0.06f + y ? 0.35f : 0.0f); });
  }
  return p.picture("battery");
}

eng::PicturePtr paintBeam() {
  // One unit long from its bottom edge; a white core in a lime halo across its width.
  constexpr float kHalf = kBeamPictureWidth / 2;
  Painter p(50, 100, 100.0f, {-kHalf, 0.0f});
  p.fill([](Vec2 q) { return std::fabs(q.x) - kHalf; },
         [](Vec2 q) {
           float t = eng::clamp01(std::fabs(q.x) / kHalf);
           float core = eng::clamp01((0.35f - t) / 0.15f);
           float halo = (1.0f - t) * (1.0f - t);
           Color c = eng::lerp(Color::bytes(200, 255, 120), Color::white(), core);
           c.a = std::max(core, 0.85f * halo);
           return c;
         });
  return p.picture("beam");
}

// ---- star ----

std::vector<Vec2> starOutline(float outer, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < 10; ++i) v.push_back(eng::rotateDeg({0, i % 2 == 0 ? outer : inner}, i * 36.0f));
  return v;
}

eng::PicturePtr paintStar(int px, float radius, const char* name) {
  const std::vector<Vec2> outline = starOutline(radius * 0.94f, radius * 0.42f);
  const std::vector<Vec2> face = starOutline(radius * 0.60f, radius * 0.27f);
  Painter p(px, px, px / (2 * radius), {-radius, -radius});
  p.fill([&](Vec2 q) { return polygon(q, outline) - radius * 0.04f; }, grey(0.78f));
  p.fill([&](Vec2 q) { return polygon(q, face); }, grey(1.0f));
  return p.picture(name);
}

struct PassScope {
  Pass was;
  eng::Picture* target;
  PassScope(Pass p, eng::Picture* into) : was(pass), target(paintTarget) { pass = p, paintTarget = into; }
  ~PassScope() { pass = was, paintTarget = target; }
};

eng::PicturePtr later(std::function<eng::PicturePtr()> make) {
  eng::PicturePtr pic;
  {
    PassScope made(Pass::MakeOnly, nullptr);
    pic = make();
  }
  pic->paintLater([make = std::move(make)](eng::Picture& out) {
    PassScope into(Pass::Into, &out);
    make();
  });
  return pic;
}

}  // namespace

PieceArt buildPieceArt() {
  PieceArt art;
  art.bulbBase = later([] { return paintBulbBase(); });
  art.glyphs = buildGlyphArt();
  art.bulbGlass = later([] { return paintBulbGlass(); });
  art.bulbLight = later([] { return paintBulbLight(); });
  art.bulbMask = later([] { return paintBulbMask(); });
  art.redGlow = later([] { return paintGlow(ColorType::red, "redGlow"); });
  art.yellowGlow = later([] { return paintGlow(ColorType::yellow, "yellowGlow"); });
  art.blueGlow = later([] { return paintGlow(ColorType::blue, "blueGlow"); });
  art.spark = later([] { return paintSpark(); });
  art.bar = later([] { return paintBar(); });
  art.colorBox = later([] { return paintColorBox(); });
  art.cage = later([] { return paintCage(); });
  art.key = later([] { return paintKey(); });
  art.battery = later([] { return paintBattery(); });
  art.beam = later([] { return paintBeam(); });
  art.star = later([] { return paintStar(100, kStarRadius, "star"); });
  art.starSpark = later([] { return paintStar(24, 0.12f, "starSpark"); });
  return art;
}

}  // namespace scene
