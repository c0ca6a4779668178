// Fuzz target: the stage document reader. Any input either reads or is refused with
// eng::JsonError; anything else escaping, a sanitizer report or a crash is a finding. A document
// that reads must also write, and the written text must read back to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/formats/JsonReader.h"
#include "stage/StageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  StageInfo info;
  try {
    StageFile::Read(text, info);
  } catch (const eng::JsonError&) {
    return 0;
  }
  std::string written = StageFile::Write(info);
  StageInfo back;
  StageFile::Read(written, back);
  if (!(back == info) || StageFile::Write(back) != written) std::abort();
  return 0;
}
