// Identifier: the identifiers the daily report carries: the platform's advertising identifier
// with its tracking permission, the device identifier, and a custom user id made once per
// installation (MD5 of the device identifier and the UTC Unix seconds of the moment it is made).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "services/Host.h"

namespace Vornel {

class Identifier : public eng::Component {
 public:
  Host* host = nullptr;  // set by EveryDay

  bool isIdentifierReady = false;
  std::vector<std::function<void()>> onIdentifierReady;
  std::string forAdvertising;
  const std::string Idcu = "PREF_IDCU";
  const std::string trackingEnabled = "PREF_TRACKING_ENABLED";

  bool IsIdentifierReady() const { return isIdentifierReady; }
  std::string ForVendor() const;
  std::string ForAdvertising() const { return forAdvertising; }
  // Made and stored on first use; the stored text from then on.
  std::string CustomUser();
  // The stored flag reads 1 (absent counts as 1).
  bool TrackingEnabled() const;
  void TrackingEnabled(bool enabled);

  // The platform's answer to the advertising identifier request (errorMsg is not used).
  void RequestAdvertisingIDCallback(const std::string& advertisingId, bool isTrackingEnabled,
                                    const std::string& errorMsg);

  void Start() override;

 private:
  void requireHost() const;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// The custom user id of a device identifier at a UTC instant (microseconds since 1970):
// MD5 over the identifier followed by the whole Unix seconds in decimal, as 32 lowercase hex.
std::string MakeCustomUserId(const std::string& deviceId, int64_t utcMicros);

}  // namespace Vornel
