// CPIcon: button hook-up and show-time playback.
#include "services/CPIcon.h"

#include <stdexcept>

#include "platform/device/LinkOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextureImage.h"
#include "services/CrossPromotion.h"

void CPIcon::Awake() {
  auto* button = gameObject().GetComponent<eng::Button>();
  if (!button) throw std::logic_error("CPIcon: the tile needs a button");
  button->onClick().addListener([this] { OnClickCP(); });
}

void CPIcon::OnEnable() {
  if (!crossPromotion) throw std::logic_error("CPIcon: crossPromotion must be set in the scene");
  crossPromotion->PlayCP(gameObject().GetComponent<eng::TextureImage>());
}

// An empty list, or an index set out of range in the scene, opens nothing.
void CPIcon::OnClickCP() {
  if (!crossPromotion) return;
  const auto& list = crossPromotion->CPList;
  const int idx = crossPromotion->showIdx;
  if (idx < 0 || idx >= static_cast<int>(list.size())) return;
  if (!crossPromotion->linkOpener) throw std::logic_error("CPIcon: the CrossPromotion has no link opener set");
  crossPromotion->linkOpener->open(list[static_cast<size_t>(idx)].iOSurl);
}
