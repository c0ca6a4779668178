// Haptics: the phone's predefined haptic pulses. The game uses two kinds: the selection pulse
// (events on the board) and the success pulse (buttons, the clear screen's stars). A device
// without haptics gives nothing; there is deliberately no fallback to a plain vibration.
#pragma once
#include <vector>

namespace eng {

enum class HapticType { Selection, Success };

const char* hapticName(HapticType type);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void pulse(HapticType type) = 0;
};

// Desktop: no motor, so the pulse becomes a debug line and a count a front-end can show.
class LoggedHaptics : public Haptics {
 public:
  void pulse(HapticType type) override;
  int count() const { return count_; }
  HapticType last() const { return last_; }

 private:
  int count_ = 0;
  HapticType last_ = HapticType::Selection;
};

// Test double: remembers every pulse in order.
class RecordingHaptics : public Haptics {
 public:
  void pulse(HapticType type) override { pulses.push_back(type); }
  std::vector<HapticType> pulses;
};

}  // namespace eng
