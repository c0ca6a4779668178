// AsyncSceneTransfer: loads the next scene in the background, held back before activation,
// until the splash allows it (Transfer). Sits on the object named "SceneTransfer".
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace eng {
struct AsyncOperation;
}

class AsyncSceneTransfer : public eng::Component {
 public:
  // Set in the scene: the game scene.
  std::string sceneName;

  std::shared_ptr<eng::AsyncOperation> async;

  void Start() override;
  // Lets the loaded scene replace this one (at once if it has finished loading).
  void Transfer();

 private:
  eng::Routine LoadScene();
};
