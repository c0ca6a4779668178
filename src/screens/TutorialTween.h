// TutorialTween: the one tween-service lookup the tutorial and hint loops share.
#pragma once
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/tween/Tweens.h"

namespace screens {

inline eng::Tweens& tweensOf(const eng::Component& c) {
  eng::Tweens* t = c.world().system<eng::Tweens>();
  if (!t) throw std::logic_error("the scene has no tween service");
  return *t;
}

}  // namespace screens
