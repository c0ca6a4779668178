/*
 * Start and every Update run the same pass, which recentres the sprite on the main camera, keeps
 * its own z, and resizes it only when the view's world size has changed. Without a camera, a
 * picture or a screen size the pass does nothing, and the next frame tries again.
 */
#include "scene/BackgroundCover.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace scene {

namespace {
constexpr float kSpare = 1.04f;  // past the view's edges, so no edge ever shows
}

eng::Vec2 BackgroundCover::SizeFor(eng::Vec2 pic, eng::Vec2 view, float minWidth) {
  if (pic.x <= 0 || pic.y <= 0) return {std::max(minWidth, view.x * kSpare), view.y * kSpare};
  const float aspect = pic.y / pic.x;
  // The largest of three widths wins, the last being the one whose height fills the view: a 100 by
  // 200 picture in a 15 by 20 view gives max(15, 15.6, 10.4), so 15.6 by 31.2.
  float w = std::max({minWidth, view.x * kSpare, view.y * kSpare / aspect});
  return {w, w * aspect};
}

void BackgroundCover::Cover() {
  const eng::Camera* cam = eng::Camera::main(world());
  auto* sprite = gameObject().GetComponent<eng::SpriteRenderer>();
  if (!cam || !sprite || !sprite->sprite()) return;
  eng::Vec2 screen = eng::screenSizeOf(world());
  if (screen.x <= 0 || screen.y <= 0) return;
  const float h = 2 * cam->orthographicSize();
  const eng::Vec2 view{h * screen.x / screen.y, h};
  eng::Vec3 c = cam->transform().position();
  transform().setPosition({c.x, c.y, transform().position().z});
  if (view == lastView_) return;
  lastView_ = view;
  const eng::Picture& pic = *sprite->sprite();
  sprite->setSize(SizeFor({static_cast<float>(pic.width()), static_cast<float>(pic.height())}, view, minWidth));
}

}  // namespace scene
