// CaptionPlacer: keeps a tutorial caption's plate readable. The caption bobs at its fixed
// place; its plate is offset from there by the least distance that keeps the plate, over the
// whole bob, inside the walls and clear of every piece drawn on the board. Placed once per
// stage start: on the first frame after the caption is shown, when the board is built.
#pragma once
#include <functional>
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace scene {

class CaptionPlacer : public eng::Component {
 public:
  // Set in the scene.
  eng::GameObject* stageRoot = nullptr;  // the pieces to keep clear of are under it
  eng::Transform* plate = nullptr;       // the plate layer, offset in board units
  eng::Vec2 plateSize{0, 0};             // board units
  std::function<eng::Vec2()> fit;        // sizes the plate to its words now; gives plateSize

  // Board units: the gap kept to the walls and to the pieces.
  static constexpr float kGap = 0.2f;
  // The plate's offset from the caption: the nearest one (on a grid of kStep) whose plate,
  // swept from `top` down to `low` (its centre at the caption's place at the top and the
  // bottom of the bob), stays inside `area` and off every rectangle of `pieces`. With none
  // the least covering one wins.
  static constexpr float kStep = 0.1f;
  static constexpr float kReach = 4.0f;
  static eng::Vec2 Place(eng::Vec2 top, float low, eng::Vec2 size, eng::Rect area, std::span<const eng::Rect> pieces);

  void OnEnable() override { pending_ = true; }
  void Update() override;

  // The world rectangle that a sprite draws, for what the plate must keep clear of.
  static bool drawnRect(const eng::GameObject& piece, eng::Rect& out);

 private:
  void PlaceNow();
  bool pending_ = false;
};

}  // namespace scene
