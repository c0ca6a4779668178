// Md5: one-shot EVP digest.
#include "platform/formats/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace eng::md5 {

Digest digest(std::string_view bytes) {
  Digest out{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_md5(), nullptr) != 1 || length != out.size()) {
    throw std::runtime_error("md5: libcrypto could not compute the digest");
  }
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
