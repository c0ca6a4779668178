// VideoClip: a short clip whose frames are painted in code on demand, so no video files ship
// and a clip costs no memory per frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace eng {

struct VideoClip {
  std::string name;
  int width = 0;
  int height = 0;
  float frameRate = 30;
  int frameCount = 0;
  // Paints frame index (0..frameCount-1) into width*height RGBA bytes, rows top to bottom.
  std::function<void(int frame, std::span<uint8_t> rgba)> paint;

  bool valid() const { return width > 0 && height > 0 && frameRate > 0 && frameCount > 0 && paint; }
  double duration() const { return frameRate > 0 ? frameCount / static_cast<double>(frameRate) : 0.0; }
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace eng
