// TextureImage: shows a texture (a picture whose pixels may change every frame, such as a
// video player's output) stretched over its rectangle, through a normalised UV rectangle.
// Without a texture it draws nothing.
#pragma once
#include "platform/render/Picture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace eng {

class TextureImage : public Graphic {
 public:
  const PicturePtr& texture() const { return texture_; }
  void setTexture(PicturePtr t) { texture_ = std::move(t); }
  Rect uvRect() const { return uvRect_; }
  void setUvRect(Rect r) { uvRect_ = r; }

 private:
  PicturePtr texture_;
  Rect uvRect_{{0, 0}, {1, 1}};
};

}  // namespace eng
