// InGameTutorialTextUnlock: the bobbing tutorial caption about keys and prisons.
#pragma once
#include "screens/InGameTutorialTextBobber.h"

class InGameTutorialTextUnlock : public InGameTutorialTextBobber {
 public:
  InGameTutorialTextUnlock() : InGameTutorialTextBobber({3.3f, 4.8f, 0.0f}, 4.4f) {}
};
