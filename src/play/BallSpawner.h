// BallSpawner: the ball magazine on the launcher. Lines the judge's balls up (one in the launch
// slot, the rest in a column at the left edge), throws the slot ball along the traced path at a
// constant speed, glides the next one into the slot, and at the end of each flight removes the
// ball and asks the judge how the stage stands.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "core/ColorType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/tween/Tweens.h"
#include "play/BallSkin.h"
#include "play/GuideLineDrawer.h"
#include "play/SceneRef.h"

class BallGlow;
class BallThrower;
class InputManager;
class StageSetter;
class UserData;

class BallSpawner : public eng::Component {
 public:
  static constexpr float speedConstant = 17.0f;  // world units per second
  // Local to the launcher.
  static constexpr eng::Vec3 kLaunchSlot{0.26f, 0.55f, 0.0f};
  // World position of the ball at list position i >= 1; the next to be thrown is lowest.
  static constexpr eng::Vec3 QueuePosition(int i) {
    return {-5.45f, static_cast<float>(i - 1) * 1.1f - 8.17f, 0.0f};
  }

  // Set in the scene.
  InputManager* inputManager = nullptr;
  GuideLineDrawer* guideLine = nullptr;
  StageSetter* stageSetter = nullptr;
  eng::Template ball;
  // The skins' looks by number, and the progress store that says which one the player wears
  // (either missing: the plain ball).
  std::vector<BallSkinLook> skinLooks;
  UserData* userData = nullptr;

  // Filled by the judge, in throwing order.
  std::vector<ColorType> spawnBallColorTypeList;

  eng::Transform* thisTrans = nullptr;
  BallGlow* ballGlow = nullptr;  // on the launcher's first child
  // Balls not yet thrown; entry 0 is in (or gliding into) the launch slot.
  std::vector<BallThrower*> spawnBallList;
  eng::Tween ballFireTween;
  SceneRef fireBall;
  BallThrower* tmpBall = nullptr;

  void Awake() override;

  void SpawnBall();
  void ThrowBall(std::span<const eng::Vec3> pathPointList);
  // The flight time of a path in seconds.
  static float SetSpeed(std::span<const eng::Vec3> pointList);
  void ResetSpawner();
  void DestroyFireBall();
  // Ends a flight without its end action: the ball goes, the judge is not asked, aiming is
  // back. A stage already decided (a skip) must not be judged again by its last flight.
  void CancelFireBall();

  void SortBall();
  void ResortBall();
  void EquipBall();
  void DestroyBall(eng::GameObject* firedBall);
  // The path of the last throw (empty before the first).
  std::span<const eng::Vec3> thrownPath() const { return {firePath_.data(), firePathCount_}; }

 private:
  static void SetShape(BallThrower& b, bool on);
  const BallSkinLook& LookInUse() const;

  // The thrown path, copied at the throw: later traces rewrite the tracer's list.
  std::array<eng::Vec3, GuideLineDrawer::kMaxPathPoints> firePath_{};
  size_t firePathCount_ = 0;
  eng::Tween glideTween_;  // the current ball's glide into the slot
};
