// ScreenArt: icons and backgrounds from signed distance functions. Distances are in pixels,
// negative inside; one pixel of coverage ramp gives every edge its anti-aliasing.
#include "scene/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "scene/ShapeDistance.h"

namespace scene {

namespace {

using eng::Vec2;
using Field = std::function<float(Vec2)>;  // alpha 0..1 at a y-up pixel centre

uint8_t toByte(float v) { return eng::unitToByte(v); }
using sdf::cover;

// Filled when first wanted: the field owns what it reads.
eng::PicturePtr paint(const char* name, int w, int h, Field alpha) {
  auto pic = std::make_shared<eng::Picture>(name, w, h);
  pic->paintRowsLater([alpha = std::move(alpha)](eng::Picture& out, int y) {
    const int ow = out.width(), oh = out.height();
    // Rows count down from the top while shapes are written with y up: in a 128-high picture row 0
    // samples y = 127.5 and row 127 samples 0.5.
    for (int x = 0; x < ow; ++x) out.setTexel(x, y, 255, 255, 255, toByte(alpha({x + 0.5f, oh - (y + 0.5f)})));
  });
  return pic;
}

using sdf::circle;
using sdf::segment;
using sdf::roundBox;
// Convex polygon, counter-clockwise: the largest signed edge distance (exact enough for icons).
float convex(Vec2 p, std::initializer_list<Vec2> pts) {
  std::vector<Vec2> v(pts);
  float d = -1e9f;
  for (size_t i = 0; i < v.size(); ++i) {
    Vec2 a = v[i], b = v[(i + 1) % v.size()];
    // Points outward for a counter-clockwise list: the roof's bottom edge, (12, 66) to (116, 66),
    // gives (0, -1), so a point at y = 70 measures -4 from it. A clockwise list would turn the
    // normals inward and the shape would vanish.
    Vec2 n = Vec2{b.y - a.y, a.x - b.x}.normalized();
    d = std::max(d, eng::dot(p - a, n));
  }
  return d;
}
using sdf::cut;
using sdf::unite;

eng::PicturePtr houseIcon() {
  return paint("IconHome", 128, 128, [](Vec2 p) {
    // The body reaches y = 72, six pixels into the roof, so no seam shows. The door starts at y =
    // 11, one below the body, so the cut opens through the bottom edge.
    float roof = convex(p, {{12, 66}, {116, 66}, {64, 112}});
    float body = roundBox(p, {64, 42}, {36, 30}, 6);
    float door = roundBox(p, {64, 26}, {11, 15}, 4);
    return cover(cut(unite(roof, body), door));
  });
}

eng::PicturePtr bulbIcon() {
  return paint("IconHint", 128, 128, [](Vec2 p) {
    float glass = unite(circle(p, {64, 76}, 34), convex(p, {{50, 38}, {78, 38}, {84, 52}, {44, 52}}));
    float shine = segment(p, {48, 82}, {56, 96}, 4);
    float base = unite(roundBox(p, {64, 28}, {15, 5}, 4), roundBox(p, {64, 15}, {11, 5}, 4));
    return cover(unite(cut(glass, shine), base));
  });
}

eng::PicturePtr skipIcon() {
  return paint("IconSkip", 128, 128, [](Vec2 p) {
    float a = convex(p, {{16, 28}, {62, 64}, {16, 100}});
    float b = convex(p, {{58, 28}, {104, 64}, {58, 100}});
    float bar = roundBox(p, {110, 64}, {6, 36}, 3);
    // One connected mark: the first tip (x = 62) passes the second triangle's left side (58),
    // whose own tip ends at 104, where the bar begins.
    return cover(unite(unite(a, b), bar));
  });
}

eng::PicturePtr retryIcon() {
  // A ring open between 35 and 95 degrees, its arrow head on the 35 degree end pointing on
  // round the ring (anticlockwise), into the gap.
  return paint("IconRetry", 128, 128, [](Vec2 p) {
    Vec2 c{64, 60};
    Vec2 d = p - c;
    float ring = std::fabs(d.length() - 38) - 10;
    float ang = std::atan2(d.y, d.x) * eng::kRad2Deg;
    // 1000 pixels counts as far outside, so in the gap the union leaves only the arrow head. The
    // gap does not span the jump of atan2 at 180 degrees, so a plain comparison works.
    float arc = (ang > 35 && ang < 95) ? 1e3f : ring;
    const float a = 35 * eng::kDeg2Rad;
    Vec2 radial{std::cos(a), std::sin(a)}, tangent{-std::sin(a), std::cos(a)};
    Vec2 base = c + radial * 38;
    Vec2 tip = base + tangent * 30;
    // Inner corner, outer corner, tip: the counter-clockwise order convex needs. The head is 48
    // wide on a stroke of 20.
    float head = convex(p, {base - radial * 24, base + radial * 24, tip});
    return cover(unite(arc, head));
  });
}

// A hand pointing up; the fingertip is at (80, 272) of the 200 x 280 picture.
eng::PicturePtr fingerPicture() {
  return paint("TutorialFinger", 200, 280, [](Vec2 p) {
    // The round end adds its radius, 250 + 22 = 272, so changing either number moves the
    // fingertip.
    float index = segment(p, {80, 118}, {80, 250}, 22);
    float fingers = unite(segment(p, {112, 128}, {112, 100}, 21), segment(p, {146, 118}, {146, 92}, 20));
    float palm = roundBox(p, {112, 66}, {56, 52}, 30);
    float thumb = segment(p, {62, 86}, {34, 124}, 17);
    return cover(unite(unite(index, fingers), unite(palm, thumb)));
  });
}

eng::PicturePtr ripplePicture() {
  return paint("TouchRipple", 128, 128, [](Vec2 p) {
    float r = (p - Vec2{64, 64}).length();
    float ring = cover(std::fabs(r - 50) - 5);
    float disc = cover(r - 22) * 0.55f;
    // Joined as alphas, not distances, because each part has its own strength: 0.8 for the ring,
    // 0.55 for the disc.
    return std::max(ring * 0.8f, disc);
  });
}

eng::PicturePtr discPicture() {
  // The radius stops one pixel short of the picture's edge, so the half pixel of ramp outside the
  // circle still fits.
  return paint("WipeDisc", 256, 256, [](Vec2 p) { return cover(circle(p, {128, 128}, 127)); });
}

eng::PicturePtr roundedPanel() {
  auto pic = paint("Panel", 96, 96, [](Vec2 p) { return cover(roundBox(p, {48, 48}, {48, 48}, 36)); });
  // The 40-pixel border must exceed the corner radius of 36, so that slicing stretches only the
  // straight middle 16 pixels.
  pic->border = {40, 40, 40, 40};
  return pic;
}

eng::PicturePtr pillPicture() {
  auto pic = paint("Pill", 128, 128, [](Vec2 p) { return cover(roundBox(p, {64, 64}, {64, 64}, 63)); });
  pic->border = {63, 63, 63, 63};
  return pic;
}

eng::PicturePtr vignettePicture() {
  return paint("Vignette", 128, 228, [](Vec2 p) {
    Vec2 q{(p.x - 64) / 64, (p.y - 114) / 114};
    float r = std::sqrt(q.x * q.x * 0.9f + q.y * q.y * 0.6f);
    // Clear up to r = 0.55. The middle of a side has r = 0.95 and alpha about 0.29, the middle of
    // the top 0.77 and 0.16, a corner 1.22 and 0.48.
    return eng::clamp01((r - 0.55f) * 1.3f) * 0.55f;
  });
}

eng::PicturePtr logoPicture() {
  return paint("PublisherLogo", 256, 256, [](Vec2 p) {
    Vec2 c{128, 128};
    float ring = std::fabs(circle(p, c, 104)) - 10;
    float v = unite(segment(p, {78, 176}, {128, 70}, 16), segment(p, {178, 176}, {128, 70}, 16));
    return cover(unite(ring, v));
  });
}

// Board themes: a faint white pattern over the chapter tint the camera paints, with a soft
// fall-off towards the edges so the walls stand out.
float edgeFade(Vec2 p, float w, float h) {
  float fx = std::min(p.x, w - p.x) / (w * 0.5f);
  float fy = std::min(p.y, h - p.y) / (h * 0.5f);
  // 0.35 at the border, rising to full strength 1 / 2.2 = 45% of the way to the centre line: about
  // 56 pixels in from the sides of a 248-wide picture.
  return 0.35f + 0.65f * eng::clamp01(std::min(fx, fy) * 2.2f);
}

eng::PicturePtr background(int chapter) {
  constexpr int W = 248, H = 600;
  std::string name = "ChapterBackground" + std::to_string(chapter);
  Field pattern;
  switch (chapter) {
    case 0:  // bokeh: scattered soft discs
      pattern = [](Vec2 p) {
        static const Vec2 spots[] = {{40, 470}, {190, 420}, {120, 330}, {30, 250}, {210, 200},
                                     {90, 120}, {170, 60},  {60, 20},   {230, 520}, {150, 250}};
        static const float radii[] = {34, 22, 40, 18, 30, 26, 38, 16, 20, 12};
        float a = 0;
        // The count must match the length of both tables. Taking the maximum keeps overlapping
        // discs from adding up beyond 0.16.
        for (int i = 0; i < 10; ++i) {
          Vec2 d = p - spots[i];
          if (std::fabs(d.x) >= radii[i] || std::fabs(d.y) >= radii[i]) continue;  // outside: adds nothing
          a = std::max(a, eng::clamp01(1 - d.length() / radii[i]) * 0.16f);
        }
        return a;
      };
      break;
    case 1:  // diagonal bands
      pattern = [](Vec2 p) {
        float s = std::fmod(p.x + p.y * 0.6f, 46.0f);
        // The ramp reaches zero exactly at s = 14, where the test switches the band off, so the
        // band's far edge stays smooth.
        return (s < 14 ? 0.09f : 0.0f) * cover(std::fabs(s - 7) - 6.5f) + 0.01f;
      };
      break;
    case 2:  // rings rising from the floor
      pattern = [](Vec2 p) {
        // The centre lies 40 below the picture, so only arcs show: the ring at radius 26 stays out
        // of sight, and the next, at 78, peaks at y = 38.
        float r = (p - Vec2{124, -40}).length();
        float s = std::fmod(r, 52.0f);
        return cover(std::fabs(s - 26) - 3) * 0.10f;
      };
      break;
    case 3:  // a field of small stars
      pattern = [](Vec2 p) {
        float cx = std::floor(p.x / 31), cy = std::floor(p.y / 31);
        float jx = std::fmod(std::fabs(std::sin(cx * 12.9f + cy * 78.2f) * 437.5f), 1.0f);
        float jy = std::fmod(std::fabs(std::sin(cx * 39.3f + cy * 11.1f) * 921.7f), 1.0f);
        // The jitter depends on the cell alone, so every pixel of a cell finds the same star. It
        // stays at least 6.2 pixels from the cell's sides and is at most 2.8 in radius, so
        // neighbouring cells need no test.
        Vec2 c{(cx + 0.2f + 0.6f * jx) * 31, (cy + 0.2f + 0.6f * jy) * 31};
        float d = (p - c).length();
        return cover(d - (1.0f + 1.8f * jx)) * (0.18f + 0.2f * jy);
      };
      break;
    default:  // soft waves
      pattern = [](Vec2 p) {
        float wv = std::sin(p.x * 0.045f + std::floor(p.y / 60) * 1.7f) * 12;
        // The wave can push y below zero near the bottom, where fmod would turn negative. Adding
        // 600, ten whole periods, prevents that without shifting the pattern.
        float s = std::fmod(p.y + wv + 600, 60.0f);
        return cover(std::fabs(s - 30) - 5) * 0.08f;
      };
      break;
  }
  // The pattern is captured by value because the rows are painted after this function has
  // returned.
  return paint(name.c_str(), W, H, [pattern](Vec2 p) { return pattern(p) * edgeFade(p, W, H); });
}

ScreenArt build() {
  ScreenArt a;
  a.iconHome = houseIcon();
  a.iconHint = bulbIcon();
  a.iconSkip = skipIcon();
  a.iconRetry = retryIcon();
  a.finger = fingerPicture();
  a.ripple = ripplePicture();
  a.wipe = discPicture();
  a.panel = roundedPanel();
  a.pill = pillPicture();
  a.vignette = vignettePicture();
  a.logo = logoPicture();
  // The position in the list is the chapter number; chapter 4 takes the default pattern.
  for (int c = 0; c < 5; ++c) a.chapterBackgrounds.push_back(background(c));
  return a;
}

}  // namespace

ScreenArt buildScreenArt() { return build(); }

eng::PicturePtr buildLogo() { return logoPicture(); }

}  // namespace scene
