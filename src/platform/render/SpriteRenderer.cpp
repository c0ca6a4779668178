// SpriteRenderer: the drawn size rule (sliced pictures stretch, simple ones keep their size).
#include "platform/render/SpriteRenderer.h"

namespace eng {

Vec2 SpriteRenderer::size() const {
  if (drawMode_ == SpriteDrawMode::Sliced || !sprite_) return size_;
  return sprite_->sizeInUnits();
}

}  // namespace eng
