// InGameScaler: on screens narrower than 1:2 shrinks its object (the board) to iPhoneXScale and
// publishes that factor in the static `scale`. Once, when created.
#pragma once
#include "platform/engine/Component.h"

class InGameScaler : public eng::Component {
 public:
  float iPhoneXScale = 0.9f;
  static float scale;  // 1 until a narrow screen sets it

  void Awake() override;
};
