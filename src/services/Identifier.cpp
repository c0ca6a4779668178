// Identifier: advertising id answer, tracking flag and the custom user id.
#include "services/Identifier.h"

#include <stdexcept>

#include "platform/device/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/PrefStore.h"
#include "platform/formats/Md5.h"

namespace Vornel {

// Start asks the platform for the advertising id, and the answer is stored and announced to the
// listeners through RequestAdvertisingIDCallback. The custom user id is separate: CustomUser makes
// it on demand from the device id and the clock, then keeps it in the store. The store, clock and
// device must be set before either path runs, or requireHost throws.
std::string MakeCustomUserId(const std::string& deviceId, int64_t utcMicros) {
  int64_t seconds = utcMicros / 1'000'000;
  // Division truncates toward zero: -1 microsecond gives 0 with remainder -1, and the decrement
  // makes it second -1.
  if (utcMicros % 1'000'000 < 0) --seconds;  // whole seconds round down before 1970 too
  std::string id = eng::md5::hex(deviceId + std::to_string(seconds));
  if (id.size() < 32) id.insert(0, 32 - id.size(), '0');
  return id;
}

void Identifier::Start() {
  requireHost();
  auto answer = guardedAnswer(*this, alive_, "RequestAdvertisingIDCallback",
                              [this](const std::string& id, bool tracking, const std::string& error) {
                                RequestAdvertisingIDCallback(id, tracking, error);
                              });
  // A refused request is answered here with an empty id and tracking off, so the listeners still
  // hear that the identifier is ready.
  if (!host->device->requestAdvertisingId(answer)) RequestAdvertisingIDCallback("", false, "");
}

void Identifier::RequestAdvertisingIDCallback(const std::string& advertisingId, bool isTrackingEnabled,
                                              const std::string& /*errorMsg*/) {
  forAdvertising = advertisingId;
  TrackingEnabled(isTrackingEnabled);
  // Set before the listeners run, because EveryDay's listener reads this flag at once.
  isIdentifierReady = true;
  for (const auto& listener : onIdentifierReady) listener();
}

std::string Identifier::ForVendor() const {
  requireHost();
  return host->device->deviceUniqueIdentifier();
}

std::string Identifier::CustomUser() {
  requireHost();
  // The hash depends on the current second, so making it again would give the same installation
  // another id.
  if (!host->prefs->hasKey(Idcu)) {
    host->prefs->setString(Idcu, MakeCustomUserId(ForVendor(), host->clock->nowUtcMicros()));
  }
  return host->prefs->getString(Idcu, "");
}

bool Identifier::TrackingEnabled() const {
  requireHost();
  return host->prefs->getInt(trackingEnabled, 1) == 1;
}

void Identifier::TrackingEnabled(bool enabled) {
  requireHost();
  host->prefs->setInt(trackingEnabled, enabled ? 1 : 0);
}

void Identifier::requireHost() const {
  if (!host || !host->prefs || !host->clock || !host->device) {
    throw std::logic_error("Identifier: the store, clock and device facts must be set in the scene");
  }
}

}  // namespace Vornel
