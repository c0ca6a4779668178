// BoardTemplates: every template the board builds from, gathered in one place so the builder,
// the editor and the tools place the same pieces.
#pragma once
#include "platform/engine/World.h"

namespace scene {

struct BoardTemplates {
  eng::Template launcher;
  eng::Template bulb, bar, box, prison, key, battery;
  eng::Template arrow;  // the hint arrow: points along its local up axis
};

BoardTemplates buildBoardTemplates();

}  // namespace scene
