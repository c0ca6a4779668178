/*
 * Awake looks up the image and the transfer component, Start runs one tween sequence on the
 * image's alpha, and the end of that sequence leads to OnAnimComplete, which releases the waiting
 * scene. A missing image or tween service throws in Start, but a missing transfer component throws
 * only after the animation has played.
 */
#include "startup/VornelSplash.h"

#include <stdexcept>

#include "core/VaskUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "startup/AsyncSceneTransfer.h"

void VornelSplash::Awake() {
  image = gameObject().GetComponent<eng::Image>();
  if (eng::GameObject* transfer = world().Find("SceneTransfer")) sceneTransfer = transfer->GetComponent<AsyncSceneTransfer>();
}

void VornelSplash::Start() {
  if (!image) throw std::logic_error("VornelSplash: no Image on its object");
  eng::Tweens* tweens = world().system<eng::Tweens>();
  if (!tweens) throw std::logic_error("VornelSplash: the scene has no tween service");
  eng::Image* img = image;
  // The image must be transparent before the first tween, or there would be nothing to fade in.
  img->setColor(VaskUtil::ModifyAlphaValue(img->color(), 0));
  auto get = [img] { return img->color(); };
  auto set = [img](eng::Color c) { img->setColor(c); };
  tweens->sequence()
      .append(tweens->toAlpha(get, set, 1.0f, 1.0f))
      .appendInterval(1.0f)
      .append(tweens->toAlpha(get, set, 0.0f, 1.0f))
      .setTarget(gameObject())
      .onComplete([this] { world().call(*this, "OnAnimComplete", [this] { OnAnimComplete(); }); });
}

void VornelSplash::OnAnimComplete() {
  if (!sceneTransfer) throw std::logic_error("VornelSplash: no AsyncSceneTransfer on \"SceneTransfer\"");
  sceneTransfer->Transfer();
}
