/*
 * Adds up the shown children first, then places them from the left end of that total, again on
 * each update so that hiding or resizing one closes the gap.
 */
#include "scene/UiRow.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace scene {

void UiRow::Arrange() {
  float total = 0;
  int shown = 0;
  for (const auto& child : gameObject().children()) {
    auto* r = child->GetComponent<eng::RectTransform>();
    if (!r || !child->activeSelf()) continue;
    total += r->sizeDelta().x;
    ++shown;
  }
  if (shown == 0) return;
  total += spacing * (shown - 1);
  float x = -total * 0.5f;
  for (const auto& child : gameObject().children()) {
    auto* r = child->GetComponent<eng::RectTransform>();
    if (!r || !child->activeSelf()) continue;
    const float width = r->sizeDelta().x;
    // x is the child's left edge: widths 100 and 200 with spacing 40 begin at -170 and -30.
    r->setAnchoredPosition({x + width * r->pivot().x, r->anchoredPosition().y});
    x += width + spacing;
  }
}

}  // namespace scene
