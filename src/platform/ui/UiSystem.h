// UiSystem: touches for the UI, and the per-frame layout sync. A touch that goes down on a ray
// target that belongs to a button or a scroll view (the target itself or an ancestor) is the
// UI's: it is claimed, and the finger input never hands it to aiming. The topmost ray target
// wins, in the order things are drawn (canvases by sorting order, then hierarchy). Masks limit
// hits to inside their rectangles; an InvertedMaskImage is hit only outside its mask's.
// Layout: before input and before drawing, canvases drive their Transforms and every
// RectTransform is synced, so Transform world positions of UI objects are screen points. The
// sync is one pass down the tree, linear in the objects, that allocates nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace eng {

class World;
class Graphic;
class Button;
class ScrollView;
class FingerInput;

struct UiHit {
  Graphic* graphic = nullptr;     // topmost ray target under the point
  Button* button = nullptr;       // nearest button at or above it that takes touches
  ScrollView* scroll = nullptr;   // nearest active scroll view at or above it
  bool claims() const { return button != nullptr || scroll != nullptr; }
};

class UiSystem : public System {
 public:
  explicit UiSystem(World& world) : world_(&world) {}
  // Adds one to the world (or returns the one there) and connects it to the world's
  // FingerInput when there is one.
  static UiSystem& install(World& world);
  // Becomes the finger input's claimer: fingers that go down on buttons and scroll views are
  // the UI's, and their moves and ups come here. Finger pixels are taken as screen points
  // (bottom-left origin, y up), the same as the camera's; a front-end with top-left pixels
  // converts with screenPointFromRaster before feeding fingers.
  void connect(FingerInput& input);

  UiHit raycast(Vec2 screenPoint) const;
  // A mouse wheel or touchpad over the UI: the scroll view under the point moves its content
  // up (+) or down by that many screen points. False when no scroll view is there.
  bool wheel(Vec2 screenPoint, float screenPoints);
  // A button drawn smaller than this many screen pixels either way still takes a touch that
  // far around its centre (a fingertip's size; the art keeps its look), unless something
  // drawn over it takes the touch. 0: buttons take touches only on what they draw.
  void setMinimumHit(float screenPixels) { minHit_ = screenPixels; }
  float minimumHit() const { return minHit_; }

  // Pointer protocol in screen points. pointerDown says whether the UI takes the pointer;
  // moves and ups of pointers it did not take are ignored.
  bool pointerDown(int pointerId, Vec2 screenPoint);
  void pointerMove(int pointerId, Vec2 screenPoint);
  void pointerUp(int pointerId, Vec2 screenPoint);
  void pointerCancel(int pointerId);
  bool owns(int pointerId) const;

  // Movement in screen pixels, as a share of the screen height, after which a press becomes a
  // scroll drag.
  float dragThreshold = 0.012f;

  void syncLayout();
  void onInput(World&) override { syncLayout(); }
  void onRender(World&) override { syncLayout(); }

 private:
  struct Pointer {
    int id = -1;
    bool active = false;
    Vec2 start;
    Button* button = nullptr;
    ScrollView* scroll = nullptr;
    bool dragging = false;
    std::weak_ptr<void> buttonLife, scrollLife;  // the press ends quietly if they go
  };
  float minHit_ = 0;
  Pointer* find(int id);
  const Pointer* find(int id) const;
  Button* liveButton(Pointer& p) const;
  ScrollView* liveScroll(Pointer& p) const;

  World* world_;
  std::array<Pointer, 10> pointers_{};
};

}  // namespace eng
