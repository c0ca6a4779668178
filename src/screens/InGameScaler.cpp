#include "screens/InGameScaler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"

float InGameScaler::scale = 1.0f;

void InGameScaler::Awake() {
  eng::Vec2 screen = eng::screenSizeOf(world());
  if (screen.x / screen.y >= 0.5f) return;  // exactly 1:2 is left alone
  transform().setLocalScale({iPhoneXScale, iPhoneXScale, 1.0f});
  scale = iPhoneXScale;
}
