// AccessReport: the EveryDay object and its endpoint (the desktop's bundle: DesktopPublisher.cpp).
#include "scene/AccessReport.h"

#include "platform/device/Settings.h"
#include "services/Accessor.h"
#include "services/EveryDay.h"

namespace scene {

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

}  // namespace scene
