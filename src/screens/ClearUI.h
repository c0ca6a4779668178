// ClearUI: the clear screen. Shown by the judge with the balls left and the star gain.
#pragma once
#include "platform/engine/Component.h"

class ClearUI : public eng::Component {
 public:
  // Balls left at the clear (0 stays 0 here) and the star gain of this clear.
  virtual void ClearStage(int remainBallCount, int getCoinCount);
  int lastRemainBallCount = -1;
  int lastCoinCount = -1;
};
