// ParticleStopAction: hides a one-shot particle object once its burst is spent, so that showing
// it again plays it again (the clear screen's confetti on every clear).
#pragma once
#include "platform/engine/Component.h"

namespace scene {

class ParticleStopAction : public eng::Component {
 public:
  void OnEnable() override { seenAlive_ = false; }
  void Update() override;

 private:
  bool seenAlive_ = false;  // the burst comes at the first step after showing
};

}  // namespace scene
