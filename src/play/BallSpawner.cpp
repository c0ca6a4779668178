// BallSpawner: lining up, throwing, gliding the next ball in, and the end of a flight.
#include "play/BallSpawner.h"

#include <algorithm>

#include "core/VaskUtil.h"
#include "pieces/StageSetter.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "play/BallGlow.h"
#include "play/BallThrower.h"
#include "play/InputManager.h"
#include "progress/UserData.h"

namespace {
constexpr float kGrowSeconds = 0.2f;
constexpr float kGlideSeconds = 0.5f;
}  // namespace

void BallSpawner::Awake() {
  thisTrans = &transform();
  const auto& children = gameObject().children();
  if (!children.empty()) ballGlow = children.front()->GetComponent<BallGlow>();
  if (!ballGlow) eng::log::warn("BallSpawner: the launcher's first child carries no BallGlow");
}

void BallSpawner::SetShape(BallThrower& b, bool on) {
  if (auto* shape = b.gameObject().GetComponent<eng::Collider2D>()) shape->setEnabled(on);
}

void BallSpawner::SpawnBall() {
  for (ColorType colour : spawnBallColorTypeList) {
    eng::GameObject& obj = world().Instantiate(ball, &gameObject());
    obj.transform().setPosition({0, 0, 0});
    obj.transform().setRotationZ(0);
    auto* thrower = obj.GetComponent<BallThrower>();
    if (!thrower) {
      eng::log::error("BallSpawner: the ball template carries no BallThrower");
      world().Destroy(&obj);
      continue;
    }
    spawnBallList.push_back(thrower);
    thrower->SetColor(colour);
    if (auto* skin = obj.GetComponent<BallSkin>()) skin->Wear(LookInUse());
    SetShape(*thrower, false);  // queued balls touch nothing
  }
  SortBall();
}

const BallSkinLook& BallSpawner::LookInUse() const {
  static const BallSkinLook plain;
  if (!userData) return plain;
  const auto skin = static_cast<size_t>(userData->skinInUse);
  return skin < skinLooks.size() ? skinLooks[skin] : plain;
}

void BallSpawner::SortBall() {
  if (spawnBallList.empty()) return;  // nothing lined up: glow and launch point stay as they were
  for (size_t i = 0; i < spawnBallList.size(); ++i) {
    BallThrower& b = *spawnBallList[i];
    if (i == 0) {
      if (ballGlow) ballGlow->SpawnBallGlow(VaskUtil::ReturnColor(b.ballColor));
      b.transform().setLocalPosition(kLaunchSlot);
      SetShape(b, true);
    } else {
      b.transform().setPosition(QueuePosition(static_cast<int>(i)));
    }
  }
  if (guideLine) guideLine->startPos = &spawnBallList.front()->gameObject();
}

float BallSpawner::SetSpeed(std::span<const eng::Vec3> pointList) {
  float length = 0;
  for (size_t i = 1; i < pointList.size(); ++i) length += (pointList[i] - pointList[i - 1]).length();
  return length / speedConstant;
}

void BallSpawner::ThrowBall(std::span<const eng::Vec3> pathPointList) {
  auto* tweens = world().system<eng::Tweens>();
  if (spawnBallList.empty() || pathPointList.size() < 2 || !tweens) {
    eng::log::error("BallSpawner: ThrowBall needs a ball in the slot and a path of two or more points");
    return;
  }
  BallThrower& thrown = *spawnBallList.front();
  // A ball thrown before its glide ended (a short flight gave aiming back early) must not be
  // equipped by that glide later, and it flies with its shape on like any thrown ball.
  if (glideTween_.isActive() && tmpBall == &thrown) {
    glideTween_.kill();
    SetShape(thrown, true);
  }

  if (inputManager) inputManager->setEnabled(false);
  if (ballGlow) ballGlow->DisAppearGlow();
  eng::GameObject* obj = &thrown.gameObject();
  fireBall = obj;
  // The flight and the ball's size run on the physics step clock: the same throw meets the
  // same pieces at the same steps, whatever the frame rate or the frame it was thrown in.
  tweens->scale(obj->transform(), {1, 1, 1}, kGrowSeconds).setEase(eng::Ease::Linear).setFixedUpdate();

  const size_t count = std::min(pathPointList.size(), firePath_.size());
  if (count < pathPointList.size()) eng::log::warn("BallSpawner: path cut to ", count, " points");
  std::copy_n(pathPointList.begin(), count, firePath_.begin());
  firePathCount_ = count;
  const std::span<const eng::Vec3> path(firePath_.data(), count);
  ballFireTween = tweens->path(obj->transform(), path, SetSpeed(path))
                      .setEase(eng::Ease::Linear)
                      .setFixedUpdate()
                      .onComplete([this, obj] { DestroyBall(obj); });

  spawnBallList.erase(spawnBallList.begin());
  ResortBall();
}

void BallSpawner::ResortBall() {
  auto* tweens = world().system<eng::Tweens>();
  for (size_t i = 0; i < spawnBallList.size(); ++i) {
    BallThrower& b = *spawnBallList[i];
    if (i == 0) {
      tmpBall = &b;
      if (tweens) {
        glideTween_ = tweens->moveLocal(b.transform(), kLaunchSlot, kGlideSeconds)
                          .setEase(eng::Ease::Linear)
                          .onComplete([this] { EquipBall(); });
      }
    } else {
      b.transform().setPosition(QueuePosition(static_cast<int>(i)));
    }
  }
  // The trace starts from the gliding ball wherever it is.
  if (!spawnBallList.empty() && guideLine) guideLine->startPos = &spawnBallList.front()->gameObject();
}

void BallSpawner::EquipBall() {
  if (!tmpBall) return;
  SetShape(*tmpBall, true);
  if (ballGlow) ballGlow->SpawnBallGlow(VaskUtil::ReturnColor(tmpBall->ballColor));
}

void BallSpawner::DestroyBall(eng::GameObject* firedBall) {
  world().Destroy(firedBall);
  if (stageSetter) stageSetter->CheckStageClear(static_cast<int>(spawnBallList.size()));
  if (inputManager) inputManager->setEnabled(true);
}

void BallSpawner::ResetSpawner() {
  for (BallThrower* b : spawnBallList) world().Destroy(&b->gameObject());
  spawnBallList.clear();
  spawnBallColorTypeList.clear();
  glideTween_ = {};
  tmpBall = nullptr;
}

void BallSpawner::DestroyFireBall() {
  // Finishing the flight runs its end action: the ball goes, the judge is asked, aiming is back.
  ballFireTween.kill(true);
  if (eng::GameObject* obj = fireBall.get()) world().Destroy(obj);
}

void BallSpawner::CancelFireBall() {
  if (!ballFireTween.isActive()) return;
  ballFireTween.kill(false);
  if (eng::GameObject* obj = fireBall.get()) world().Destroy(obj);
  if (inputManager) inputManager->setEnabled(true);
}
