// AppEventsLocal: the app-events SDK on a machine with no social network. Initialisation
// completes a few frames after it is asked for, as the real one does, and every activation and
// event becomes one JSON line appended to a log file (events.log in the data folder), so a
// person can read what would have been sent:
//
//   {"type":"activateApp"}
//   {"type":"event","name":"clear","valueToSum":1,"parameters":{"retention":0,"stage":0,"starcount":0}}
//
// Add it to the World as a system (answers are delivered at the start of a frame, before input).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/AppEvents.h"
#include "platform/engine/System.h"

namespace eng {

class AppEventsLocal final : public AppEvents, public System {
 public:
  struct Options {
    std::filesystem::path logFile;  // empty: keep nothing, only answer; else appended, 0600, no links followed
    int initFrames = 2;             // frames until an init attempt ends
    bool initSucceeds = true;       // false to try the game's failure path on a desktop
  };
  explicit AppEventsLocal(Options options);

  bool isInitialized() const override { return initialized_; }
  void init(InitDone onDone, HideHandler onHide = {}) override;
  void activateApp() override;
  void logAppEvent(std::string_view name, float valueToSum, const AppEventParams& params) override;
  // Answers at the next frame with no link: a local install has no install source.
  void fetchDeferredAppLink(AppLinkHandler onResult) override;

  // The SDK's own screen covering (false) or uncovering (true) the game.
  void showOwnScreen(bool covering);

  void onInput(World&) override;

  // Lines written so far this run, for the desktop overlay and tests.
  const std::vector<std::string>& sent() const { return sent_; }

 private:
  struct PendingInit {
    int framesLeft;
    InitDone onDone;
  };
  void append(std::string line);

  Options options_;
  bool initialized_ = false;
  HideHandler onHide_;
  std::vector<PendingInit> inits_;
  std::vector<AppLinkHandler> linkQueries_;
  std::vector<std::string> sent_;
  bool failing_ = false;  // the log file could not be written; quiet until it can
};

// One JSON line for an event, keys in the order above, parameters in their given order.
std::string appEventJsonLine(std::string_view name, float valueToSum, const AppEventParams& params);

}  // namespace eng
