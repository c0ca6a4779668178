// InGameTutorialTextLaser: the bobbing tutorial caption about batteries.
#pragma once
#include "screens/InGameTutorialTextBobber.h"

class InGameTutorialTextLaser : public InGameTutorialTextBobber {
 public:
  InGameTutorialTextLaser() : InGameTutorialTextBobber({3.8f, 6.0f, 0.0f}, 5.6f) {}
};
