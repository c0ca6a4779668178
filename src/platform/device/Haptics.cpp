// Haptics: names of the pulse kinds and the desktop stand-in.
#include "platform/device/Haptics.h"

#include "platform/engine/Log.h"

namespace eng {

const char* hapticName(HapticType type) {
  switch (type) {
    case HapticType::Selection: return "selection";
    case HapticType::Success: return "success";
  }
  return "unknown";
}

void LoggedHaptics::pulse(HapticType type) {
  ++count_;
  last_ = type;
  log::debug("haptic: ", hapticName(type));
}

}  // namespace eng
