#include "scene/ClearScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/ClearUI.h"

namespace scene {

ClearScreen buildClearScreen(eng::World& world, eng::GameObject& parent, const ClearScreenOptions& options) {
  ClearScreen out;
  eng::GameObject& root = world.CreateObject("ClearUI", &parent);
  root.AddComponent<eng::RectTransform>();
  out.root = &root;
  out.clearUI = &root.AddComponent<ClearUI>();
  out.clearUI->inputManager = options.inputManager;
  out.clearUI->loader = options.loader;
  root.SetActive(false);
  return out;
}

}  // namespace scene
