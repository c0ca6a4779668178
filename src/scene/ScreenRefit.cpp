#include "scene/ScreenRefit.h"

#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "scene/BoardZoom.h"
#include "screens/BtnScaleSetter.h"
#include "screens/InGameScaler.h"
#include "screens/ResolutionSetter.h"
#include "screens/StageScrollView.h"

namespace scene {

// Started after the fitting components it drives, which fitted to the screen as it is now.
void ScreenRefit::Start() {
  if (const auto* screen = world().system<eng::Screen>()) seen_ = screen->changes();
}

void ScreenRefit::Update() {
  const auto* screen = world().system<eng::Screen>();
  if (!screen || !screen->resizable() || screen->changes() == seen_) return;
  seen_ = screen->changes();
  if (resolution) resolution->Refit();
  if (scaler) scaler->Refit();
  if (zoom) zoom->Apply();
  if (buttons) buttons->Refit();
  if (stageList) stageList->Refit();
}

}  // namespace scene
