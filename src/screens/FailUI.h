// FailUI: the fail screen, opened by the judge when the last ball ends without a clear.
#pragma once
#include "platform/engine/Component.h"

class FailUI : public eng::Component {
 public:
  virtual void FailStage();
  int failCount = 0;
};
