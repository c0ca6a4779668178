// Fuzz target: the compiled catalogue reader. Any bytes either read as a catalogue or are
// refused with a message; a read one holds no more text than the bytes it came from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/i18n/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto c = eng::i18n::Catalogue::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!c) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (c->characters().size() > size) std::abort();
  (void)c->find({}, "PLAY");
  (void)c->find("ball skin", "STAR");
  return 0;
}
