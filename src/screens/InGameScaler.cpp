/*
 * Compares width over height with 0.5 and sets the object's scale and the shared static from the
 * result. Awake has to run before Refit.
 */
#include "screens/InGameScaler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"

float InGameScaler::scale = 1.0f;

void InGameScaler::Awake() {
  // Saved before any shrinking, because Refit puts it back on a wide screen.
  sceneScale_ = transform().localScale();
  eng::Vec2 screen = eng::screenSizeOf(world());
  if (screen.x / screen.y >= 0.5f) return;  // exactly 1:2 is left alone
  transform().setLocalScale({iPhoneXScale, iPhoneXScale, 1.0f});
  scale = iPhoneXScale;
}

void InGameScaler::Refit() {
  eng::Vec2 screen = eng::screenSizeOf(world());
  const bool narrow = screen.x / screen.y < 0.5f;
  transform().setLocalScale(narrow ? eng::Vec3{iPhoneXScale, iPhoneXScale, 1.0f} : sceneScale_);
  scale = narrow ? iPhoneXScale : 1.0f;
}
