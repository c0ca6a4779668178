// Batery: a one-shot laser. The first ball that touches it, whatever its colour, fires the beam
// on its first child; then its own shape goes off and later balls pass it by.
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class BoxCollider2D;
}
class BateryLight;

class Batery : public eng::Component {
 public:
  BateryLight* thisLight = nullptr;            // on the first child
  eng::BoxCollider2D* thisCollider = nullptr;  // the battery's own shape

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
