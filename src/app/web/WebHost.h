// WebHost: what the browser page gives the shared front-end. The canvas is the window (sized by
// the page's style, drawn at the device pixel ratio); progress and the events log live in
// /data, a folder kept in IndexedDB and copied there after every frame that wrote to it; links
// open in a new tab; pulses go to navigator.vibrate; the daily report goes through the
// browser's fetch, its host read from the settings.ini served beside the page. The browser's
// animation frames pace the loop, and a hidden page is the background.
#pragma once
#include <cstdint>
#include <memory>

#include "app/frontend/FrontEnd.h"
#include "app/web/FetchHttp.h"
#include "platform/device/DeviceFactsDesktop.h"
#include "services/Host.h"

namespace web {

constexpr const char* kDataDir = "/data";  // mounted on IndexedDB by the page before main
constexpr const char* kPageDir = "/page";  // what the page fetched beside itself (settings.ini)

class WebLinkOpener final : public eng::LinkOpener {
 protected:
  bool launch(const std::string& url) override;
};

class WebHaptics final : public eng::Haptics {
 public:
  void pulse(eng::HapticType type) override;
};

class WebHost final : public frontend::Host {
 public:
  SDL_Window* openWindow(const frontend::Options& options, int& exitCode) override;
  std::filesystem::path dataDir(const frontend::Options& options) override;
  eng::LinkOpener* linkOpener(const frontend::Options& options) override;
  std::filesystem::path settingsDir(const std::filesystem::path&) override { return kPageDir; }
  eng::Haptics* deviceHaptics() override { return &haptics_; }
  void placePublisher(eng::World& world, eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events,
                      const std::filesystem::path& dataDir) override;
  // A page has no file to attach, and a recording growing every frame would be copied to
  // IndexedDB with every commit.
  bool recordsRuns() const override { return false; }
  bool pausesOnFocusLoss() const override { return false; }
  bool pausesWhenHidden() const override { return true; }
  // The page asks its canvas to keep the drawing buffer (pre.js), so a resting frame is drawn
  // only where it changed instead of the whole phone-sized canvas in the browser's rasteriser.
  bool keepsFrame() const override;
  bool opensSoundLater() const override { return true; }
  void afterFrame() override;
  // A paused game stops the page's loop until it is shown again; a resting one until its next
  // frame is due or a touch, a key or a resize comes (the page wakes it, lumen_wake), so the
  // page asks for no animation frames in between.
  void idle() override;
  void rest(TimePoint until) override;
  void wake();
  void shutdown() override { publisher_.reset(); }
  DailyJobFactory dailyMaker() override;
  // The browser's share sheet where it has one, the clipboard otherwise.
  void share(const std::string& text) override;

 private:
  struct Publisher {
    Publisher(eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events, const std::filesystem::path& dataDir);
    std::string accessHost;
    eng::DesktopDeviceFacts device;
    FetchHttpClient http;
    Vornel::Host host;
  };

  WebLinkOpener links_;
  WebHaptics haptics_;
  std::unique_ptr<Publisher> publisher_;
  uint64_t stored_ = 0;  // what the data folder looked like at the last copy to IndexedDB
  void sleep(int ms);
  bool asleep_ = false;  // the page's loop is stopped until wake()
};

// A fingerprint of the folder's files (names, sizes, change times, file numbers): a replaced
// preference file or a longer log changes it.
uint64_t folderPrint(const std::filesystem::path& dir);

}  // namespace web
