// Network: stored codes and the one name that is sent.
#include "services/Network.h"

namespace Vornel {

std::string NetworkName(Network network) { return network == Network::Facebook ? "facebook" : ""; }

std::optional<Network> NetworkFromCode(int32_t code) {
  if (code < static_cast<int32_t>(Network::Facebook) || code > static_cast<int32_t>(Network::Other13)) {
    return std::nullopt;
  }
  return static_cast<Network>(code);
}

}  // namespace Vornel
