// SoftwareRenderer: scanline rasteriser for draw-list quads.
// A pixel centre P lies in the quad when P = O + s*U + t*V with s, t in [0, 1]; s and t are
// linear in x along a row, so each row's span is solved exactly and then walked.
#include "platform/render/SoftwareRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace eng {

void RgbaImage::resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

Color RgbaImage::colorAt(int x, int y) const {
  const uint8_t* p = at(x, y);
  return Color::bytes(p[0], p[1], p[2], p[3]);
}

namespace {

struct Sample {
  float r, g, b, a;
};

Sample fetch(const Picture& pic, int x, int y) {
  const uint8_t* t = pic.texel(x, y);
  constexpr float k = 1.0f / 255.0f;
  return {t[0] * k, t[1] * k, t[2] * k, t[3] * k};
}

Sample sampleNearest(const Picture& pic, float u, float v) {
  int x = std::clamp(static_cast<int>(u * pic.width()), 0, pic.width() - 1);
  int y = std::clamp(static_cast<int>(v * pic.height()), 0, pic.height() - 1);
  return fetch(pic, x, y);
}

Sample sampleBilinear(const Picture& pic, float u, float v) {
  float x = u * pic.width() - 0.5f, y = v * pic.height() - 0.5f;
  float fx0 = std::floor(x), fy0 = std::floor(y);
  float fx = x - fx0, fy = y - fy0;
  int maxX = pic.width() - 1, maxY = pic.height() - 1;
  int x0 = std::clamp(static_cast<int>(fx0), 0, maxX), x1 = std::clamp(static_cast<int>(fx0) + 1, 0, maxX);
  int y0 = std::clamp(static_cast<int>(fy0), 0, maxY), y1 = std::clamp(static_cast<int>(fy0) + 1, 0, maxY);
  Sample a = fetch(pic, x0, y0), b = fetch(pic, x1, y0), c = fetch(pic, x0, y1), d = fetch(pic, x1, y1);
  auto mix = [&](float p, float q, float r, float s) {
    float top = p + (q - p) * fx, bottom = r + (s - r) * fx;
    return top + (bottom - top) * fy;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

// The x range [lo, hi] where value0 + slope * x stays in [0, 1]; false when empty.
bool spanOf(float value0, float slope, float& lo, float& hi) {
  if (std::fabs(slope) < 1e-12f) return value0 >= 0 && value0 <= 1;
  float a = (0 - value0) / slope, b = (1 - value0) / slope;
  lo = std::max(lo, std::min(a, b));
  hi = std::min(hi, std::max(a, b));
  return lo <= hi;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

}  // namespace

void SoftwareRenderer::render(const DrawList& list, RgbaImage& target) {
  if (target.width <= 0 || target.height <= 0)
    target.resize(static_cast<int>(list.screen.x), static_cast<int>(list.screen.y));
  const int w = target.width, h = target.height;
  if (w <= 0 || h <= 0) return;
  Color bg = list.clearColor;
  uint8_t clear[4] = {toByte(bg.r), toByte(bg.g), toByte(bg.b), toByte(bg.a)};
  for (size_t i = 0; i < target.pixels.size(); i += 4) std::copy(clear, clear + 4, &target.pixels[i]);
  stencil_.assign(static_cast<size_t>(w) * h, 0);
  float sx = w / std::max(list.screen.x, 1.0f), sy = h / std::max(list.screen.y, 1.0f);

  for (const DrawCommand& cmd : list.commands) {
    Vec2 o{cmd.quad.origin.x * sx, cmd.quad.origin.y * sy};
    Vec2 U{cmd.quad.axisU.x * sx, cmd.quad.axisU.y * sy};
    Vec2 V{cmd.quad.axisV.x * sx, cmd.quad.axisV.y * sy};
    float det = U.x * V.y - U.y * V.x;
    if (std::fabs(det) < 1e-9f) continue;
    if (cmd.picture && (cmd.picture->width() == 0 || cmd.picture->height() == 0)) continue;
    // s = ds.x * (px - o.x) + ds.y * (py - o.y), likewise t.
    Vec2 ds{V.y / det, -V.x / det}, dt{-U.y / det, U.x / det};
    Vec2 c[4] = {o, o + U, o + V, o + U + V};
    float minY = c[0].y, maxY = c[0].y;
    for (Vec2 p : c) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h - 1, static_cast<int>(std::ceil(maxY)));
    const Color tint = cmd.color;
    const float du = cmd.quad.u1 - cmd.quad.u0, dv = cmd.quad.v1 - cmd.quad.v0;
    for (int y = y0; y <= y1; ++y) {
      float py = y + 0.5f;
      // Along the row, s(x) = s0 + ds.x * x with x the pixel centre.
      float s0 = ds.y * (py - o.y) - ds.x * o.x;
      float t0 = dt.y * (py - o.y) - dt.x * o.x;
      float lo = 0, hi = static_cast<float>(w);
      if (!spanOf(s0, ds.x, lo, hi) || !spanOf(t0, dt.x, lo, hi)) continue;
      int xa = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
      int xb = std::min(w - 1, static_cast<int>(std::floor(hi - 0.5f)));
      for (int x = xa; x <= xb; ++x) {
        size_t idx = static_cast<size_t>(y) * w + x;
        uint8_t st = stencil_[idx];
        if (cmd.test == StencilTest::Equal && st != cmd.stencilRef) continue;
        if (cmd.test == StencilTest::NotEqual && st == cmd.stencilRef) continue;
        float px = x + 0.5f;
        float s = clamp01(s0 + ds.x * px), t = clamp01(t0 + dt.x * px);
        Sample src{1, 1, 1, 1};
        if (cmd.picture) {
          float u = cmd.quad.u0 + s * du, v = cmd.quad.v0 + t * dv;
          src = bilinear ? sampleBilinear(*cmd.picture, u, v) : sampleNearest(*cmd.picture, u, v);
        }
        float a = src.a * tint.a;
        if (cmd.writesStencil && a > 0.001f) stencil_[idx] = cmd.stencilWrite;
        if (!cmd.writesColor || a <= 0) continue;
        uint8_t* d = &target.pixels[idx * 4];
        constexpr float k = 1.0f / 255.0f;
        float ia = 1.0f - a;
        d[0] = toByte(src.r * tint.r * a + d[0] * k * ia);
        d[1] = toByte(src.g * tint.g * a + d[1] * k * ia);
        d[2] = toByte(src.b * tint.b * a + d[2] * k * ia);
        d[3] = toByte(a + d[3] * k * ia);
      }
    }
  }
}

bool writePng(const RgbaImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) {
    log::error("writePng: empty image, nothing written to '", path, "'");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    log::error("writePng: cannot write '", path, "'");
    return false;
  }
  return true;
}

}  // namespace eng
