/*
 * Builds the world that the aiming and throwing tests share. The constructor adds the systems,
 * then the tracer, the aiming component, the launcher and the judge with its screens, and links
 * these last by pointer, once both ends of each link exist. It adds no walls and no balls: a test
 * calls addWalls and lineUp itself, so it can also run on an open board or with an empty magazine.
 */
#include "PlayBoard.h"

namespace play_test {

PlayBoard::PlayBoard() {
  tweens = &world.AddSystem(std::make_unique<eng::Tweens>());
  physics = &world.AddSystem(std::make_unique<eng::Physics2D>());
  input = &world.AddSystem(std::make_unique<eng::FingerInput>());
  dots = &world.AddSystem(std::make_unique<eng::DottedLine>(scene::GuideDotSettings()));
  input->setScreenToWorld([](eng::Vec2 px) { return px; });

  guide = &world.CreateObject("GuideLine").AddComponent<GuideLineDrawer>();
  guide->DrawPointCount = scene::kGuideDrawPointCount;
  aim = &world.CreateObject("InputManager").AddComponent<InputManager>();

  launcher = &world.Instantiate(scene::LauncherTemplate(scene::buildBallArt()));
  launcher->transform().setPosition(kLauncherPos);
  spawner = launcher->GetComponent<BallSpawner>();

  judge = &world.CreateObject("StageRoot").AddComponent<StageSetter>();
  eng::GameObject& clearScreen = world.CreateObject("ClearUI");
  clearUI = &clearScreen.AddComponent<ClearUI>();
  clearScreen.SetActive(false);
  eng::GameObject& failScreen = world.CreateObject("FailUI");
  failUI = &failScreen.AddComponent<FailUI>();
  failScreen.SetActive(false);
  judge->ballSpawner = spawner;
  judge->clearUI = clearUI;
  judge->failUI = failUI;

  aim->guideLine = guide;
  aim->ballSpawner = spawner;
  spawner->inputManager = aim;
  spawner->guideLine = guide;
  spawner->stageSetter = judge;
}

eng::GameObject& PlayBoard::addBox(const char* name, eng::Vec2 centre, eng::Vec2 size, const char* tag) {
  eng::GameObject& o = world.CreateObject(name);
  o.setTag(tag);
  o.transform().setPosition({centre, 0});
  o.AddComponent<eng::BoxCollider2D>(size);
  return o;
}

void PlayBoard::addWalls() {
  using namespace board;
  const float t = kWallThickness;
  // The boxes are moved out by half their thickness, so their inner faces lie on the board's
  // limits; the extra 2 * t makes them overlap at the corners and leaves no gap.
  const float h = kWallTopY - kFloorY + 2 * t;
  const float w = kWallRightX - kWallLeftX + 2 * t;
  const float midY = (kWallTopY + kFloorY) / 2;
  addBox("WallLeft", {kWallLeftX - t / 2, midY}, {t, h}, kTagReflect);
  addBox("WallRight", {kWallRightX + t / 2, midY}, {t, h}, kTagReflect);
  addBox("WallTop", {0, kWallTopY + t / 2}, {w, t}, kTagReflect);
  addBox("Floor", {0, kFloorY - t / 2}, {w, t}, kFloorTag);
}

void PlayBoard::lineUp(std::vector<ColorType> colours) {
  // Drops balls and colours left from an earlier call, so the new colours start at the slot.
  spawner->ResetSpawner();
  spawner->spawnBallColorTypeList = std::move(colours);
  spawner->SpawnBall();
}

bool PlayBoard::collides(const BallThrower& b) const {
  auto* shape = b.gameObject().GetComponent<eng::Collider2D>();
  return shape && shape->enabled();
}

// Needs a lined-up ball, since front on an empty list is undefined.
eng::Vec3 PlayBoard::slot() const { return spawner->spawnBallList.front()->transform().position(); }

}  // namespace play_test
