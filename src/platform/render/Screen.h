// Screen: the size in pixels of the surface the scene is drawn on. The front-end adds one to
// the World and updates it on resize; cameras, canvases and the fitting components read it.
// Screen points are pixels from the bottom-left corner with y up (touches arrive this way);
// the draw list alone uses raster pixels (top-left, y down).
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace eng {

class World;

class Screen : public System {
 public:
  Screen() = default;
  Screen(int width, int height) { setSize(width, height); }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  void setSize(int width, int height) {
    const int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    ++changes_;
  }
  // A phone's screen keeps its size; a window or a page can be resized. The fitting follows
  // changes only on a resizable surface.
  bool resizable() const { return resizable_; }
  void setResizable(bool on) { resizable_ = on; }
  // How many times the size changed, for whoever fits to it.
  uint32_t changes() const { return changes_; }

 private:
  int width_ = 1242, height_ = 2208;
  bool resizable_ = false;
  uint32_t changes_ = 0;
};

// The World's screen size; the reference 1242 x 2208 when no Screen was added.
Vec2 screenSizeOf(const World& world);

// Screen point (bottom-left origin, y up) <-> raster pixel (top-left origin, y down).
inline Vec2 rasterFromScreenPoint(Vec2 p, Vec2 screen) { return {p.x, screen.y - p.y}; }
inline Vec2 screenPointFromRaster(Vec2 p, Vec2 screen) { return {p.x, screen.y - p.y}; }

}  // namespace eng
