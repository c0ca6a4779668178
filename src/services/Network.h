// Network: where an install came from, as a stored 32-bit code. Only Facebook (1) is ever set or
// sent; codes 2 to 13 stand for other sources of the publisher's service, never produced here,
// and are kept so a stored code keeps its meaning.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Vornel {

enum class Network : int32_t {
  Facebook = 1,
  Other2, Other3, Other4, Other5, Other6, Other7, Other8, Other9, Other10, Other11, Other12, Other13,
};

// The name the form sends, in lower case: "facebook"; empty for the codes that are never sent.
std::string NetworkName(Network network);
// The Network with this stored code, or none when the code is out of range.
std::optional<Network> NetworkFromCode(int32_t code);

}  // namespace Vornel
