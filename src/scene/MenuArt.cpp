/*
 * Draws icons, ball faces, ornaments and the app icon from formulas instead of image files. The
 * public functions work out sizes and corner points once, then hand a per-pixel function to paint,
 * directly or through shape, which turns a signed distance into white with varying alpha. Pixels
 * are filled later, row by row, so those functions must hold their data by value. Geometry is
 * given as fractions of the picture's size with y pointing up, which lets one description serve
 * any resolution. Multi-coloured pictures stack their layers from back to front with over, so the
 * order of those calls decides what hides what.
 */
#include "scene/MenuArt.h"

#include "core/VaskUtil.h"
#include "scene/ShapeDistance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace scene::art {

namespace {

using eng::Color;
using eng::Vec2;

constexpr float kPi = 3.14159265f;

using sdf::cover;
using sdf::cut;
using sdf::unite;

uint8_t byte(float v) { return eng::unitToByte(v); }

// A picture from a colour function of the pixel centre, y up, in pixels; filled when first
// wanted, so the function owns what it reads.
eng::PicturePtr paint(const char* name, int w, int h, std::function<Color(Vec2)> fn) {
  // The fill function is moved into the picture and runs after this call has returned. A reference
  // to a caller's local would dangle by then.
  auto pic = std::make_shared<eng::Picture>(name, w, h);
  pic->paintRowsLater([fn = std::move(fn)](eng::Picture& out, int y) {
    const int ow = out.width(), oh = out.height();
    for (int x = 0; x < ow; ++x) {
      // Row 0 is the top of the picture while the shapes count y upwards, so the row is flipped.
      // In a picture 4 high, row 0 samples y = 3.5 and row 3 samples y = 0.5.
      Color c = fn({x + 0.5f, oh - (y + 0.5f)});
      out.setTexel(x, y, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
  });
  return pic;
}

// A white shape from a signed distance (pixels, negative inside).
eng::PicturePtr shape(const char* name, int w, int h, std::function<float(Vec2)> dist) {
  // Only alpha varies, so edge pixels stay pure white and take a tint without a dark fringe.
  return paint(name, w, h, [dist = std::move(dist)](Vec2 p) { return Color{1, 1, 1, cover(dist(p))}; });
}

// An arc of a ring around c (radius r, half width hw) from angle a0 to a1 degrees, ccw.
float arcD(Vec2 p, Vec2 c, float r, float hw, float a0, float a1) {
  // Inside the sweep the distance is to the ring's centre line; outside it, to the nearer end
  // point, which gives the stroke round caps. The sweep must stay below 360 degrees, because a
  // full turn wraps to zero.
  Vec2 d = p - c;
  float ang = std::atan2(d.y, d.x) * 180.0f / kPi;
  auto inside = [&](float a) {
    // Both angles are measured from a0 and wrapped to 0..360, so a sweep may cross the seam of
    // atan2. With a0 = 100 and a1 = 400 the sweep is 300: an angle of 30 wraps to 290 and is
    // inside, 60 wraps to 320 and is outside. The 720 keeps the argument of fmod positive for the
    // angles used here.
    float t = std::fmod(a - a0 + 720.0f, 360.0f);
    return t <= std::fmod(a1 - a0 + 720.0f, 360.0f);
  };
  if (inside(ang)) return std::fabs(d.length() - r) - hw;
  Vec2 e0 = c + eng::rotateDeg({r, 0}, a0), e1 = c + eng::rotateDeg({r, 0}, a1);
  return std::min(eng::distance(p, e0), eng::distance(p, e1)) - hw;
}

// Ten corners 36 degrees apart, starting with a tip straight up; odd ones are pulled in to r *
// inner to form the notches.
std::vector<Vec2> starPoints(Vec2 c, float r, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < 10; ++i) v.push_back(c + eng::rotateDeg({i % 2 ? r * inner : r, 0}, 90.0f + i * 36.0f));
  return v;
}


// The teeth reach from 0.25s to 0.43s, so they sink into the 0.3s body and leave no seam. The hole
// is cut last, after the union is complete.
float gearD(Vec2 p, float s) {
  Vec2 c{s * 0.5f, s * 0.5f};
  float d = sdf::circle(p, c, s * 0.3f);
  for (int i = 0; i < 8; ++i) {
    // Turning the sample point back by 45 degrees per tooth lets one upright box stand in for all
    // eight.
    Vec2 q = eng::rotateDeg(p - c, -i * 45.0f) + c;
    d = unite(d, sdf::roundBox(q, c + Vec2{0, s * 0.34f}, {s * 0.075f, s * 0.09f}, s * 0.02f));
  }
  return cut(d, sdf::circle(p, c, s * 0.13f));
}

// The walls run from 0.10s to 0.58s and the roof starts at 0.52s, so the two overlap. The door
// also starts at 0.10s, which opens it through the bottom of the wall.
float houseD(Vec2 p, float s) {
  std::vector<Vec2> roof{{s * 0.08f, s * 0.52f}, {s * 0.5f, s * 0.9f}, {s * 0.92f, s * 0.52f}};
  float d = unite(sdf::polygon(p, roof), sdf::roundBox(p, {s * 0.5f, s * 0.34f}, {s * 0.3f, s * 0.24f}, s * 0.03f));
  return cut(d, sdf::roundBox(p, {s * 0.5f, s * 0.24f}, {s * 0.08f, s * 0.14f}, s * 0.03f));
}

// Both sound waves share the picture's centre, which lies on the cone's wide edge. Their strokes
// cover radii 0.12s to 0.20s and 0.26s to 0.34s, leaving a gap of 0.06s between them.
float speakerD(Vec2 p, float s) {
  std::vector<Vec2> cone{{s * 0.12f, s * 0.38f}, {s * 0.28f, s * 0.38f}, {s * 0.5f, s * 0.2f},
                         {s * 0.5f, s * 0.8f},   {s * 0.28f, s * 0.62f}, {s * 0.12f, s * 0.62f}};
  Vec2 c{s * 0.5f, s * 0.5f};
  float d = sdf::polygon(p, cone);
  d = unite(d, arcD(p, c, s * 0.16f, s * 0.04f, -45, 45));
  return unite(d, arcD(p, c, s * 0.3f, s * 0.04f, -45, 45));
}

float vibrateD(Vec2 p, float s) {
  Vec2 c{s * 0.5f, s * 0.5f};
  // The absolute value turns the filled box into its outline, and the subtraction gives a stroke
  // of 0.035s on either side of the edge.
  float phone = std::fabs(sdf::roundBox(p, c, {s * 0.17f, s * 0.3f}, s * 0.06f)) - s * 0.035f;
  float d = unite(phone, sdf::roundBox(p, c + Vec2{0, -s * 0.2f}, {s * 0.04f, s * 0.015f}, s * 0.015f));
  for (float side : {-1.0f, 1.0f}) {
    // side mirrors the zigzag about the middle. Its inner points lie at 0.28s with a stroke of
    // 0.03s, so it begins at 0.25s, clear of the phone's outer edge at 0.205s.
    float x0 = s * 0.5f + side * s * 0.28f, x1 = s * 0.5f + side * s * 0.38f;
    d = unite(d, sdf::segment(p, {x0, s * 0.68f}, {x1, s * 0.58f}, s * 0.03f));
    d = unite(d, sdf::segment(p, {x1, s * 0.58f}, {x0, s * 0.48f}, s * 0.03f));
    d = unite(d, sdf::segment(p, {x0, s * 0.48f}, {x1, s * 0.38f}, s * 0.03f));
  }
  return d;
}

// A ring open at the top right, its arrowhead at the open end pointing on round the circle.
float retryD(Vec2 p, float s) {
  const Vec2 c{s * 0.5f, s * 0.5f};
  const float r = s * 0.28f, a = 40.0f;
  float d = arcD(p, c, r, s * 0.06f, 100, 360 + a);
  // n points outwards from the ring and t along it, counterclockwise. The head is therefore 0.3s
  // wide across the stroke and its tip lies 0.2s past the arc's end; changing a moves the gap's
  // end and the head together.
  const Vec2 n = eng::rotateDeg({1, 0}, a), t = eng::rotateDeg({0, 1}, a);
  const Vec2 at = c + n * r;
  std::vector<Vec2> head{at + n * (s * 0.15f), at + t * (s * 0.2f), at - n * (s * 0.15f)};
  return unite(d, sdf::polygon(p, head));
}

// The legs stand at 0.5s plus and minus the shackle's radius of 0.17s, so they continue the half
// ring. They end at 0.45s, well inside the body, whose top is at 0.56s.
float lockD(Vec2 p, float s) {
  float body = sdf::roundBox(p, {s * 0.5f, s * 0.34f}, {s * 0.28f, s * 0.22f}, s * 0.06f);
  float shackle = arcD(p, {s * 0.5f, s * 0.56f}, s * 0.17f, s * 0.055f, 0, 180);
  shackle = unite(shackle, sdf::segment(p, {s * 0.33f, s * 0.56f}, {s * 0.33f, s * 0.45f}, s * 0.055f));
  shackle = unite(shackle, sdf::segment(p, {s * 0.67f, s * 0.56f}, {s * 0.67f, s * 0.45f}, s * 0.055f));
  float d = unite(body, shackle);
  return cut(d, sdf::segment(p, {s * 0.5f, s * 0.38f}, {s * 0.5f, s * 0.28f}, s * 0.04f));
}

float gridD(Vec2 p, float s) {
  // A distance larger than any in the picture, so the first square replaces it in the union.
  float d = 1e9f;
  for (float x : {0.3f, 0.7f})
    for (float y : {0.3f, 0.7f}) d = unite(d, sdf::roundBox(p, {s * x, s * y}, {s * 0.16f, s * 0.16f}, s * 0.05f));
  return d;
}

float iconD(Icon kind, Vec2 p, float s) {
  switch (kind) {
    case Icon::Play: {
      std::vector<Vec2> v{{s * 0.28f, s * 0.16f}, {s * 0.86f, s * 0.5f}, {s * 0.28f, s * 0.84f}};
      // Subtracting from the distance grows the triangle by 0.03s and rounds its corners: the left
      // side moves from 0.28s to 0.25s.
      return sdf::polygon(p, v) - s * 0.03f;
    }
    case Icon::Home: return houseD(p, s);
    case Icon::Grid: return gridD(p, s);
    case Icon::Gear: return gearD(p, s);
    case Icon::Ball: {
      Vec2 c{s * 0.5f, s * 0.5f};
      float ball = sdf::circle(p, c, s * 0.36f);
      float shine = arcD(p, c, s * 0.24f, s * 0.045f, 100, 160);
      // The shine is a hole, so whatever lies behind the icon shows through it.
      return cut(ball, shine);
    }
    case Icon::Speaker: return speakerD(p, s);
    case Icon::Vibrate: return vibrateD(p, s);
    case Icon::Back: {
      float d = sdf::segment(p, {s * 0.62f, s * 0.16f}, {s * 0.3f, s * 0.5f}, s * 0.075f);
      return unite(d, sdf::segment(p, {s * 0.3f, s * 0.5f}, {s * 0.62f, s * 0.84f}, s * 0.075f));
    }
    case Icon::Retry: return retryD(p, s);
    case Icon::Close: {
      float d = sdf::segment(p, {s * 0.22f, s * 0.22f}, {s * 0.78f, s * 0.78f}, s * 0.075f);
      return unite(d, sdf::segment(p, {s * 0.22f, s * 0.78f}, {s * 0.78f, s * 0.22f}, s * 0.075f));
    }
    case Icon::Lock: return lockD(p, s);
    case Icon::Globe: {
      const Vec2 c{s * 0.5f, s * 0.5f};
      const Vec2 q = p - c;
      float d = std::fabs(q.length() - s * 0.38f) - s * 0.05f;
      // The meridian: the same circle squeezed to a third of its width.
      const Vec2 m{q.x * 2.6f, q.y};
      // Stretching x by 2.6 also stretches distances, so the result is divided back to keep the
      // sideways edge as soft as elsewhere. On the equator the line lies 0.38s / 2.6, about
      // 0.146s, from the middle with a half width of 0.11s / 2.6, about 0.042s, close to the outer
      // ring's 0.05s.
      d = unite(d, (std::fabs(m.length() - s * 0.38f) - s * 0.11f) / 2.6f);
      return unite(d, sdf::segment(p, {s * 0.14f, s * 0.5f}, {s * 0.86f, s * 0.5f}, s * 0.045f));
    }
    case Icon::Shapes: {
      std::vector<Vec2> tri{{s * 0.27f, s * 0.9f}, {s * 0.06f, s * 0.55f}, {s * 0.48f, s * 0.55f}};
      float d = unite(sdf::polygon(p, tri), sdf::roundBox(p, {s * 0.74f, s * 0.71f}, {s * 0.17f, s * 0.17f}, s * 0.03f));
      Vec2 c{s * 0.5f, s * 0.27f};
      d = unite(d, sdf::roundBox(p, c, {s * 0.2f, s * 0.065f}, s * 0.02f));
      return unite(d, sdf::roundBox(p, c, {s * 0.065f, s * 0.2f}, s * 0.02f));
    }
  }
  // A value without a case counts as far outside the shape and gives an empty picture.
  return 1e9f;
}

const char* iconName(Icon kind) {
  switch (kind) {
    case Icon::Play: return "iconPlay";
    case Icon::Home: return "iconHome";
    case Icon::Grid: return "iconGrid";
    case Icon::Gear: return "iconGear";
    case Icon::Ball: return "iconBall";
    case Icon::Speaker: return "iconSpeaker";
    case Icon::Vibrate: return "iconVibrate";
    case Icon::Back: return "iconBack";
    case Icon::Retry: return "iconRetry";
    case Icon::Close: return "iconClose";
    case Icon::Lock: return "iconLock";
    case Icon::Shapes: return "iconShapes";
    case Icon::Globe: return "iconGlobe";
  }
  return "icon";
}

// Blends colours whose channels are not multiplied by alpha, hence the division by the combined
// alpha. Half-opaque white over opaque black gives alpha 1 and grey 0.5; over a fully transparent
// colour it stays white at alpha 0.5.
Color over(Color top, Color below) {
  float a = top.a + below.a * (1 - top.a);
  // Two transparent layers would otherwise divide zero by zero.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

}  // namespace

eng::PicturePtr icon(Icon kind, int size) {
  const float s = static_cast<float>(size);
  return shape(iconName(kind), size, size, [kind, s](Vec2 p) { return iconD(kind, p, s); });
}

namespace {

const Color kSkinInk = Color::bytes(26, 18, 56);

// Scales the alpha already there rather than replacing it, so coverage, strength and the disc clip
// can be multiplied in one after another.
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// The corners of a four-pointed star of radius r around c, its waist inner times as wide.
std::vector<Vec2> glintPoints(Vec2 c, float r, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < 8; ++i) v.push_back(c + eng::rotateDeg({i % 2 ? r * inner : r, 0}, 90.0f + i * 45.0f));
  return v;
}

// The polygons a face needs, made once per picture rather than once per pixel.
struct FaceShapes {
  // Filled for Star (one polygon) and Sparkle (three), empty for the other faces. skinFaceAt
  // indexes it without a check, so it must come from faceShapes with the same kind.
  std::vector<std::vector<Vec2>> polygons;
};

FaceShapes faceShapes(SkinFace kind, Vec2 c, float r) {
  FaceShapes f;
  // A five-pointed star reaches r above its centre but only about 0.81r below it, so it is lowered
  // slightly to look centred.
  if (kind == SkinFace::Star) f.polygons.push_back(starPoints(c + Vec2{0, -r * 0.03f}, r * 0.62f, 0.45f));
  if (kind == SkinFace::Sparkle) {
    f.polygons.push_back(glintPoints(c + Vec2{-r * 0.22f, r * 0.2f}, r * 0.42f, 0.26f));
    f.polygons.push_back(glintPoints(c + Vec2{r * 0.38f, -r * 0.3f}, r * 0.24f, 0.28f));
    f.polygons.push_back(glintPoints(c + Vec2{r * 0.36f, r * 0.46f}, r * 0.14f, 0.3f));
  }
  return f;
}

// A white mark of distance d with a thin ink edge, so it reads on a white (colourless) ball too.
Color inkedWhite(float d, float r, float alpha) {
  // The ink band straddles the mark's edge, 0.03r to each side. White goes on top, so mainly the
  // outer half stays visible.
  Color edge = withAlpha(kSkinInk, 0.5f * cover(std::fabs(d) - r * 0.03f));
  return over(withAlpha(Color::white(), alpha * cover(d)), edge);
}

// The face's colour at p (y up, pixels) on a disc of radius r around c, before the disc clip.
Color skinFaceAt(SkinFace kind, Vec2 p, Vec2 c, float r, const FaceShapes& shapes) {
  const Vec2 q = p - c;
  Color out{0, 0, 0, 0};
  switch (kind) {
    case SkinFace::Halo:
      // The ink ring covers 0.705r to 0.775r and the white one 0.77r to 0.97r. The small overlap
      // closes the seam, and white is laid over ink.
      out = over(withAlpha(kSkinInk, 0.45f * cover(std::fabs(q.length() - r * 0.74f) - r * 0.035f)), out);
      return over(withAlpha(Color::white(), 0.95f * cover(std::fabs(q.length() - r * 0.87f) - r * 0.1f)), out);
    case SkinFace::Stripes: {
      // Distance across the bands, measured along the slant's normal.
      const float across = eng::dot(q, eng::rotateDeg({0, 1}, 35.0f));
      // The smaller of the two distances picks the nearer band. Each is 0.26r wide, from 0.23r to
      // 0.49r on its side of the middle.
      const float d = std::min(std::fabs(across - r * 0.36f), std::fabs(across + r * 0.36f)) - r * 0.13f;
      return withAlpha(kSkinInk, 0.42f * cover(d));
    }
    case SkinFace::Dots: {
      float d = sdf::circle(p, c, r * 0.17f);
      for (int i = 0; i < 6; ++i) d = unite(d, sdf::circle(p, c + eng::rotateDeg({r * 0.6f, 0}, 30.0f + i * 60.0f), r * 0.15f));
      return inkedWhite(d, r, 0.9f);
    }
    case SkinFace::Smile: {
      float eyes = unite(sdf::roundBox(p, c + Vec2{-r * 0.3f, r * 0.2f}, {r * 0.11f, r * 0.18f}, r * 0.11f),
                         sdf::roundBox(p, c + Vec2{r * 0.3f, r * 0.2f}, {r * 0.11f, r * 0.18f}, r * 0.11f));
      // 215 to 325 degrees is the lower part of a circle, symmetric about 270, which makes the
      // curve a smile.
      float mouth = arcD(p, c + Vec2{0, r * 0.08f}, r * 0.48f, r * 0.075f, 215.0f, 325.0f);
      out = withAlpha(kSkinInk, 0.88f * cover(unite(eyes, mouth)));
      // Both glints sit 0.04r to the right of their eye's centre instead of mirroring each other,
      // so the light seems to come from one side.
      float glints = unite(sdf::circle(p, c + Vec2{-r * 0.26f, r * 0.28f}, r * 0.045f),
                           sdf::circle(p, c + Vec2{r * 0.34f, r * 0.28f}, r * 0.045f));
      return over(withAlpha(Color::white(), 0.95f * cover(glints)), out);
    }
    case SkinFace::Star: {
      const float d = sdf::polygon(p, shapes.polygons[0]);
      out = withAlpha(kSkinInk, 0.55f * cover(std::fabs(d) - r * 0.05f));
      return over(withAlpha(Color::white(), 0.92f * cover(d)), out);
    }
    case SkinFace::Comet: {
      // A crescent of light on the leading side.
      float crescent = cut(sdf::circle(p, c, r * 0.78f), sdf::circle(p, c + Vec2{-r * 0.2f, -r * 0.2f}, r * 0.74f));
      return inkedWhite(crescent, r, 0.92f);
    }
    case SkinFace::Swirl: {
      const float ang = std::atan2(q.y, q.x);
      const float rr = q.length() / r;
      // Three arms that wind as they leave the middle. The edge is where the wave crosses its
      // threshold; dividing by the wave's steepest slope per pixel keeps it a pixel wide.
      const float wave = std::sin(3.0f * ang + 5.0f * rr);
      // Held at one pixel or more, as the slope below divides by it and would be infinite at the
      // centre.
      const float rho = std::max(q.length(), 1.0f);
      // The angle term changes by 3 / rho per pixel and the radius term by 5 / r, at right angles
      // to each other, so they combine as a root of squares. With r = 50 and rho = 25 that is
      // about 0.156, and the ink goes from none to full while the wave rises by that much around
      // 0.15.
      const float slope = std::sqrt(9.0f / (rho * rho) + 25.0f / (r * r));
      // The last factor fades the ink in over the inner sixth of the radius, where the arms would
      // crowd together.
      return withAlpha(kSkinInk, 0.4f * eng::clamp01(0.5f + (wave - 0.15f) / slope) * eng::clamp01(rr * 6.0f));
    }
    case SkinFace::Sparkle: {
      float d = sdf::polygon(p, shapes.polygons[0]);
      for (size_t i = 1; i < shapes.polygons.size(); ++i) d = unite(d, sdf::polygon(p, shapes.polygons[i]));
      return inkedWhite(d, r, 0.95f);
    }
  }
  return out;
}

const char* skinFaceName(SkinFace kind) {
  switch (kind) {
    case SkinFace::Halo: return "skinHalo";
    case SkinFace::Stripes: return "skinStripes";
    case SkinFace::Dots: return "skinDots";
    case SkinFace::Smile: return "skinSmile";
    case SkinFace::Star: return "skinStar";
    case SkinFace::Comet: return "skinComet";
    case SkinFace::Swirl: return "skinSwirl";
    case SkinFace::Sparkle: return "skinSparkle";
  }
  return "skin";
}

}  // namespace

eng::PicturePtr skinFace(SkinFace kind, int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  const float r = s * 0.5f - 0.5f;  // the ball's disc edge, as the circle picture draws it
  // Built here and copied into the painter, so the corners are not recomputed for each pixel.
  const FaceShapes shapes = faceShapes(kind, c, r);
  return paint(skinFaceName(kind), size, size, [kind, c, r, shapes](Vec2 p) {
    // Nothing past the disc: a skin never changes the ball's outline.
    const float disc = cover(sdf::circle(p, c, r - 0.5f));
    // Skips the face's formulas for the corners outside the disc.
    if (disc <= 0) return Color{0, 0, 0, 0};
    return withAlpha(skinFaceAt(kind, p, c, r, shapes), disc);
  });
}

eng::PicturePtr glint(int size) {
  const float s = static_cast<float>(size);
  const auto v = glintPoints({s * 0.5f, s * 0.5f}, s * 0.48f, 0.3f);
  return shape("glint", size, size, [v](Vec2 p) { return sdf::polygon(p, v); });
}

eng::PicturePtr starOutline(int size, float thickness) {
  const float s = static_cast<float>(size);
  // thickness is a fraction of the size. The corners are pulled in by the full thickness plus a
  // pixel although the stroke reaches out by only half of it, which leaves room for the soft edge:
  // at size 100 and thickness 0.05 the tips lie at 44 and the stroke ends at 46.5.
  auto v = starPoints({s * 0.5f, s * 0.5f}, s * 0.5f - s * thickness - 1, 0.45f);
  return shape("starOutline", size, size, [v, s, thickness](Vec2 p) {
    return std::fabs(sdf::polygon(p, v)) - s * thickness * 0.5f;
  });
}

eng::PicturePtr verticalGradient(Color top, Color bottom, int height) {
  // The colour depends on height alone, so four columns are enough. Pixel centres are sampled, so
  // the end rows come close to the given colours without quite reaching them: at height 2 the top
  // row is three quarters of the way to top.
  return paint("gradient", 4, height, [=](Vec2 p) { return eng::lerp(bottom, top, p.y / height); });
}

eng::PicturePtr coin(int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  const auto star = starPoints(c, s * 0.22f, 0.45f);
  return paint("coin", size, size, [=](Vec2 p) {
    const Color rim = Color::bytes(214, 140, 20), face = Color::bytes(255, 204, 52), mark = Color::bytes(232, 160, 24);
    Color out{0, 0, 0, 0};
    out = over({rim.r, rim.g, rim.b, cover(sdf::circle(p, c, s * 0.48f))}, out);
    // Brightens from the centre upwards and is clamped below it, so the lower half keeps the plain
    // face colour.
    Color lit = eng::lerp(face, Color::bytes(255, 236, 140), eng::clamp01((p.y - c.y) / (s * 0.4f)));
    out = over({lit.r, lit.g, lit.b, cover(sdf::circle(p, c, s * 0.39f))}, out);
    return over({mark.r, mark.g, mark.b, cover(sdf::polygon(p, star))}, out);
  });
}

eng::PicturePtr bulb(Color color, int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  return paint("bulb", size, size, [=](Vec2 p) {
    // Distance as a fraction of half the picture. The halo reaches zero at 1, so no square edge
    // shows; at 0.5 its alpha is 0.25 * 0.8 = 0.2. The solid core ends at 0.4 and whitens only
    // within 0.22.
    float r = eng::distance(p, c) / (s * 0.5f);
    float halo = eng::clamp01(1 - r);
    Color out{color.r, color.g, color.b, halo * halo * 0.8f};
    Color core = eng::lerp(color, Color::white(), eng::clamp01(1 - r / 0.22f) * 0.8f);
    return over({core.r, core.g, core.b, cover(sdf::circle(p, c, s * 0.2f))}, out);
  });
}

eng::PicturePtr litKnob(int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  return paint("litKnob", size, size, [=](Vec2 p) {
    Color face = eng::lerp(Color::bytes(255, 176, 40), Color::bytes(255, 230, 110), eng::clamp01((p.y - s * 0.15f) / (s * 0.7f)));
    Color out{face.r, face.g, face.b, cover(sdf::circle(p, c, s * 0.46f))};
    Color shine{1, 1, 1, 0.45f * cover(sdf::circle(p, c + Vec2{-s * 0.1f, s * 0.14f}, s * 0.16f))};
    return over(shine, out);
  });
}

eng::PicturePtr spotBeam(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return paint("spotBeam", width, height, [=](Vec2 p) {
    float t = p.y / h;
    // The beam is narrow at the bottom and spans the full width at the top. The constant 0.04
    // keeps the half width above zero for the division that follows.
    float half = w * (0.04f + 0.46f * t);
    float across = std::fabs(p.x - w * 0.5f) / half;
    float a = eng::clamp01(1 - across);
    // A smooth falloff across the beam, times a fade to nothing at the top, times a dimming to
    // 0.35 at the narrow end that lifts over the first sixth of the height. On the axis halfway up
    // the alpha is 0.5.
    a = a * a * (3 - 2 * a) * (1 - t) * (0.35f + 0.65f * eng::clamp01(t * 6));
    return Color{1, 1, 1, a};
  });
}

eng::PicturePtr goldStar(int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  const auto outer = starPoints(c, s * 0.48f, 0.5f);
  const auto inner = starPoints(c + Vec2{0, s * 0.01f}, s * 0.36f, 0.5f);
  return paint("goldStar", size, size, [=](Vec2 p) {
    const Color rim = Color::bytes(226, 128, 18);
    Color out{rim.r, rim.g, rim.b, cover(sdf::polygon(p, outer))};
    Color face = eng::lerp(Color::bytes(255, 190, 40), Color::bytes(255, 240, 150), eng::clamp01((p.y - s * 0.2f) / (s * 0.6f)));
    out = over({face.r, face.g, face.b, cover(sdf::polygon(p, inner))}, out);
    Color shine{1, 1, 1, 0.35f * cover(sdf::circle(p, c + Vec2{-s * 0.08f, s * 0.12f}, s * 0.1f))};
    return over(shine, out);
  });
}

eng::PicturePtr glossyRect(int width, int height, int radius) {
  const float w = static_cast<float>(width), h = static_cast<float>(height), r = static_cast<float>(radius);
  auto pic = paint("glossyRect", width, height, [=](Vec2 p) {
    float d = sdf::roundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 0.5f, h * 0.5f - 0.5f}, r);
    float shade = 0.86f + 0.14f * eng::clamp01((p.y - h * 0.3f) / (h * 0.5f));
    // Goes from 0 at the edge to 1 four pixels inside. This width is in pixels, so it does not
    // grow with the picture.
    float rim = eng::clamp01(-d / 4.0f);  // a slightly darker edge
    float g = shade * (0.9f + 0.1f * rim);
    return Color{g, g, g, cover(d)};
  });
  // The border holds the corner radius plus one pixel, capped so that opposite borders cannot
  // overlap: a 64 by 40 picture with radius 24 gets 20, not 25.
  int b = std::min(radius + 1, std::min(width, height) / 2);
  pic->border = {b, b, b, b};
  return pic;
}

