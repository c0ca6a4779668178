// Button: press state, click on release inside, and the tint it puts on its graphic.
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"

namespace eng {

void Button::Awake() { refreshTint(); }

Graphic* Button::targetGraphic() {
  // targetSet_ keeps an explicitly set null from being replaced by the lookup; a lookup that finds
  // nothing is repeated on the next call.
  if (!targetSet_ && !target_) target_ = gameObject().GetComponent<Graphic>();
  return target_;
}

void Button::OnDisable() {
  pressed_ = false;
  refreshTint();
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  // Switching off in mid-press drops the press for good: switching on again before the lift gives
  // no click.
  if (!on) pressed_ = false;
  refreshTint();
}

void Button::setTargetGraphic(Graphic* g) {
  // refreshTint() reaches only the new target, so the old graphic would otherwise keep its pressed
  // or disabled tint.
  if (target_ && target_ != g) target_->setStateTint(Color::white());
  target_ = g;
  targetSet_ = true;
  refreshTint();
}

void Button::refreshTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (!interactable_) return g->setStateTint(disabledTint);
  g->setStateTint(pressed_ ? pressedTint : Color::white());
}

bool Button::click() {
  if (!canClick()) return false;
  // A listener may add or remove listeners, or destroy this button: run a snapshot.
  std::vector<ClickEvent::Listener> snapshot = onClick_.listeners();
  World& w = world();
  for (const auto& fn : snapshot)
    if (fn) w.call(*this, "onClick", fn);
  return true;
}

void Button::pointerDown() {
  // Assigned on every press, so a refusal left from an earlier touch cannot carry over.
  refusedPress_ = takesTouches() && !interactable_;
  if (!canClick()) return;
  pressed_ = true;
  refreshTint();
}

void Button::pointerUp(bool releasedInside) {
  // Copied, then cleared before any listener runs, so listeners already see the button released
  // and untinted.
  bool wasPressed = pressed_, wasRefused = refusedPress_;
  pressed_ = refusedPress_ = false;
  refreshTint();
  if (wasPressed && releasedInside) click();
  // Tested again at the lift: a button switched on during the touch neither clicks nor reports a
  // refusal.
  if (wasRefused && releasedInside && takesTouches() && !interactable_) {
    std::vector<ClickEvent::Listener> snapshot = onRefused_.listeners();
    World& w = world();
    for (const auto& fn : snapshot)
      if (fn) w.call(*this, "onRefusedTap", fn);
  }
}

void Button::cancelPress() {
  refusedPress_ = false;
  pressed_ = false;
  refreshTint();
}

}  // namespace eng
