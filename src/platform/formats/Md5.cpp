/*
 * Hashes a byte string in one pass through a local libmd context, then optionally prints the
 * digest as text, high nibble first, so that byte 0x0a gives "0a".
 */
#include "platform/formats/Md5.h"

#include <md5.h>

#include <tuple>

namespace eng::md5 {

Digest digest(std::string_view bytes) {
  // MD5Final writes through a bare pointer, so a Digest of another size must not compile.
  static_assert(MD5_DIGEST_LENGTH == std::tuple_size_v<Digest>);
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Digest out{};
  MD5Final(out.data(), &ctx);
  return out;
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const Digest d = digest(bytes);
  std::string out;
  out.reserve(d.size() * 2);
  for (uint8_t b : d) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

}  // namespace eng::md5
