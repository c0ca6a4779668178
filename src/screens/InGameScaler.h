// InGameScaler: on screens narrower than 1:2 shrinks its object (the board) to iPhoneXScale and
// publishes that factor in the static `scale`. Once, when created; a resizable window asks
// again through Refit.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class InGameScaler : public eng::Component {
 public:
  float iPhoneXScale = 0.9f;
  static float scale;  // 1 until a narrow screen sets it

  void Awake() override;
  // Shrunk or back to the scene's scale for the screen as it is now.
  void Refit();

 private:
  eng::Vec3 sceneScale_{1, 1, 1};
};
