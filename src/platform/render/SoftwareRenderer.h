// SoftwareRenderer: the headless backend. Rasterises a draw list into an RGBA image with
// straight-alpha blending, tint, any rotation, bilinear sampling and an 8-bit stencil for
// masks; writes PNG files. Pixel centres are sampled, edges are not anti-aliased (the pictures
// carry their own soft edges).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace eng {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, row 0 at the top
  void resize(int w, int h);
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  Color colorAt(int x, int y) const;
};

class SoftwareRenderer {
 public:
  // Renders at the target's size; the list's screen is scaled onto it.
  void render(const DrawList& list, RgbaImage& target);
  bool bilinear = true;

 private:
  std::vector<uint8_t> stencil_;
};

// Writes a PNG; false (with a logged error) when the file cannot be written.
bool writePng(const RgbaImage& image, const std::string& path);

}  // namespace eng
