// DesktopHost: what the desktop gives the shared front-end: a portrait window fitted to the
// display, the data folder (--data-dir or the user's), links through xdg-open, the daily report
// over libcurl, and frame pacing by sleeping to the deadline.
#pragma once
#include <memory>

#include "app/frontend/FrontEnd.h"

namespace scene {
class DesktopPublisher;
}

namespace desktop {

using frontend::kExitFailed;
using frontend::kExitNoDisplay;
using frontend::kExitOk;
using frontend::kExitUsage;

// With no display to reach, SDL falls back on video drivers that show nothing (offscreen,
// dummy); only a driver the user named on purpose (SDL_VIDEODRIVER) counts then. Call after
// the video system started.
bool onRealDisplay();

class DesktopHost final : public frontend::Host {
 public:
  DesktopHost();
  ~DesktopHost() override;

  SDL_Window* openWindow(const frontend::Options& options, int& exitCode) override;
  std::filesystem::path dataDir(const frontend::Options& options) override;
  eng::LinkOpener* linkOpener(const frontend::Options& options) override;
  bool keysAndMouseOnly() const override { return SDL_GetNumTouchDevices() == 0; }
  void placePublisher(eng::World& world, eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events,
                      const std::filesystem::path& dataDir) override;
  // A minimised or hidden window waits unseen, focus rule or not.
  bool pausesWhenHidden() const override { return true; }
  void pace(TimePoint frameStart, int fps) override;
  void idle() override;
  void rest(TimePoint until) override;
  void shutdown() override;
  DailyJobFactory dailyMaker() override;
  void share(const std::string& text) override;

 private:
  std::unique_ptr<eng::SystemLinkOpener> links_;
  std::unique_ptr<scene::DesktopPublisher> publisher_;  // the daily access report's services
};

}  // namespace desktop
