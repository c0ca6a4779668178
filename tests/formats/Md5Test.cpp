// MD5 over libmd: the reference vectors and the lowercase hex form with leading zeros.
#include "platform/formats/Md5.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5, ReferenceVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"lumen37", "00d24772799b8f76e38069f2f0c46a49"},  // leading zero bytes stay
      {"h\xC3\xA9llo", "be50e8478cf24ff3595bc7307fb91b50"},  // UTF-8 bytes as given
  };
  for (const auto& [text, hex] : cases) EXPECT_EQ(eng::md5::hex(text), hex) << text;
}

TEST(Md5, DigestBytesMatchTheHex) {
  const eng::md5::Digest d = eng::md5::digest("abc");
  EXPECT_EQ(d[0], 0x90);
  EXPECT_EQ(d[15], 0x72);
}

}  // namespace
