// InvertedMaskImage: an image whose stencil comparison is not-equal. Under a mask it draws only
// outside the mask's shape: its colour hides everything there, and what lies behind stays
// visible through the shape. With no mask above it, it draws nothing (the stencil is clear
// everywhere, which equals the level it compares against).
#pragma once
#include "platform/ui/Image.h"

namespace eng {

class InvertedMaskImage : public Image {
 public:
  using Image::Image;
  StencilCompare stencilCompare() const override { return StencilCompare::NotEqual; }
};

}  // namespace eng
