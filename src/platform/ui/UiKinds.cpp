// UiKinds: one set of dynamic_casts per class, kept in an open-addressed table keyed by the
// type_info's address. Distinct classes never share a type_info object, so a hit is exact; a
// class seen through two type_info objects just takes two slots.
#include "platform/ui/UiKinds.h"

#include <typeinfo>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextureImage.h"

namespace eng {

namespace {

constexpr size_t kSlots = 256;     // a power of two
constexpr size_t kMaxKept = 192;   // beyond this, classes are classified afresh each time

struct Slot {
  const std::type_info* type;
  uint32_t kinds;
};

// Plain zeroed storage: no constructor, so no per-access guard.
thread_local Slot tSlots[kSlots];
thread_local size_t tKept;

template <class T>
uint32_t bitIf(const Component& c, uint32_t bit) {
  return dynamic_cast<const T*>(&c) ? bit : 0;
}

uint32_t classify(const Component& c) {
  using namespace uikind;
  return bitIf<Canvas>(c, kCanvas) | bitIf<RectTransform>(c, kRectTransform) | bitIf<Graphic>(c, kGraphic) |
         bitIf<Image>(c, kImage) | bitIf<Text>(c, kText) | bitIf<TextureImage>(c, kTextureImage) |
         bitIf<SpriteRenderer>(c, kSpriteRenderer) | bitIf<ParticleSystem>(c, kParticleSystem) |
         bitIf<Button>(c, kButton) | bitIf<ScrollView>(c, kScrollView);
}

size_t slotOf(const std::type_info* t) {
  auto bits = reinterpret_cast<uintptr_t>(t);
  return static_cast<size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 56) & (kSlots - 1);
}

}  // namespace

uint32_t uiKindsOf(const Component& c) {
  const std::type_info* t = &typeid(c);
  for (size_t i = slotOf(t);; i = (i + 1) & (kSlots - 1)) {
    Slot& s = tSlots[i];
    if (s.type == t) return s.kinds;
    if (s.type) continue;
    uint32_t kinds = classify(c);
    if (tKept < kMaxKept) {
      s = {t, kinds};
      ++tKept;
    }
    return kinds;
  }
}

Component* uiFirstOf(const GameObject& object, uint32_t kind) {
  for (const auto& c : object.components())
    if (!c->isDestroyed() && (uiKindsOf(*c) & kind)) return c.get();
  return nullptr;
}

UiParts uiPartsOf(const GameObject& object) {
  UiParts parts;
  for (const auto& c : object.components()) {
    if (c->isDestroyed()) continue;
    uint32_t k = uiKindsOf(*c);
    if (!parts.canvas && (k & uikind::kCanvas)) parts.canvas = static_cast<Canvas*>(c.get());
    if (!parts.rect && (k & uikind::kRectTransform)) parts.rect = static_cast<RectTransform*>(c.get());
  }
  return parts;
}

}  // namespace eng