eng::PicturePtr appIcon(int size, bool maskable) {
  const float s = static_cast<float>(size);
  // A launcher's mask may cut everything outside the middle 80 % circle: the plate fills the
  // square and the art shrinks into that circle.
  const float fit = maskable ? 0.8f : 1.0f;
  const Color plateTop = VaskUtil::GetChpaterColor(1), plateBottom = VaskUtil::GetChpaterColor(0);
  const Color lamp = VaskUtil::ReturnColor(ColorType::yellow), ball = VaskUtil::ReturnColor(ColorType::red);
  const Color metal = Color::bytes(206, 210, 220), groove = Color::bytes(112, 118, 132);
  const Vec2 globe{s * 0.40f, s * 0.62f}, ballAt{s * 0.70f, s * 0.20f};
  const float globeR = s * 0.17f;
  // The guide line: from the ball to the right wall, then back up towards the bulb.
  const Vec2 bounce{s * 0.86f, s * 0.42f}, towards{s * 0.56f, s * 0.60f};
  std::vector<Vec2> dots;  // evenly spaced along both stretches, as the game lays them
  const float gap = s * 0.08f, first = eng::distance(ballAt, bounce), total = first + eng::distance(bounce, towards);
  // t is the distance travelled from the ball's centre, starting beyond its 0.085s radius. The
  // first stretch is about 0.272s long, so the dots at 0.13s and 0.21s lie on it and the one at
  // 0.29s is already 0.018s past the bounce; the spacing carries on round the corner.
  for (float t = s * 0.13f; t <= total; t += gap)
    dots.push_back(t < first ? eng::lerp(ballAt, bounce, t / first) : eng::lerp(bounce, towards, (t - first) / (total - first)));
  const std::vector<Vec2> neck{{globe.x - s * 0.10f, globe.y - s * 0.08f}, {globe.x + s * 0.10f, globe.y - s * 0.08f},
                               {globe.x + s * 0.065f, globe.y - s * 0.21f}, {globe.x - s * 0.065f, globe.y - s * 0.21f}};
  return paint(maskable ? "appIconMaskable" : "appIcon", size, size, [=](Vec2 at) {
    const Color bleed = eng::lerp(plateBottom, plateTop, eng::clamp01(at.y / s));
    // Dividing by fit samples the art further out, which shrinks it about the centre. With fit 0.8
    // and size 100, a pixel 40 from the middle reads the art at 50.
    const Vec2 p = Vec2{s * 0.5f, s * 0.5f} + (at - Vec2{s * 0.5f, s * 0.5f}) * (1 / fit);
    // The plate: a board theme's gradient in a rounded square, a lighter rim at its edge.
    float plateD = sdf::roundBox(p, {s * 0.5f, s * 0.5f}, {s * 0.47f, s * 0.47f}, s * 0.2f);
    Color out = eng::lerp(plateBottom, plateTop, eng::clamp01(p.y / s));
    out.a = cover(plateD);
    // bleed uses the unshrunk position, so the gradient spans the whole square and the rounded
    // plate with its rim is dropped.
    if (maskable) out = bleed;
    else out = over({1, 1, 1, 0.18f * cover(std::fabs(plateD + s * 0.012f) - s * 0.008f)}, out);
    float halo = eng::clamp01(1 - eng::distance(p, globe) / (s * 0.40f));
    out = over({lamp.r, lamp.g, lamp.b, halo * halo * 0.75f}, out);
    // The bulb: screw base, then the lit glass with its neck, brightest at the filament.
    float baseD = sdf::roundBox(p, {globe.x, globe.y - s * 0.26f}, {s * 0.075f, s * 0.06f}, s * 0.015f);
    Color baseC = eng::lerp(metal, groove, eng::clamp01((p.x - globe.x + s * 0.075f) / (s * 0.15f)) * 0.5f);
    out = over({baseC.r, baseC.g, baseC.b, cover(baseD)}, out);
    for (float dy : {0.235f, 0.27f})
      out = over({groove.r, groove.g, groove.b, cover(sdf::segment(p, {globe.x - s * 0.07f, globe.y - s * dy}, {globe.x + s * 0.07f, globe.y - s * dy}, s * 0.006f))}, out);
    // The neck's upper corners lie inside the globe, so the union has no gap. Its lower end
    // overlaps the base by 0.01s and is painted over it.
    float glassD = std::min(sdf::circle(p, globe, globeR), sdf::polygon(p, neck));
    Color lit = eng::lerp(Color::white(), lamp, eng::clamp01(eng::distance(p, globe) / globeR) * 0.85f);
    out = over({lit.r, lit.g, lit.b, cover(glassD)}, out);
    // Taking the largest distance intersects the shapes: a thin ring at 0.7 of the globe's radius
    // is kept only left of and above the centre, leaving a quarter arc with straight ends.
    float shine = std::max(std::fabs(sdf::circle(p, globe, globeR * 0.7f)) - s * 0.012f, std::max(p.x - globe.x + s * 0.01f, globe.y - p.y));
    out = over({1, 1, 1, 0.7f * cover(shine)}, out);
    // The ball with its highlight, and the dotted guide it is about to follow.
    for (Vec2 d : dots) out = over({1, 1, 1, 0.95f * cover(sdf::circle(p, d, s * 0.022f))}, out);
    out = over({ball.r, ball.g, ball.b, cover(sdf::circle(p, ballAt, s * 0.085f))}, out);
    out = over({1, 1, 1, 0.5f * cover(sdf::circle(p, ballAt + Vec2{-s * 0.025f, s * 0.03f}, s * 0.028f))}, out);
    return out;
  });
}

}  // namespace scene::art
