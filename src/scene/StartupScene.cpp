#include "scene/StartupScene.h"

#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/render/WorkAhead.h"
#include "platform/ui/RectTransform.h"
#include "scene/AccessReport.h"
#include "scene/FlowUi.h"
#include "scene/GameScene.h"
#include "scene/PromotionTiles.h"
#include "scene/ScreenArt.h"
#include "scene/Services.h"
#include "services/CrossPromotion.h"
#include "startup/AsyncSceneTransfer.h"
#include "startup/DonDestroyObj.h"
#include "startup/VornelSplash.h"

namespace scene {

void buildStartupScene(eng::World& world, const GameSceneOptions& options) {
  eng::GameObject& cam = world.CreateObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition({0, 0, -10});
  cam.AddComponent<eng::Camera>().setBackgroundColor(kSplashBackground);

  // Before the logo: the splash finds it by name when it is created.
  world.CreateObject("SceneTransfer").AddComponent<AsyncSceneTransfer>().sceneName = kGameSceneName;

  eng::GameObject& canvas = flowui::canvas(world, "CanvasLogo", 0);
  auto& logo = flowui::at(canvas, "Logo", {0.5f, 0.5f}, {0, 60}, {520, 520});
  flowui::image(logo.gameObject(), buildLogo(), kLogoColor);
  logo.gameObject().AddComponent<VornelSplash>();

  if (options.host && !options.accessHost.empty()) PlaceEveryDay(world, *options.host, options.accessHost);
  // The game scene's sounds are made during the logo, a tone a step, after its first second
  // (a page that has just opened answers first).
  if (auto* ahead = world.system<eng::WorkAhead>()) {
    ahead->holdFor(1.0);
    soundClipsAhead(*ahead, options.soundSampleRate);
  }
  // The promotion clip starts decoding during the logo and carries on in the game scene.
  CrossPromotion& cp = BuildCrossPromotion(world, options.linkOpener, options.promotions);
  cp.gameObject().AddComponent<DonDestroyObj>();
}

}  // namespace scene
