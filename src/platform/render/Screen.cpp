// Screen: the World's drawing surface size, with the reference size as the fallback.
#include "platform/render/Screen.h"

#include "platform/engine/World.h"

namespace eng {

Vec2 screenSizeOf(const World& world) {
  if (const Screen* s = world.system<Screen>()) return s->size();
  return {1242, 2208};
}

}  // namespace eng
