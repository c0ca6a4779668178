// DeviceFacts: what the publisher's report asks of the device: the advertising identifier with
// its tracking permission (asked for asynchronously, and not every platform has one), a device
// identifier, the application identifier and the region code of the locale.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/device/DataDir.h"

namespace eng {

class DeviceFacts {
 public:
  // errorMsg is empty on success.
  using AdvertisingIdHandler =
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMsg)>;

  virtual ~DeviceFacts() = default;
  // Asks for the advertising identifier; the answer arrives later, on the main thread. Returns
  // false at once, and never answers, when the platform cannot provide one.
  virtual bool requestAdvertisingId(AdvertisingIdHandler onAnswer) = 0;
  // Stable for the installation on this device.
  virtual std::string deviceUniqueIdentifier() = 0;
  // The package name.
  virtual std::string applicationIdentifier() const = 0;
  // Two-letter region of the user's locale ("JP"), or empty when the locale names none.
  virtual std::string regionCode() const = 0;
};

// The region of a POSIX locale name: "en_US.UTF-8" and "de_DE@euro" give "US" and "DE";
// "C", "POSIX", "en" and malformed names give "". Two ASCII letters, upper-cased.
std::string regionFromLocale(std::string_view locale);
// The region of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
std::string regionFromEnvironment(const EnvLookup& env = nullptr);

}  // namespace eng
