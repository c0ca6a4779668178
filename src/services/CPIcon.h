// CPIcon: the promotion tile. Each time it is shown it asks its CrossPromotion for the next
// game's clip; a tap opens that game's store link.
#pragma once
#include "platform/engine/Component.h"

class CrossPromotion;

class CPIcon : public eng::Component {
 public:
  // Set in the scene (by the tile's template, before creation).
  CrossPromotion* crossPromotion = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnClickCP();
};
