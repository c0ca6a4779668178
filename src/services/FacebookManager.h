// FacebookManager: starts the social network's app-events SDK, reports app activations, and
// sends the three gameplay events ("launch", "try", "clear"), each with the player's retention
// day. While the SDK's own screens cover the game, game time stands still.
#pragma once
#include <memory>
#include <string_view>

#include "platform/device/AppEvents.h"
#include "platform/engine/Component.h"

class Retention;

class FacebookManager : public eng::Component {
 public:
  static FacebookManager* instance;

  // Set in the scene.
  ::Retention* Retention = nullptr;
  eng::AppEvents* appEvents = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void LaunchApp();
  void TryStage(int stageNum);
  void ClearStage(int stageNum, int starCount);

  // The SDK's initialisation-complete answer.
  void InitCallback();
  // The SDK's screens showing (false) or hiding (true) the game.
  void OnHideGame(bool isGameShown);
  // The app going to the background (true) or coming back (false). The front-end calls this.
  void OnApplicationPause(bool pauseStatus);

 private:
  void logEvent(std::string_view name, eng::AppEventParams params);
  int retentionDay(std::string_view eventName, bool& known);
  // Wraps an SDK answer so it runs inside the host's failure boundary, and not at all once
  // this component is gone.
  template <class F>
  auto guarded(const char* callbackName, F fn);

  std::shared_ptr<char> alive_ = std::make_shared<char>();  // SDK answers hold it weakly
};
