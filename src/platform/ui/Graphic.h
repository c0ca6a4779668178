// Graphic: what every drawn UI element shares: a colour, whether it takes touches (ray target),
// and a state tint a button puts on it while pressed or switched off. Drawn in hierarchy order
// within its canvas: parents before children, earlier siblings first.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  void setAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  // Multiplied into the colour when drawn; owned by the button that targets this graphic.
  Color stateTint() const { return stateTint_; }
  void setStateTint(Color c) { stateTint_ = c; }
  Color drawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
  }

 private:
  Color color_ = Color::white();
  Color stateTint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace eng
