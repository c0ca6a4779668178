// GuideLineDrawer: traces the path the next ball would fly, from the ball in the launch slot
// towards the finger, reflecting off walls and bulbs, and shows its first segments dotted.
// The ball never bounces physically: it flies this polyline.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "play/SceneRef.h"

namespace eng {
class DottedLine;
class Physics2D;
}  // namespace eng

class GuideLineDrawer : public eng::Component {
 public:
  static constexpr int maxLineCount = 30;
  // Launch point, every reflection, end point.
  static constexpr int kMaxPathPoints = maxLineCount + 2;

  // The ball waiting in the launch slot; set by the magazine. Empty once that ball is gone.
  SceneRef startPos;
  // How many leading points the dotted line joins; the editor switches 3 (play) / 7 (edit).
  int32_t DrawPointCount = 3;
  // Reused by every trace; a holder of the reference sees each later trace.
  std::vector<eng::Vec3> hitPointList;

  GuideLineDrawer();
  void Awake() override;

  // dirVec is the aim point on the board, not a direction.
  void DrawGuide(eng::Vec3 dirVec);
  void InitHitPointList();
  void ConnectPoint();
  std::vector<eng::Vec3>& ReturnPointList() { return hitPointList; }

 private:
  static bool Reflects(const eng::GameObject& hit);
  void Trace(eng::Vec3 dirVec);

  eng::Physics2D* physics_ = nullptr;
  eng::DottedLine* dottedLine_ = nullptr;
  // The last trace and what it was traced from: the aim's and the launch point's exact bits, the
  // physics' ray version and the world's destroy requests. A finger held still traces nothing
  // again.
  struct TraceKey {
    const eng::GameObject* start = nullptr;
    uint32_t bits[6] = {};
    uint64_t rayVersion = 0, destroyed = 0;
    bool operator==(const TraceKey&) const = default;
  };
  bool traced_ = false;
  TraceKey tracedFrom_;
  std::vector<eng::Vec3> tracedPath_;
};
