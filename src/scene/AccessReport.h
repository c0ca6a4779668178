// AccessReport: places the publisher's EveryDay in a scene loaded at start, and bundles what a
// desktop front-end owns for it. The endpoint host comes from the deployment's settings
// (LUMEN_ACCESS_HOST in the environment, or access_host in the data folder's settings.ini);
// with none set the report is skipped with one log line. A private certificate authority for
// the endpoint may be named the same way (LUMEN_ACCESS_CA_FILE / access_ca_file); without it
// the system's trusted certificates are used. Certificates are always verified.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device/DataDir.h"
#include "platform/device/DeviceFactsDesktop.h"
#include "platform/device/HttpCurl.h"
#include "platform/engine/World.h"
#include "services/Host.h"

namespace Vornel {
class EveryDay;
}

namespace scene {

constexpr const char* kAccessHostEnv = "LUMEN_ACCESS_HOST";
constexpr const char* kAccessHostKey = "access_host";
constexpr const char* kAccessCaFileEnv = "LUMEN_ACCESS_CA_FILE";
constexpr const char* kAccessCaFileKey = "access_ca_file";

std::string AccessHostSetting(const std::filesystem::path& dataDir, const eng::EnvLookup& env = nullptr);

// A root object "Vornel.EveryDay" kept across scene loads, reporting to `accessHost` (empty:
// no report). Sets host.accessUrl; `host` outlives the World.
Vornel::EveryDay& PlaceEveryDay(eng::World& world, Vornel::Host& host, std::string_view accessHost);

// The desktop's device facts and HTTPS client with the Host over them, settings read once.
// Lives as long as the front-end's World; not copyable (the Host points into it).
class DesktopPublisher {
 public:
  DesktopPublisher(eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* appEvents,
                   const std::filesystem::path& dataDir, const eng::EnvLookup& env = nullptr);
  DesktopPublisher(const DesktopPublisher&) = delete;
  DesktopPublisher& operator=(const DesktopPublisher&) = delete;

  Vornel::EveryDay& place(eng::World& world) { return PlaceEveryDay(world, host_, accessHost_); }
  const std::string& accessHost() const { return accessHost_; }

 private:
  std::string accessHost_;
  eng::DesktopDeviceFacts device_;
  eng::CurlHttpClient http_;
  Vornel::Host host_;
};

}  // namespace scene
