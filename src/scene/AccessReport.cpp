// AccessReport: the EveryDay object, its endpoint and the desktop's platform pieces.
#include "scene/AccessReport.h"

#include "platform/device/Settings.h"
#include "services/Accessor.h"
#include "services/EveryDay.h"

namespace scene {
namespace {

eng::CurlHttpOptions httpOptions(const std::filesystem::path& dataDir, const eng::EnvLookup& env) {
  eng::CurlHttpOptions o;
  o.caFile = eng::readSetting(kAccessCaFileKey, kAccessCaFileEnv, dataDir, env);
  return o;
}

}  // namespace

std::string AccessHostSetting(const std::filesystem::path& dataDir, const eng::EnvLookup& env) {
  return eng::readSetting(kAccessHostKey, kAccessHostEnv, dataDir, env);
}

Vornel::EveryDay& PlaceEveryDay(eng::World& world, Vornel::Host& host, std::string_view accessHost) {
  host.accessUrl = Vornel::Accessor::AccessUrl(accessHost);
  Vornel::EveryDay* every = nullptr;
  // Inside a scene build the batch is the scene's, so Awake may come later: all it needs is set here.
  world.Batch([&] {
    every = &world.CreateObject("Vornel.EveryDay").AddComponent<Vornel::EveryDay>();
    every->host = &host;
  });
  return *every;
}

DesktopPublisher::DesktopPublisher(eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* appEvents,
                                   const std::filesystem::path& dataDir, const eng::EnvLookup& env)
    : accessHost_(AccessHostSetting(dataDir, env)),
      device_({dataDir, "com.vornel.lumenshot", env}),
      http_(httpOptions(dataDir, env)),
      host_{&prefs, &clock, &device_, appEvents, &http_, {}} {}

}  // namespace scene
