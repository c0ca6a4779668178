// PieceKit: the few steps every stage piece shares: asking the sound service for a board
// event's pulse and sound, tweens on a picture's colour, and reaching the tween service.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tweens.h"

namespace eng {
class SpriteRenderer;
}

namespace pieces {

// The selection pulse and the named sound, through SoundManager::instance (gated by the
// player's switches there). Without a sound service (tools, some tests) nothing happens.
void RequestFeedback(std::string_view soundName);

// The world's tween service; a piece on a world without one fails its callback (logged).
eng::Tweens& TweensOf(const eng::Component& owner);

// A tween of the picture's whole colour, or of its alpha only; the picture's object is the
// target, so the tween ends quietly with it.
eng::Tween ColorTo(eng::Tweens& tweens, eng::SpriteRenderer& sprite, eng::Color to, float seconds);
eng::Tween AlphaTo(eng::Tweens& tweens, eng::SpriteRenderer& sprite, float alpha, float seconds);

// A part the template must provide; a missing one fails the calling callback with its name.
template <class T>
T& Need(T* part, const char* owner, const char* what) {
  if (part == nullptr) throw std::logic_error(std::string(owner) + ": missing part " + what);
  return *part;
}

}  // namespace pieces
