// Stage0: a stage laid out directly in the scene with a fixed ball list; lines its balls up
// when enabled and resets its stars when disabled.
#pragma once
#include <vector>

#include "core/ColorType.h"
#include "platform/engine/Component.h"

class BallSpawner;
class Star;

class Stage0 : public eng::Component {
 public:
  BallSpawner* ballSpawner = nullptr;
  std::vector<ColorType> thisStageBall;
  std::vector<Star*> starList;

  void OnEnable() override;
  void OnDisable() override;
  void ResetStage();
};
