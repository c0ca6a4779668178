// Fuzz target: the star record decoder. The input is tried both as a stored text (Base64 of a
// message) and as raw message bytes. Each either decodes or is refused with the codec's own
// error; anything else escaping, a sanitizer report or a crash is a finding. What decodes must
// encode and decode back to the same value.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/VaskUtil.h"
#include "platform/formats/Base64.h"
#include "platform/formats/Nrbf.h"

namespace {

void storedText(std::string_view text) {
  starMatchStageStruct record;
  try {
    record = VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(text);
  } catch (const eng::base64::DecodeError&) {
    return;
  } catch (const eng::nrbf::ReadError&) {
    return;
  }
  std::string again = VaskUtil::SerializeObjToString(record);
  if (!(VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(again) == record)) std::abort();
}

void rawMessage(std::span<const uint8_t> bytes) {
  eng::nrbf::ClassMessage message;
  try {
    message = eng::nrbf::read(bytes);
  } catch (const eng::nrbf::ReadError&) {
    return;
  }
  if (!(eng::nrbf::read(eng::nrbf::write(message)) == message)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  storedText(std::string_view(reinterpret_cast<const char*>(data), size));
  rawMessage(std::span<const uint8_t>(data, size));
  return 0;
}
