// DeviceFactsDesktop: the device facts on a desktop. There is no advertising identifier (so the
// report stores tracking as off and sends none). The device identifier is 128 random bits made
// the first time it is asked for and kept in "device-id" in the data folder, never anything
// read off the machine. The region comes from the locale environment.
#pragma once
#include <filesystem>
#include <string>

#include "platform/device/DataDir.h"
#include "platform/device/DeviceFacts.h"

namespace eng {

class DesktopDeviceFacts final : public DeviceFacts {
 public:
  struct Options {
    std::filesystem::path dataDir;  // empty: the identifier lasts for this run only
    std::string applicationId = "com.vornel.lumenshot";
    EnvLookup env;                  // replaces getenv in tests
  };
  explicit DesktopDeviceFacts(Options options);

  bool requestAdvertisingId(AdvertisingIdHandler onAnswer) override;
  std::string deviceUniqueIdentifier() override;
  std::string applicationIdentifier() const override { return options_.applicationId; }
  std::string regionCode() const override { return regionFromEnvironment(options_.env); }

  static constexpr const char* kDeviceIdFile = "device-id";

 private:
  std::string loadStoredId() const;
  Options options_;
  std::string deviceId_;
};

// 32 lowercase hexadecimal digits from the system's random source.
std::string randomDeviceId();

}  // namespace eng
