#include "scene/WipeFit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace scene {

namespace {
constexpr float kSpare = 1.03f;  // the disc's edge is soft by about a pixel; cover past it
}

float WipeFit::DiameterFor(float farthest, float pixelsPerUnit, float grownScale) {
  if (pixelsPerUnit <= 0 || grownScale <= 0) return 0;
  return 2 * farthest * kSpare / (pixelsPerUnit * grownScale);
}

void WipeFit::Fit() {
  auto* rect = gameObject().GetComponent<eng::RectTransform>();
  const eng::Vec2 screen = eng::screenSizeOf(world());
  if (!rect || screen.x <= 0 || screen.y <= 0) return;
  const eng::Affine2 toScreen = eng::uiToScreen(gameObject());
  const eng::Vec2 centre = toScreen.apply(eng::uiRect(gameObject()).center());
  float farthest = 0;
  for (eng::Vec2 corner : {eng::Vec2{0, 0}, eng::Vec2{screen.x, 0}, eng::Vec2{0, screen.y}, screen})
    farthest = std::max(farthest, (corner - centre).length());
  // Pixels per unit of the mask at unit scale: the matrix includes the wipe's current scale.
  const float scale = std::fabs(transform().localScale().x);
  if (scale <= 1e-4f) return;
  const float ppu = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c)) / scale;
  const float d = DiameterFor(farthest, ppu, grownScale);
  if (d > 0 && std::fabs(rect->sizeDelta().x - d) > 0.01f) rect->setSizeDelta({d, d});
}

}  // namespace scene
