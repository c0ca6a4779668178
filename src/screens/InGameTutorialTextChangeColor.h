// InGameTutorialTextChangeColor: the bobbing tutorial caption about colour boxes.
#pragma once
#include "screens/InGameTutorialTextBobber.h"

class InGameTutorialTextChangeColor : public InGameTutorialTextBobber {
 public:
  InGameTutorialTextChangeColor() : InGameTutorialTextBobber({-3.0f, 5.8f, 0.0f}, 5.65f) {}
};
