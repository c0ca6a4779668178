// Button: clicks when a touch that went down on it is lifted inside it, unless it has been
// dragged into a scroll. Switched off (not interactable) it still takes the touch, so nothing
// behind it reacts, but never clicks. Listeners run inside the failure boundary, in the order
// they were added. The button tints its target graphic while pressed and while switched off.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

class Graphic;

class ClickEvent {
 public:
  using Listener = std::function<void()>;
  void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  const std::vector<Listener>& listeners() const { return listeners_; }

 private:
  std::vector<Listener> listeners_;
};

class Button : public Component {
 public:
  ClickEvent& onClick() { return onClick_; }
  // A tap (down and lifted inside) on the button while it is switched off: a way to say why.
  ClickEvent& onRefusedTap() { return onRefused_; }

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Takes touches: active, enabled (switched-off buttons included).
  bool takesTouches() const { return isActiveAndEnabled(); }
  bool canClick() const { return isActiveAndEnabled() && interactable_; }

  // The graphic that gets the state tints; by default the first graphic on the same object
  // (looked up when needed, so the order the components were added in does not matter).
  Graphic* targetGraphic();
  void setTargetGraphic(Graphic* g);
  Color pressedTint = {0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint = {0.78f, 0.78f, 0.78f, 0.5f};

  // Fires the listeners as a tap would (headless drivers use it). False when it cannot click.
  bool click();

  // Pointer protocol, driven by the UI system.
  void pointerDown();
  void pointerUp(bool releasedInside);  // clicks when inside and still pressed
  void cancelPress();                   // a drag took the touch
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void OnDisable() override;

 private:
  void refreshTint();

  ClickEvent onClick_;
  ClickEvent onRefused_;
  bool refusedPress_ = false;
  Graphic* target_ = nullptr;
  bool targetSet_ = false;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace eng
