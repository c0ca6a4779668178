// Image: a UI picture stretched over its rectangle (sliced pictures keep their corners), or a
// plain colour rectangle when it has no picture. An image with the mask flag is a stencil mask:
// its children draw only inside its shape (where its picture is not transparent); the mask
// graphic itself shows unless told not to. Masks nest.
#pragma once
#include "platform/render/Picture.h"
#include "platform/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced };

// How an image's pixels are tested against the stencil of the masks above it.
enum class StencilCompare {
  Equal,     // inside every mask above (the plain image)
  NotEqual,  // outside the innermost mask above (InvertedMaskImage)
};

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(PicturePtr sprite) : sprite_(std::move(sprite)) {}

  const PicturePtr& sprite() const { return sprite_; }
  void setSprite(PicturePtr p) { sprite_ = std::move(p); }
  // Sliced draws the picture's nine-slice borders at canvas size (scaled by
  // pixelsPerUnitMultiplier); simple stretches the whole picture.
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  float pixelsPerUnitMultiplier() const { return borderScale_; }
  void setPixelsPerUnitMultiplier(float m) { borderScale_ = m > 1e-4f ? m : 1e-4f; }

  bool isMask() const { return mask_; }
  void setMask(bool on) { mask_ = on; }
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void setShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

  virtual StencilCompare stencilCompare() const { return StencilCompare::Equal; }

 private:
  PicturePtr sprite_;
  ImageType type_ = ImageType::Simple;
  float borderScale_ = 1.0f;
  bool mask_ = false;
  bool showMaskGraphic_ = true;
};

}  // namespace eng
