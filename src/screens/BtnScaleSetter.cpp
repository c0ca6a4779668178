/*
 * Records the scales the buttons have at start and works out each fit from those, so repeated
 * refits never compound.
 */
#include "screens/BtnScaleSetter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

void BtnScaleSetter::Start() {
  sceneScales_.clear();
  // A null button still takes an entry, keeping the indexes in step with btnList; the list must
  // not grow or be reordered afterwards.
  for (eng::RectTransform* btn : btnList) sceneScales_.push_back(btn ? btn->transform().localScale() : eng::Vec3{1, 1, 1});
  sceneScales_.push_back(btnCenter ? btnCenter->transform().localScale() : eng::Vec3{1, 1, 1});
  started_ = true;
  Refit();
}

void BtnScaleSetter::Refit() {
  if (!started_) return;  // its start fits to the screen as it is then
  eng::Vec2 screen = eng::screenSizeOf(world());
  resolutionValue = (defaultSizeY / screen.y) / (defaultSizeX / screen.x);
  const float r = resolutionValue;
  for (size_t i = 0; i < btnList.size(); ++i) {
    if (!btnList[i]) continue;
    eng::Vec3 s = sceneScales_[i];
    btnList[i]->transform().setLocalScale(r < 1.0f ? eng::Vec3{s.x * r, s.y * r, s.z * r} : s);
  }
  if (btnCenter) {
    // A 1242 by 2760 screen gives r = 0.8 and 0.88 here, replacing the centre's scene scale.
    float s = 1.0f + (1.04f - r) * -0.5f;
    btnCenter->transform().setLocalScale(r < 1.0f ? eng::Vec3{s, s, s} : sceneScales_.back());
  }
}
