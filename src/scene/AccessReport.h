// AccessReport: places the publisher's EveryDay in a scene loaded at start, with the endpoint
// host taken from the deployment's settings (LUMEN_ACCESS_HOST in the environment, or
// access_host in the data folder's settings.ini). With no host set, the report is skipped.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device/DataDir.h"
#include "platform/engine/World.h"

namespace Vornel {
struct Host;
class EveryDay;
}  // namespace Vornel

namespace scene {

constexpr const char* kAccessHostEnv = "LUMEN_ACCESS_HOST";
constexpr const char* kAccessHostKey = "access_host";

std::string AccessHostSetting(const std::filesystem::path& dataDir, const eng::EnvLookup& env = nullptr);

// A root object "Vornel.EveryDay" kept across scene loads, reporting to `accessHost` (empty:
// no report). Sets host.accessUrl; `host` outlives the World.
Vornel::EveryDay& PlaceEveryDay(eng::World& world, Vornel::Host& host, std::string_view accessHost);

}  // namespace scene
