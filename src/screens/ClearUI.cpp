#include "screens/ClearUI.h"

// The full clear screen (stars, captions, buttons) is built with the screens; until then the
// judge's hand-over is recorded so play can be checked headless.
void ClearUI::ClearStage(int remainBallCount, int getCoinCount) {
  lastRemainBallCount = remainBallCount;
  lastCoinCount = getCoinCount;
}
