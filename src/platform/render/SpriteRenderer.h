// SpriteRenderer: draws a picture at its object's placement, tinted. Simple mode draws the
// picture at its own size (pixels / pixelsPerUnit); sliced mode draws it at `size` keeping the
// nine-slice corners, for stretchable pictures such as bars. Lower sorting orders draw first.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace eng {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(PicturePtr sprite) : sprite_(std::move(sprite)) {}

  const PicturePtr& sprite() const { return sprite_; }
  void setSprite(PicturePtr p) { sprite_ = std::move(p); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void setDrawMode(SpriteDrawMode m) { drawMode_ = m; }
  // The drawn size in local world units: the picture's own size in simple mode, the set size
  // in sliced mode.
  Vec2 size() const;
  void setSize(Vec2 s) { size_ = s; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }

 private:
  PicturePtr sprite_;
  Color color_ = Color::white();
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vec2 size_{1, 1};
  int sortingOrder_ = 0;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
