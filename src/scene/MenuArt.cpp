#include "scene/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace scene::art {

namespace {

using eng::Color;
using eng::Vec2;

constexpr float kPi = 3.14159265f;

float cover(float d) { return eng::clamp01(0.5f - d); }

uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(eng::clamp01(v) * 255.0f)); }

// Fills a picture from a colour function of the pixel centre, y up, in pixels.
eng::PicturePtr paint(const char* name, int w, int h, const std::function<Color(Vec2)>& fn) {
  auto pic = std::make_shared<eng::Picture>(name, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = fn({x + 0.5f, h - (y + 0.5f)});
      pic->setTexel(x, y, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
  return pic;
}

// A white shape from a signed distance (pixels, negative inside).
eng::PicturePtr shape(const char* name, int w, int h, const std::function<float(Vec2)>& dist) {
  return paint(name, w, h, [&](Vec2 p) { return Color{1, 1, 1, cover(dist(p))}; });
}

float circleD(Vec2 p, Vec2 c, float r) { return eng::distance(p, c) - r; }

float boxD(Vec2 p, Vec2 c, Vec2 he, float radius) {
  Vec2 q{std::fabs(p.x - c.x) - (he.x - radius), std::fabs(p.y - c.y) - (he.y - radius)};
  Vec2 out{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return out.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A stroke of round ends between a and b, half width r.
float segmentD(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  float t = std::clamp(eng::dot(pa, ba) / eng::dot(ba, ba), 0.0f, 1.0f);
  return (pa - ba * t).length() - r;
}

float polygonD(Vec2 p, const std::vector<Vec2>& v) {
  float d = eng::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    float t = std::clamp(eng::dot(w, e) / eng::dot(e, e), 0.0f, 1.0f);
    Vec2 b = w - e * t;
    d = std::min(d, eng::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// An arc of a ring around c (radius r, half width hw) from angle a0 to a1 degrees, ccw.
float arcD(Vec2 p, Vec2 c, float r, float hw, float a0, float a1) {
  Vec2 d = p - c;
  float ang = std::atan2(d.y, d.x) * 180.0f / kPi;
  auto inside = [&](float a) {
    float t = std::fmod(a - a0 + 720.0f, 360.0f);
    return t <= std::fmod(a1 - a0 + 720.0f, 360.0f);
  };
  if (inside(ang)) return std::fabs(d.length() - r) - hw;
  Vec2 e0 = c + eng::rotateDeg({r, 0}, a0), e1 = c + eng::rotateDeg({r, 0}, a1);
  return std::min(eng::distance(p, e0), eng::distance(p, e1)) - hw;
}

std::vector<Vec2> starPoints(Vec2 c, float r, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < 10; ++i) v.push_back(c + eng::rotateDeg({i % 2 ? r * inner : r, 0}, 90.0f + i * 36.0f));
  return v;
}

float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

float gearD(Vec2 p, float s) {
  Vec2 c{s * 0.5f, s * 0.5f};
  float d = circleD(p, c, s * 0.3f);
  for (int i = 0; i < 8; ++i) {
    Vec2 q = eng::rotateDeg(p - c, -i * 45.0f) + c;
    d = unite(d, boxD(q, c + Vec2{0, s * 0.34f}, {s * 0.075f, s * 0.09f}, s * 0.02f));
  }
  return cut(d, circleD(p, c, s * 0.13f));
}

float houseD(Vec2 p, float s) {
  std::vector<Vec2> roof{{s * 0.08f, s * 0.52f}, {s * 0.5f, s * 0.9f}, {s * 0.92f, s * 0.52f}};
  float d = unite(polygonD(p, roof), boxD(p, {s * 0.5f, s * 0.34f}, {s * 0.3f, s * 0.24f}, s * 0.03f));
  return cut(d, boxD(p, {s * 0.5f, s * 0.24f}, {s * 0.08f, s * 0.14f}, s * 0.03f));
}

float speakerD(Vec2 p, float s) {
  std::vector<Vec2> cone{{s * 0.12f, s * 0.38f}, {s * 0.28f, s * 0.38f}, {s * 0.5f, s * 0.2f},
                         {s * 0.5f, s * 0.8f},   {s * 0.28f, s * 0.62f}, {s * 0.12f, s * 0.62f}};
  Vec2 c{s * 0.5f, s * 0.5f};
  float d = polygonD(p, cone);
  d = unite(d, arcD(p, c, s * 0.16f, s * 0.04f, -45, 45));
  return unite(d, arcD(p, c, s * 0.3f, s * 0.04f, -45, 45));
}

float vibrateD(Vec2 p, float s) {
  Vec2 c{s * 0.5f, s * 0.5f};
  float phone = std::fabs(boxD(p, c, {s * 0.17f, s * 0.3f}, s * 0.06f)) - s * 0.035f;
  float d = unite(phone, boxD(p, c + Vec2{0, -s * 0.2f}, {s * 0.04f, s * 0.015f}, s * 0.015f));
  for (float side : {-1.0f, 1.0f}) {
    float x0 = s * 0.5f + side * s * 0.28f, x1 = s * 0.5f + side * s * 0.38f;
    d = unite(d, segmentD(p, {x0, s * 0.68f}, {x1, s * 0.58f}, s * 0.03f));
    d = unite(d, segmentD(p, {x1, s * 0.58f}, {x0, s * 0.48f}, s * 0.03f));
    d = unite(d, segmentD(p, {x0, s * 0.48f}, {x1, s * 0.38f}, s * 0.03f));
  }
  return d;
}

// A ring open at the top right, its arrowhead at the open end pointing on round the circle.
float retryD(Vec2 p, float s) {
  const Vec2 c{s * 0.5f, s * 0.5f};
  const float r = s * 0.28f, a = 40.0f;
  float d = arcD(p, c, r, s * 0.06f, 100, 360 + a);
  const Vec2 n = eng::rotateDeg({1, 0}, a), t = eng::rotateDeg({0, 1}, a);
  const Vec2 at = c + n * r;
  std::vector<Vec2> head{at + n * (s * 0.15f), at + t * (s * 0.2f), at - n * (s * 0.15f)};
  return unite(d, polygonD(p, head));
}

float lockD(Vec2 p, float s) {
  float body = boxD(p, {s * 0.5f, s * 0.34f}, {s * 0.28f, s * 0.22f}, s * 0.06f);
  float shackle = arcD(p, {s * 0.5f, s * 0.56f}, s * 0.17f, s * 0.055f, 0, 180);
  shackle = unite(shackle, segmentD(p, {s * 0.33f, s * 0.56f}, {s * 0.33f, s * 0.45f}, s * 0.055f));
  shackle = unite(shackle, segmentD(p, {s * 0.67f, s * 0.56f}, {s * 0.67f, s * 0.45f}, s * 0.055f));
  float d = unite(body, shackle);
  return cut(d, segmentD(p, {s * 0.5f, s * 0.38f}, {s * 0.5f, s * 0.28f}, s * 0.04f));
}

float gridD(Vec2 p, float s) {
  float d = 1e9f;
  for (float x : {0.3f, 0.7f})
    for (float y : {0.3f, 0.7f}) d = unite(d, boxD(p, {s * x, s * y}, {s * 0.16f, s * 0.16f}, s * 0.05f));
  return d;
}

float iconD(Icon kind, Vec2 p, float s) {
  switch (kind) {
    case Icon::Play: {
      std::vector<Vec2> v{{s * 0.28f, s * 0.16f}, {s * 0.86f, s * 0.5f}, {s * 0.28f, s * 0.84f}};
      return polygonD(p, v) - s * 0.03f;
    }
    case Icon::Home: return houseD(p, s);
    case Icon::Grid: return gridD(p, s);
    case Icon::Gear: return gearD(p, s);
    case Icon::Ball: {
      Vec2 c{s * 0.5f, s * 0.5f};
      float ball = circleD(p, c, s * 0.36f);
      float shine = arcD(p, c, s * 0.24f, s * 0.045f, 100, 160);
      return cut(ball, shine);
    }
    case Icon::Speaker: return speakerD(p, s);
    case Icon::Vibrate: return vibrateD(p, s);
    case Icon::Back: {
      float d = segmentD(p, {s * 0.62f, s * 0.16f}, {s * 0.3f, s * 0.5f}, s * 0.075f);
      return unite(d, segmentD(p, {s * 0.3f, s * 0.5f}, {s * 0.62f, s * 0.84f}, s * 0.075f));
    }
    case Icon::Retry: return retryD(p, s);
    case Icon::Close: {
      float d = segmentD(p, {s * 0.22f, s * 0.22f}, {s * 0.78f, s * 0.78f}, s * 0.075f);
      return unite(d, segmentD(p, {s * 0.22f, s * 0.78f}, {s * 0.78f, s * 0.22f}, s * 0.075f));
    }
    case Icon::Lock: return lockD(p, s);
  }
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
  }
  return "icon";
}

Color over(Color top, Color below) {
  float a = top.a + below.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

}  // namespace

eng::PicturePtr icon(Icon kind, int size) {
  const float s = static_cast<float>(size);
  return shape(iconName(kind), size, size, [kind, s](Vec2 p) { return iconD(kind, p, s); });
}

eng::PicturePtr starOutline(int size, float thickness) {
  const float s = static_cast<float>(size);
  auto v = starPoints({s * 0.5f, s * 0.5f}, s * 0.5f - s * thickness - 1, 0.45f);
  return shape("starOutline", size, size, [v, s, thickness](Vec2 p) {
    return std::fabs(polygonD(p, v)) - s * thickness * 0.5f;
  });
}

eng::PicturePtr verticalGradient(Color top, Color bottom, int height) {
  return paint("gradient", 4, height, [=](Vec2 p) { return eng::lerp(bottom, top, p.y / height); });
}

eng::PicturePtr coin(int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  const auto star = starPoints(c, s * 0.22f, 0.45f);
  return paint("coin", size, size, [=](Vec2 p) {
    const Color rim = Color::bytes(214, 140, 20), face = Color::bytes(255, 204, 52), mark = Color::bytes(232, 160, 24);
    Color out{0, 0, 0, 0};
    out = over({rim.r, rim.g, rim.b, cover(circleD(p, c, s * 0.48f))}, out);
    Color lit = eng::lerp(face, Color::bytes(255, 236, 140), eng::clamp01((p.y - c.y) / (s * 0.4f)));
    out = over({lit.r, lit.g, lit.b, cover(circleD(p, c, s * 0.39f))}, out);
    return over({mark.r, mark.g, mark.b, cover(polygonD(p, star))}, out);
  });
}

eng::PicturePtr bulb(Color color, int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  return paint("bulb", size, size, [=](Vec2 p) {
    float r = eng::distance(p, c) / (s * 0.5f);
    float halo = eng::clamp01(1 - r);
    Color out{color.r, color.g, color.b, halo * halo * 0.8f};
    Color core = eng::lerp(color, Color::white(), eng::clamp01(1 - r / 0.22f) * 0.8f);
    return over({core.r, core.g, core.b, cover(circleD(p, c, s * 0.2f))}, out);
  });
}

eng::PicturePtr litKnob(int size) {
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  return paint("litKnob", size, size, [=](Vec2 p) {
    Color face = eng::lerp(Color::bytes(255, 176, 40), Color::bytes(255, 230, 110), eng::clamp01((p.y - s * 0.15f) / (s * 0.7f)));
    Color out{face.r, face.g, face.b, cover(circleD(p, c, s * 0.46f))};
    Color shine{1, 1, 1, 0.45f * cover(circleD(p, c + Vec2{-s * 0.1f, s * 0.14f}, s * 0.16f))};
    return over(shine, out);
  });
}

eng::PicturePtr spotBeam(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return paint("spotBeam", width, height, [=](Vec2 p) {
    float t = p.y / h;
    float half = w * (0.04f + 0.46f * t);
    float across = std::fabs(p.x - w * 0.5f) / half;
    float a = eng::clamp01(1 - across);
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
    Color out{rim.r, rim.g, rim.b, cover(polygonD(p, outer))};
    Color face = eng::lerp(Color::bytes(255, 190, 40), Color::bytes(255, 240, 150), eng::clamp01((p.y - s * 0.2f) / (s * 0.6f)));
    out = over({face.r, face.g, face.b, cover(polygonD(p, inner))}, out);
    Color shine{1, 1, 1, 0.35f * cover(circleD(p, c + Vec2{-s * 0.08f, s * 0.12f}, s * 0.1f))};
    return over(shine, out);
  });
}

eng::PicturePtr glossyRect(int width, int height, int radius) {
  const float w = static_cast<float>(width), h = static_cast<float>(height), r = static_cast<float>(radius);
  auto pic = paint("glossyRect", width, height, [=](Vec2 p) {
    float d = boxD(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 0.5f, h * 0.5f - 0.5f}, r);
    float shade = 0.86f + 0.14f * eng::clamp01((p.y - h * 0.3f) / (h * 0.5f));
    float rim = eng::clamp01(-d / 4.0f);  // a slightly darker edge
    float g = shade * (0.9f + 0.1f * rim);
    return Color{g, g, g, cover(d)};
  });
  int b = std::min(radius + 1, std::min(width, height) / 2);
  pic->border = {b, b, b, b};
  return pic;
}

}  // namespace scene::art
