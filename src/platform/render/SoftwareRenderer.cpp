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

// The x range [lo, hi] where value0 + slope * x stays in [0, 1]; false when empty.
bool spanOf(float value0, float slope, float& lo, float& hi) {
  if (std::fabs(slope) < 1e-12f) return value0 >= 0 && value0 <= 1;
  float a = (0 - value0) / slope, b = (1 - value0) / slope;
  lo = std::max(lo, std::min(a, b));
  hi = std::min(hi, std::max(a, b));
  return lo <= hi;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }
// x / 255 for x in 0..65025, exactly rounded.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// One command's fixed state for the pixel loop: integer tint (0..256), the picture and how
// texel coordinates move along a row.
struct Raster {
  const DrawCommand& cmd;
  const Picture* pic;
  int pw = 0, ph = 0;
  uint32_t tr, tg, tb, ta;
  bool bilinear;

  Raster(const DrawCommand& c, bool smooth) : cmd(c), pic(c.picture), bilinear(smooth) {
    if (pic) pw = pic->width(), ph = pic->height();
    auto q = [](float v) { return static_cast<uint32_t>(clamp01(v) * 256.0f + 0.5f); };
    tr = q(c.color.r), tg = q(c.color.g), tb = q(c.color.b), ta = q(c.color.a);
  }

  // Texel at texel-space (X, Y) (pixel centres at +0.5), straight RGBA.
  void sample(float X, float Y, uint32_t out[4]) const {
    if (!bilinear) {
      int xi = std::clamp(static_cast<int>(X + 0.5f), 0, pw - 1), yi = std::clamp(static_cast<int>(Y + 0.5f), 0, ph - 1);
      const uint8_t* t = pic->texel(xi, yi);
      for (int k = 0; k < 4; ++k) out[k] = t[k];
      return;
    }
    float fx0 = std::floor(X), fy0 = std::floor(Y);
    uint32_t fx = static_cast<uint32_t>((X - fx0) * 256.0f), fy = static_cast<uint32_t>((Y - fy0) * 256.0f);
    int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
    int x0 = std::clamp(ix, 0, pw - 1), x1 = std::clamp(ix + 1, 0, pw - 1);
    int y0 = std::clamp(iy, 0, ph - 1), y1 = std::clamp(iy + 1, 0, ph - 1);
    const uint8_t *a = pic->texel(x0, y0), *b = pic->texel(x1, y0), *c = pic->texel(x0, y1), *d = pic->texel(x1, y1);
    for (int k = 0; k < 4; ++k) {
      uint32_t top = a[k] * (256 - fx) + b[k] * fx, bottom = c[k] * (256 - fx) + d[k] * fx;
      out[k] = (top * (256 - fy) + bottom * fy) >> 16;
    }
  }

  void pixel(uint8_t* dst, uint8_t& stencil, float X, float Y) const {
    uint32_t t[4] = {255, 255, 255, 255};
    if (pic) sample(X, Y, t);
    uint32_t a = (t[3] * ta) >> 8;  // 0..255
    if (a == 0) return;
    if (cmd.writesStencil) stencil = cmd.stencilWrite;
    if (!cmd.writesColor) return;
    uint32_t ia = 255 - a;
    dst[0] = static_cast<uint8_t>(div255(((t[0] * tr) >> 8) * a + dst[0] * ia));
    dst[1] = static_cast<uint8_t>(div255(((t[1] * tg) >> 8) * a + dst[1] * ia));
    dst[2] = static_cast<uint8_t>(div255(((t[2] * tb) >> 8) * a + dst[2] * ia));
    dst[3] = static_cast<uint8_t>(a + div255(dst[3] * ia));
  }
};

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
    if (cmd.picture && (cmd.picture->width() == 0 || cmd.picture->height() == 0)) continue;
    if (!cmd.writesColor && !cmd.writesStencil) continue;
    Vec2 o{cmd.quad.origin.x * sx, cmd.quad.origin.y * sy};
    Vec2 U{cmd.quad.axisU.x * sx, cmd.quad.axisU.y * sy};
    Vec2 V{cmd.quad.axisV.x * sx, cmd.quad.axisV.y * sy};
    float det = U.x * V.y - U.y * V.x;
    if (std::fabs(det) < 1e-9f) continue;
    // s = ds.x * (px - o.x) + ds.y * (py - o.y), likewise t.
    Vec2 ds{V.y / det, -V.x / det}, dt{-U.y / det, U.x / det};
    Vec2 c[4] = {o, o + U, o + V, o + U + V};
    float minY = c[0].y, maxY = c[0].y;
    for (Vec2 p : c) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h - 1, static_cast<int>(std::ceil(maxY)));
    Raster r(cmd, bilinear);
    // Texel coordinates: X = (u0 + s * du) * pw - 0.5, linear in s, so linear in x.
    const float pw = static_cast<float>(r.pw), ph = static_cast<float>(r.ph);
    const float du = (cmd.quad.u1 - cmd.quad.u0) * pw, dv = (cmd.quad.v1 - cmd.quad.v0) * ph;
    const float bu = cmd.quad.u0 * pw - 0.5f, bv = cmd.quad.v0 * ph - 0.5f;
    for (int y = y0; y <= y1; ++y) {
      float py = y + 0.5f;
      // Along the row, s(x) = s0 + ds.x * x with x the pixel centre.
      float s0 = ds.y * (py - o.y) - ds.x * o.x;
      float t0 = dt.y * (py - o.y) - dt.x * o.x;
      float lo = 0, hi = static_cast<float>(w);
      if (!spanOf(s0, ds.x, lo, hi) || !spanOf(t0, dt.x, lo, hi)) continue;
      int xa = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
      int xb = std::min(w - 1, static_cast<int>(std::floor(hi - 0.5f)));
      size_t row = static_cast<size_t>(y) * w;
      for (int x = xa; x <= xb; ++x) {
        size_t idx = row + x;
        uint8_t& st = stencil_[idx];
        if (cmd.test == StencilTest::Equal && st != cmd.stencilRef) continue;
        if (cmd.test == StencilTest::NotEqual && st == cmd.stencilRef) continue;
        float px = x + 0.5f;
        float s = clamp01(s0 + ds.x * px), t = clamp01(t0 + dt.x * px);
        r.pixel(&target.pixels[idx * 4], st, bu + s * du, bv + t * dv);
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
