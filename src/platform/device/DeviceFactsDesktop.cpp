// DeviceFactsDesktop: a stored random device identifier and no advertising identifier.
#include "platform/device/DeviceFactsDesktop.h"

#include <unistd.h>

#include <array>
#include <random>

#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

bool isDeviceId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// getentropy: the system's random source on Linux and in the browser (crypto.getRandomValues).
void fillRandom(std::array<uint8_t, 16>& bytes) {
  if (getentropy(bytes.data(), bytes.size()) == 0) return;
  std::random_device fallback;  // no such call (old kernel): the library's own source
  for (auto& b : bytes) b = static_cast<uint8_t>(fallback());
}

}  // namespace

std::string randomDeviceId() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::array<uint8_t, 16> bytes{};
  fillRandom(bytes);
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

DesktopDeviceFacts::DesktopDeviceFacts(Options options) : options_(std::move(options)) {}

bool DesktopDeviceFacts::requestAdvertisingId(AdvertisingIdHandler) { return false; }

std::string DesktopDeviceFacts::deviceUniqueIdentifier() {
  if (!deviceId_.empty()) return deviceId_;
  deviceId_ = loadStoredId();
  if (!deviceId_.empty()) return deviceId_;
  deviceId_ = randomDeviceId();
  if (options_.dataDir.empty()) {
    log::error("device id: no data folder, the identifier lasts for this run only");
  } else if (!writeTextFile(options_.dataDir, kDeviceIdFile, deviceId_ + "\n")) {
    log::error("device id: could not be stored, the identifier lasts for this run only");
  }
  return deviceId_;
}

// A missing file is the first run; anything else that is no identifier is reported and replaced.
std::string DesktopDeviceFacts::loadStoredId() const {
  if (options_.dataDir.empty()) return {};
  const std::filesystem::path file = options_.dataDir / kDeviceIdFile;
  std::string text, why;
  const fs::ReadStatus read = fs::readFile(file, text, why, 4096);  // an id is one short line
  if (read == fs::ReadStatus::Missing) return {};
  text = text.substr(0, text.find('\n'));
  if (read == fs::ReadStatus::Ok && isDeviceId(text)) {
    // Kept from a run that wrote it readable by all: it is sent in the access report.
    if (!fs::makePrivate(file, 0600, why)) log::warn("device id: ", why);
    return text;
  }
  log::warn("device id: ", file.string(), " holds no identifier; a new one is made");
  return {};
}

}  // namespace eng
