// BtnScaleSetter: on screens taller than 9:16, where the canvas is narrower than its 1242
// reference units, shrinks the chosen buttons by the width factor, and the centre button by
// half as much (measured from 1.04). Once, at start; a resizable window asks again through
// Refit, from the buttons' scene scales.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {
class RectTransform;
}

class BtnScaleSetter : public eng::Component {
 public:
  static constexpr float defaultSizeX = 1242.0f;
  static constexpr float defaultSizeY = 2208.0f;

  // Set in the scene.
  std::vector<eng::RectTransform*> btnList;
  eng::RectTransform* btnCenter = nullptr;  // optional

  float resolutionValue = 1.0f;  // the width factor, below 1 on taller screens

  void Start() override;
  void Refit();

 private:
  std::vector<eng::Vec3> sceneScales_;  // btnList's, then btnCenter's
  bool started_ = false;
};
