// Picture: RGBA pixels generated in code, shared by pointer between sprites, images and the
// renderers. The game ships no image files, so every picture comes from a small shape library.
// Pixels are straight (not premultiplied) alpha, row 0 at the top. Each picture has an id that
// is unique for the run (creation order), so a front-end can key its textures on it, and a
// version that changes when the pixels do (video frames, font atlases that grow).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace eng {

// Nine-slice borders in pixels: the corners keep their size when the picture is stretched.
struct PictureBorder {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Picture {
 public:
  Picture(std::string name, int width, int height);

  uint32_t id() const { return id_; }
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA8, width*height*4 bytes.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  const uint8_t* texel(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  void setTexel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Replaces the pixels (same or new size) and bumps the version.
  void assign(int width, int height, std::vector<uint8_t> rgba);
  uint64_t version() const { return version_; }
  void markChanged() { ++version_; }

  PictureBorder border;
  float pixelsPerUnit = 100.0f;  // sprite size in world units = pixels / pixelsPerUnit
  Vec2 pivot{0.5f, 0.5f};        // normalised, (0,0) bottom-left

  Vec2 sizeInUnits() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

 private:
  uint32_t id_;
  std::string name_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

using PicturePtr = std::shared_ptr<Picture>;

// The shape library. Shapes are white with anti-aliased alpha edges, so a tint gives them their
// colour. Each call makes a new picture; PictureLibrary below shares them by name.
namespace pictures {
PicturePtr solid(int size = 4);                                    // opaque square, no border
PicturePtr circle(int diameter = 128);
PicturePtr ring(int diameter = 128, float thickness = 0.12f);      // thickness: fraction of diameter
PicturePtr roundedRect(int width = 96, int height = 96, int radius = 32);  // sliced at the radius
PicturePtr capsule(int width = 128, int height = 64);              // sliced at the half height
PicturePtr softGlow(int diameter = 128);                           // radial fade, opaque centre
PicturePtr star(int diameter = 128, int points = 5, float innerRatio = 0.45f);
PicturePtr arrow(int width = 96, int height = 128);                // points up
PicturePtr triangle(int size = 128);                               // points up
PicturePtr square(int size = 64);                                  // 1 px soft edge
PicturePtr beam(int width = 64, int height = 256);                 // cone fading towards the top
PicturePtr checker(int size = 64, int cells = 8);                  // for tests and placeholders
}  // namespace pictures

// A named cache of pictures for one scene: the same name gives the same picture (same id).
class PictureLibrary {
 public:
  PicturePtr get(const std::string& name) const;  // nullptr when absent
  // The standard shapes by name: "solid", "circle", "ring", "roundedRect", "capsule", "softGlow",
  // "star", "arrow", "triangle", "square", "beam", "checker". Unknown names log and give nullptr.
  PicturePtr standard(const std::string& name);
  void add(const PicturePtr& picture);  // replaces a picture of the same name
  size_t size() const { return entries_.size(); }

 private:
  std::vector<PicturePtr> entries_;
};

}  // namespace eng
