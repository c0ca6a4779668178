// Fuzz target: the preference file reader. Any bytes are either a whole store or refused, and
// salvage never keeps a line that fails its own check. What decodes must encode and decode back
// to the same map; what salvage keeps must survive a round trip as well, and the sieve that
// judges which keys may be lost keeps only lines salvage keeps too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/device/PrefFile.h"

namespace {

void roundTrips(const eng::prefs::Map& map) {
  eng::prefs::Map back;
  std::string why;
  if (!eng::prefs::decode(eng::prefs::encode(map), back, why) || back != map) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  eng::prefs::Map whole;
  std::string why;
  if (eng::prefs::decode(file, whole, why)) roundTrips(whole);
  eng::prefs::Map kept;
  eng::prefs::Salvage got = eng::prefs::salvage(file, kept);
  if (got.kept != kept.size()) std::abort();
  roundTrips(kept);
  const eng::prefs::Sieved sieved = eng::prefs::sieve(file);
  for (const auto& [key, value] : sieved.entries) {
    auto it = kept.find(key);
    if (it == kept.end() || it->second != value) std::abort();
  }
  if (sieved.gaps.empty()) std::abort();  // only a whole file has none, and it is never sieved
  return 0;
}
