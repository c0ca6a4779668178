// DesktopPublisher: the desktop's device facts and libcurl client for the daily report (the
// browser build has its own bundle over the browser's fetch).
#include "platform/device/Settings.h"
#include "scene/AccessReport.h"

namespace scene {

namespace {

eng::CurlHttpOptions httpOptions(const std::filesystem::path& dataDir, const eng::EnvLookup& env) {
  eng::CurlHttpOptions o;
  o.caFile = eng::readSetting(kAccessCaFileKey, kAccessCaFileEnv, dataDir, env);
  return o;
}

}  // namespace

DesktopPublisher::DesktopPublisher(eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* appEvents,
                                   const std::filesystem::path& dataDir, const eng::EnvLookup& env)
    : accessHost_(AccessHostSetting(dataDir, env)),
      device_({dataDir, "com.vornel.lumenshot", env}),
      http_(httpOptions(dataDir, env)),
      host_{&prefs, &clock, &device_, appEvents, &http_, {}} {}

}  // namespace scene
