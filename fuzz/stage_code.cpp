// Fuzz target: the stage code reader. Any text decodes or is refused with a fault; an exception,
// a sanitizer report or a crash is a finding. A stage that decodes must encode again, and that
// code must decode to the same stage.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage/StageCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  StageCode::Decoded d = StageCode::Decode(text);
  if (!d) {
    if (StageCode::Message(d.fault).empty()) std::abort();
    return 0;
  }
  const std::string again = StageCode::Encode(d.stage);
  StageCode::Decoded back = StageCode::Decode(again);
  if (!back || !(back.stage == d.stage) || StageCode::Encode(back.stage) != again) std::abort();
  return 0;
}
