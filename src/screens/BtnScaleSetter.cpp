#include "screens/BtnScaleSetter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

void BtnScaleSetter::Start() {
  eng::Vec2 screen = eng::screenSizeOf(world());
  resolutionValue = (defaultSizeY / screen.y) / (defaultSizeX / screen.x);
  const float r = resolutionValue;
  if (r >= 1.0f) return;
  for (eng::RectTransform* btn : btnList) {
    if (!btn) continue;
    eng::Vec3 s = btn->transform().localScale();
    btn->transform().setLocalScale({s.x * r, s.y * r, s.z * r});
  }
  if (btnCenter) {
    float s = 1.0f + (1.04f - r) * -0.5f;
    btnCenter->transform().setLocalScale({s, s, s});
  }
}
