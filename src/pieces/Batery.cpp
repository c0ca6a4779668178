// Batery: firing the beam on the first ball contact.
#include "pieces/Batery.h"

#include "pieces/BateryLight.h"
#include "pieces/PieceKit.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "scene/BoardGeometry.h"

void Batery::Awake() {
  thisCollider = gameObject().GetComponent<eng::BoxCollider2D>();
  const auto& children = gameObject().children();
  // The beam is hidden, so look at its components directly.
  if (!children.empty()) thisLight = children.front()->GetComponent<BateryLight>();
}

void Batery::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag(board::kTagBall)) return;
  pieces::RequestFeedback("laser");
  auto& beam = pieces::Need(thisLight, "Batery", "beam");
  beam.gameObject().SetActive(true);
  beam.ShootLight();
  if (thisCollider) thisCollider->setEnabled(false);  // fires once per build
}
