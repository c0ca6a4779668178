// UiRow: lays its active children out side by side, centred on the row, with a fixed spacing,
// so a row of buttons stays centred when one of them is hidden (the clear screen's retry).
#pragma once
#include "platform/engine/Component.h"

namespace scene {

class UiRow : public eng::Component {
 public:
  float spacing = 40;  // between two neighbours, in the row's units

  void Start() override { Arrange(); }
  void Update() override { Arrange(); }
  void Arrange();
};

}  // namespace scene
