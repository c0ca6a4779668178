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

// One command's fixed state for the pixel loop, held by value: the loop writes bytes, which
// may alias anything reachable, so nothing it reads may live behind a pointer.
struct Raster {
  const uint8_t* tex = nullptr;  // texels, or nullptr for a solid quad
  int pw = 0, ph = 0;
  size_t stride = 0;
  int bpp = 4;                   // 1: alpha only, white
  uint32_t tr, tg, tb, ta;  // tint, 0..256
  StencilTest test;
  uint8_t ref, stencilWrite;
  bool writesStencil, writesColor;

  Raster(const DrawCommand& c) {
    if (c.picture) {
      tex = c.picture->pixels().data();
      pw = c.picture->width(), ph = c.picture->height();
      bpp = c.picture->bytesPerPixel();
      stride = static_cast<size_t>(pw) * bpp;
    }
    auto q = [](float v) { return static_cast<uint32_t>(clamp01(v) * 256.0f + 0.5f); };
    tr = q(c.color.r), tg = q(c.color.g), tb = q(c.color.b), ta = q(c.color.a);
    test = c.test, ref = c.stencilRef, stencilWrite = c.stencilWrite;
    writesStencil = c.writesStencil, writesColor = c.writesColor;
  }
};

// Texel at texel-space (X, Y), pixel centres at integer + 0.5 offsets already removed.
template <bool Bilinear>
inline void sample(const Raster& r, float X, float Y, uint32_t out[4]) {
  if (!Bilinear) {
    int xi = std::clamp(static_cast<int>(X + 0.5f), 0, r.pw - 1), yi = std::clamp(static_cast<int>(Y + 0.5f), 0, r.ph - 1);
    const uint8_t* t = r.tex + yi * r.stride + xi * r.bpp;
    if (r.bpp == 1) {
      out[0] = out[1] = out[2] = 255, out[3] = t[0];
      return;
    }
    for (int k = 0; k < 4; ++k) out[k] = t[k];
    return;
  }
  // Texel coordinates stay above -1 (s and t are clamped), so a shifted truncation is a floor;
  // 8 bits of fraction are plenty for 8-bit texels.
  int fx8 = static_cast<int>((X + 16.0f) * 256.0f) - 16 * 256, fy8 = static_cast<int>((Y + 16.0f) * 256.0f) - 16 * 256;
  int ix = fx8 >> 8, iy = fy8 >> 8;
  uint32_t fx = static_cast<uint32_t>(fx8 & 255), fy = static_cast<uint32_t>(fy8 & 255);
  int x0 = ix, x1 = ix + 1, y0 = iy, y1 = iy + 1;
  if (x0 < 0 || x1 >= r.pw) x0 = std::clamp(x0, 0, r.pw - 1), x1 = std::clamp(x1, 0, r.pw - 1);
  if (y0 < 0 || y1 >= r.ph) y0 = std::clamp(y0, 0, r.ph - 1), y1 = std::clamp(y1, 0, r.ph - 1);
  const uint8_t *a = r.tex + y0 * r.stride + x0 * r.bpp, *b = r.tex + y0 * r.stride + x1 * r.bpp;
  const uint8_t *c = r.tex + y1 * r.stride + x0 * r.bpp, *d = r.tex + y1 * r.stride + x1 * r.bpp;
  if (r.bpp == 1) {
    uint32_t top = a[0] * (256 - fx) + b[0] * fx, bottom = c[0] * (256 - fx) + d[0] * fx;
    out[0] = out[1] = out[2] = 255, out[3] = (top * (256 - fy) + bottom * fy) >> 16;
    return;
  }
  for (int k = 0; k < 4; ++k) {
    uint32_t top = a[k] * (256 - fx) + b[k] * fx, bottom = c[k] * (256 - fx) + d[k] * fx;
    out[k] = (top * (256 - fy) + bottom * fy) >> 16;
  }
}

// One row's span [xa, xb]: s = s0 + ds * px, t = t0 + dt * px at pixel centre px; texel
// coordinates X = bu + s * du, Y = bv + t * dv.
struct RowSpan {
  int xa, xb;
  float s0, ds, t0, dt, bu, du, bv, dv;
};

template <bool Bilinear>
void drawRow(const Raster r, const RowSpan sp, uint8_t* __restrict rgba, uint8_t* __restrict stencil) {
  for (int x = sp.xa; x <= sp.xb; ++x) {
    uint8_t st = stencil[x];
    if (r.test == StencilTest::Equal && st != r.ref) continue;
    if (r.test == StencilTest::NotEqual && st == r.ref) continue;
    float px = x + 0.5f;
    uint32_t t[4] = {255, 255, 255, 255};
    if (r.tex) {
      float s = clamp01(sp.s0 + sp.ds * px), tt = clamp01(sp.t0 + sp.dt * px);
      sample<Bilinear>(r, sp.bu + s * sp.du, sp.bv + tt * sp.dv, t);
    }
    uint32_t a = (t[3] * r.ta) >> 8;  // 0..255
    if (a == 0) continue;
    if (r.writesStencil) stencil[x] = r.stencilWrite;
    if (!r.writesColor) continue;
    uint8_t* d = rgba + static_cast<size_t>(x) * 4;
    uint32_t ia = 255 - a;
    d[0] = static_cast<uint8_t>(div255(((t[0] * r.tr) >> 8) * a + d[0] * ia));
    d[1] = static_cast<uint8_t>(div255(((t[1] * r.tg) >> 8) * a + d[1] * ia));
    d[2] = static_cast<uint8_t>(div255(((t[2] * r.tb) >> 8) * a + d[2] * ia));
    d[3] = static_cast<uint8_t>(a + div255(d[3] * ia));
  }
}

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
    if (cmd.picture && cmd.picture->pixelsReleased()) continue;  // kept in a texture only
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
    const Raster r(cmd);
    // Texel coordinates: X = (u0 + s * du) * pw - 0.5, linear in s, so linear in x.
    const float pw = static_cast<float>(r.pw), ph = static_cast<float>(r.ph);
    RowSpan sp{};
    sp.du = (cmd.quad.u1 - cmd.quad.u0) * pw, sp.dv = (cmd.quad.v1 - cmd.quad.v0) * ph;
    sp.bu = cmd.quad.u0 * pw - 0.5f, sp.bv = cmd.quad.v0 * ph - 0.5f;
    sp.ds = ds.x, sp.dt = dt.x;
    for (int y = y0; y <= y1; ++y) {
      float py = y + 0.5f;
      // Along the row, s(x) = s0 + ds.x * x with x the pixel centre.
      sp.s0 = ds.y * (py - o.y) - ds.x * o.x;
      sp.t0 = dt.y * (py - o.y) - dt.x * o.x;
      float lo = 0, hi = static_cast<float>(w);
      if (!spanOf(sp.s0, ds.x, lo, hi) || !spanOf(sp.t0, dt.x, lo, hi)) continue;
      sp.xa = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
      sp.xb = std::min(w - 1, static_cast<int>(std::floor(hi - 0.5f)));
      size_t row = static_cast<size_t>(y) * w;
      if (bilinear) drawRow<true>(r, sp, &target.pixels[row * 4], &stencil_[row]);
      else drawRow<false>(r, sp, &target.pixels[row * 4], &stencil_[row]);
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
