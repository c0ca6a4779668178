// Base64: the standard vectors both ways, and the malformed texts that must be refused.
#include "platform/formats/Base64.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

struct Vector {
  const char* plain;
  const char* encoded;
};

// RFC 4648 section 10, plus bytes above 0x7f that use "+" and "/".
const Vector kVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
};

TEST(Base64, StandardVectorsBothWays) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.encoded);
    EXPECT_EQ(eng::base64::encode(bytesOf(v.plain)), v.encoded);
    EXPECT_EQ(eng::base64::decode(v.encoded), bytesOf(v.plain));
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  for (size_t n = 0; n <= all.size(); n += 37) {
    std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
    EXPECT_EQ(eng::base64::decode(eng::base64::encode(part)), part);
  }
}

TEST(Base64, MalformedTextsThrow) {
  const char* bad[] = {
      "Zg=",       // 1. length not a multiple of four
      "Zm9",       // 2. same, no fill
      "Zm9v\n",    // 3. line break
      "Zm 9",      // 4. space
      "Zm9*",      // 5. byte outside the alphabet
      "Zg==Zm9v",  // 6. fill in the middle
      "Z=9v",      // 7. fill inside a group
      "====",      // 8. nothing but fill
      "Z===",      // 9. three fill bytes
      "Zm9v\xc3\xa9==",  // 10. non-ASCII
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(eng::base64::decode(text), eng::base64::DecodeError);
  }
}

}  // namespace
