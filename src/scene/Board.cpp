/*
 * Assembles the world half of the game scene in one pass and returns pointers to what it made in a
 * Board. Services come first, then the camera and walls, the two stage roots, the launcher, the
 * guide line, the input object and the object holding the stage loader and maker. Several of these
 * refer to each other, so a reference is filled in only once both of its ends exist. The pieces
 * themselves are not placed here: the loader is handed their templates.
 */
#include "scene/Board.h"

#include <memory>

#include "pieces/StageSetter.h"
#include "platform/input/FingerInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/DottedLine.h"
#include "platform/render/Picture.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "play/BallSpawner.h"
#include "play/GuideLineDrawer.h"
#include "play/InputManager.h"
#include "scene/BallTemplates.h"
#include "scene/BoardGeometry.h"
#include "scene/BoardTemplates.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"

namespace scene {
namespace {

constexpr eng::Vec3 kDefaultLauncherPos{0.0f, -7.5f, 0.0f};
constexpr int kWallSortingOrder = 5;
const eng::Color kWallColor = eng::Color::bytes(58, 66, 92);
const eng::Color kBackgroundColor = eng::Color::bytes(24, 27, 41);

// A wall is a box on the outside of the play line, so the line itself is where paths reflect.
eng::GameObject& addWall(eng::World& world, eng::GameObject& parent, const char* name, const char* tag,
                         eng::Vec2 centre, eng::Vec2 size, const eng::PicturePtr& art) {
  eng::GameObject& wall = world.CreateObject(name, &parent);
  wall.setTag(tag);
  wall.transform().setLocalPosition({centre, 0});
  wall.AddComponent<eng::BoxCollider2D>(size);
  auto& sprite = wall.AddComponent<eng::SpriteRenderer>(art);
  sprite.setDrawMode(eng::SpriteDrawMode::Sliced);
  // The same size goes to the collider and to the picture, so what is drawn is what a ball or path
  // hits.
  sprite.setSize(size);
  sprite.setColor(kWallColor);
  sprite.setSortingOrder(kWallSortingOrder);
  return wall;
}

void buildWalls(eng::World& world) {
  using namespace board;
  eng::GameObject& walls = world.CreateObject("Walls");
  auto art = eng::pictures::roundedRect(32, 32, 8);
  art->pixelsPerUnit = 100.0f;
  const float t = kWallThickness;
  // Both lengths include the thickness at each end, so the boxes overlap at the corners and leave
  // no gap: h is 9 + 9 + 0.8 = 18.8 and w is 6 + 6 + 0.8 = 12.8.
  const float h = kWallTopY - kFloorY + 2 * t;
  const float w = kWallRightX - kWallLeftX + 2 * t;
  const float midY = (kWallTopY + kFloorY) / 2;
  // Half the thickness moves the centre outward: at x = -6.2 the box covers -6.4 to -6.0, and its
  // inner face is the play line.
  addWall(world, walls, "WallLeft", kTagReflect, {kWallLeftX - t / 2, midY}, {t, h}, art);
  addWall(world, walls, "WallRight", kTagReflect, {kWallRightX + t / 2, midY}, {t, h}, art);
  addWall(world, walls, "WallTop", kTagReflect, {0, kWallTopY + t / 2}, {w, t}, art);
  // The floor is the one box without the reflect tag; its top face lies at y = -9.
  eng::GameObject& floor = addWall(world, walls, "Floor", kFloorTag, {0, kFloorY - t / 2}, {w, t}, art);
  floor.GetComponent<eng::SpriteRenderer>()->setColor(kWallColor);
}

eng::Camera& buildCamera(eng::World& world) {
  eng::GameObject& cam = world.CreateObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<eng::Camera>();
  // The orthographic size is half the height of the view, so 11.04 shows 1.64 units beyond the top
  // wall's outer edge at 9.4.
  camera.setOrthographicSize(board::kOrthographicSize);
  camera.setBackgroundColor(kBackgroundColor);
  return camera;
}

StageSetter& buildStageRoot(eng::World& world, const char* name) {
  eng::GameObject& root = world.CreateObject(name);
  return root.AddComponent<StageSetter>();
}

}  // namespace

void addBoardSystems(eng::World& world) {
  if (!world.system<eng::Screen>()) world.AddSystem(std::make_unique<eng::Screen>());
  if (!world.system<eng::Tweens>()) world.AddSystem(std::make_unique<eng::Tweens>(world));
  if (!world.system<eng::Physics2D>()) world.AddSystem(std::make_unique<eng::Physics2D>());
  if (!world.system<eng::DottedLine>()) world.AddSystem(std::make_unique<eng::DottedLine>(GuideDotSettings()));
  if (!world.system<eng::FingerInput>()) {
    // The conversion is installed only on an input system created here; one that was already
    // present keeps its own.
    auto& input = world.AddSystem(std::make_unique<eng::FingerInput>());
    // The camera is looked up for each conversion, so a later change of zoom or camera counts at
    // once. Without a main camera the pixel position is passed on unchanged.
    input.setScreenToWorld([&world](eng::Vec2 px) {
      eng::Camera* cam = eng::Camera::main(world);
      return cam ? cam->screenToWorldPoint(px).xy() : px;
    });
  }
}

Board buildBoard(eng::World& world) {
  addBoardSystems(world);
  Board b;
  b.camera = &buildCamera(world);
  buildWalls(world);

  b.stageSetter = &buildStageRoot(world, "StageRoot");
  b.stageRoot = &b.stageSetter->gameObject();
  b.saveStageSetter = &buildStageRoot(world, "SaveStage");
  b.saveStage = &b.saveStageSetter->gameObject();
  b.saveStage->SetActive(false);

  const BoardTemplates templates = buildBoardTemplates();
  b.launcher = &world.Instantiate(templates.launcher);
  b.launcher->setName("Lighter");
  // The starting place is 1.5 units above the floor line at -9.
  b.launcher->transform().setPosition(kDefaultLauncherPos);
  // The launcher template must carry a BallSpawner: the pointer is used below without a check.
  b.ballSpawner = b.launcher->GetComponent<BallSpawner>();

  eng::GameObject& guide = world.CreateObject("GuideLine");
  b.guideLine = &guide.AddComponent<GuideLineDrawer>();
  b.guideLine->DrawPointCount = kGuideDrawPointCount;

  eng::GameObject& input = world.CreateObject("InputManager");
  b.inputManager = &input.AddComponent<InputManager>();
  b.inputManager->guideLine = b.guideLine;
  b.inputManager->ballSpawner = b.ballSpawner;
  input.SetActive(false);

  b.ballSpawner->inputManager = b.inputManager;
  b.ballSpawner->guideLine = b.guideLine;
  // Both stage roots know the one spawner, but the spawner reports to the play root only.
  b.ballSpawner->stageSetter = b.stageSetter;
  b.stageSetter->ballSpawner = b.ballSpawner;
  b.saveStageSetter->ballSpawner = b.ballSpawner;

  // Loader and maker share an object, and buildEditor reaches it through the loader to add the
  // saver beside them.
  eng::GameObject& maker = world.CreateObject("StageMaker");
  b.stageLoader = &maker.AddComponent<StageLoader>();
  b.stageMaker = &maker.AddComponent<StageMaker>();
  b.stageMaker->stageLoader = b.stageLoader;
  StageLoader& loader = *b.stageLoader;
  loader.lighter = b.launcher;
  loader.stageSetter = b.stageSetter;
  loader.saveStage = b.saveStage;
  // The loader's field names do not match the template names: boxObj takes the bar and triangleObj
  // takes the colour box. Check both sides before swapping a template.
  loader.starObj = templates.bulb;
  loader.boxObj = templates.bar;
  loader.triangleObj = templates.box;
  loader.prisonObj = templates.prison;
  loader.keyObj = templates.key;
  loader.bateryObj = templates.battery;
  loader.arrowObj = templates.arrow;
  return b;
}

}  // namespace scene
