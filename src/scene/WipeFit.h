// WipeFit: sizes a wipe mask's disc to the screen it grows over. The flow grows every mask from
// unit scale to a fixed scale with an easing that slows at its end; a disc that covered the
// screen long before the end would read as a flat flash. Sized so that at the grown scale it
// just covers the farthest screen corner from its centre, the circle is seen growing for the
// whole wipe. Fitted whenever the mask is shown and while it grows (the window may change).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace scene {

class WipeFit : public eng::Component {
 public:
  float grownScale = 32.0f;  // the scale the flow grows this mask to; set in the scene

  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

  // The disc's diameter (in the mask's own units at unit scale) that, grown by `grownScale`,
  // reaches `farthest` screen pixels from its centre with a little to spare.
  static float DiameterFor(float farthest, float pixelsPerUnit, float grownScale);

 private:
  void Fit();
};

}  // namespace scene
