// FakeAppEvents: an app-events SDK that records every call as a line and completes
// initialisation only when the test says so.
#pragma once
#include <string>
#include <vector>

#include "platform/device/AppEvents.h"

namespace servicestest {

class FakeAppEvents final : public eng::AppEvents {
 public:
  bool initialized = false;
  std::vector<std::string> calls;  // "init", "init+hide", "activate", "event try 1 retention=0 stage=1"
  std::vector<InitDone> pendingInits;
  HideHandler hide;

  bool isInitialized() const override { return initialized; }
  void init(InitDone onDone, HideHandler onHide) override {
    calls.push_back(onHide ? "init+hide" : "init");
    pendingInits.push_back(std::move(onDone));
    if (onHide) hide = std::move(onHide);
  }
  void activateApp() override { calls.push_back("activate"); }
  void logAppEvent(std::string_view name, float valueToSum, const eng::AppEventParams& params) override {
    std::string line = "event " + std::string(name) + " " + std::to_string(valueToSum).substr(0, 3);
    for (const auto& [key, value] : params) line += " " + key + "=" + std::to_string(value);
    calls.push_back(line);
  }
  void fetchDeferredAppLink(AppLinkHandler) override { calls.push_back("fetchAppLink"); }

  // Ends every pending init attempt, successful or not.
  void finishInit(bool succeeded) {
    initialized = succeeded;
    auto due = std::move(pendingInits);
    pendingInits.clear();
    for (auto& done : due) done();
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind("event ", 0) == 0) out.push_back(c);
    return out;
  }
};

}  // namespace servicestest
