// UiKinds: what a component is to the per-frame UI and drawing passes (canvas, rect transform,
// graphic kinds, button, scroll view, world renderers), worked out once per class and then
// looked up. A failed dynamic_cast compares type names up the class chain, and these passes meet
// every component under every canvas each frame, so they ask here instead of casting.
// The helpers give exactly what GetComponent<T> would: the first live component of the kind.
#pragma once
#include <cstdint>

#include "platform/engine/GameObject.h"

namespace eng {

class Canvas;
class RectTransform;

namespace uikind {
constexpr uint32_t kCanvas = 1u << 0;
constexpr uint32_t kRectTransform = 1u << 1;
constexpr uint32_t kGraphic = 1u << 2;
constexpr uint32_t kImage = 1u << 3;  // InvertedMaskImage included
constexpr uint32_t kText = 1u << 4;
constexpr uint32_t kTextureImage = 1u << 5;
constexpr uint32_t kSpriteRenderer = 1u << 6;
constexpr uint32_t kParticleSystem = 1u << 7;
constexpr uint32_t kButton = 1u << 8;
constexpr uint32_t kScrollView = 1u << 9;
}  // namespace uikind

// Every uikind the component's class is (an Image is also a Graphic); 0 for anything else.
// Remembered per dynamic type in a small per-thread table; nothing is allocated.
uint32_t uiKindsOf(const Component& c);

// The first live (not destroyed) component having the kind bit; cast it to that class.
Component* uiFirstOf(const GameObject& object, uint32_t kind);

// The first live canvas and rect transform of the object, in one pass.
struct UiParts {
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
};
UiParts uiPartsOf(const GameObject& object);
inline Canvas* uiCanvasOf(const GameObject& object) { return uiPartsOf(object).canvas; }
inline RectTransform* uiRectTransformOf(const GameObject& object) { return uiPartsOf(object).rect; }

}  // namespace eng
