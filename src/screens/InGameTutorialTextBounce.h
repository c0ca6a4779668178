// InGameTutorialTextBounce: the bobbing tutorial caption about bouncing off walls.
#pragma once
#include "screens/InGameTutorialTextBobber.h"

class InGameTutorialTextBounce : public InGameTutorialTextBobber {
 public:
  InGameTutorialTextBounce() : InGameTutorialTextBobber({4.12f, 4.5f, 0.0f}, 4.25f) {}
};
