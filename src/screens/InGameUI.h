// InGameUI: the in-game canvas's hint and skip buttons. No code hides or shows them; they are
// visible whenever the in-game canvas is, on every stage.
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class Button;
}

class InGameUI : public eng::Component {
 public:
  // Set in the scene.
  eng::Button* btnHint = nullptr;
  eng::Button* btnSkip = nullptr;
};
