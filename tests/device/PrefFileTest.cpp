// The preference file text form: escaping, checksum and strict decoding.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/device/PrefFile.h"

namespace {

using eng::prefs::Map;

std::string hex8(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

TEST(PrefFile, Crc32MatchesTheStandardCheckValue) {
  EXPECT_EQ(eng::prefs::crc32("123456789"), 0xcbf43926u);
  EXPECT_EQ(eng::prefs::crc32(""), 0u);
  EXPECT_EQ(eng::prefs::crc32("The quick brown fox jumps over the lazy dog"), 0x414fa339u);
  // Split anywhere, continued sums agree with the whole (covers the 8-byte blocks and tails).
  const std::string text = "lumenshot-prefs 1\ni\tCOIN\t120\ns\tnote\tgen\\t7\n";
  for (size_t cut = 0; cut <= text.size(); ++cut)
    EXPECT_EQ(eng::prefs::crc32(text.substr(cut), eng::prefs::crc32(text.substr(0, cut))), eng::prefs::crc32(text));
}

TEST(PrefFile, EscapeLeavesNoRawSeparatorAndRoundTrips) {
  struct Case { std::string raw, escaped; };
  const Case cases[] = {
      {"plain", "plain"},
      {"a\tb", "a\\tb"},
      {"line\nbreak\r", "line\\nbreak\\r"},
      {"back\\slash", "back\\\\slash"},
      {"\\n", "\\\\n"},  // a literal backslash-n must not come back as a newline
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      {"caf\xc3\xa9 \xf0\x9f\x99\x82", "caf\xc3\xa9 \xf0\x9f\x99\x82"},  // UTF-8 passes untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(eng::prefs::escape(c.raw), c.escaped);
    std::string back;
    ASSERT_TRUE(eng::prefs::unescape(c.escaped, back));
    EXPECT_EQ(back, c.raw);
  }
}

TEST(PrefFile, UnescapeRejectsMalformedText) {
  for (std::string_view bad : {"ends\\", "\\q", "\\x4", "\\xZZ", "\\xAB", "raw\ttab", "raw\nline"}) {
    std::string out;
    EXPECT_FALSE(eng::prefs::unescape(bad, out)) << bad;
  }
}

// The exact bytes are the compatibility contract with files already on players' devices.
TEST(PrefFile, EncodesTheDocumentedLayout) {
  Map m{{"on", true}, {"coin", int32_t{30}}, {"name", std::string("a\tb")}};
  const std::string text = eng::prefs::encode(m);
  EXPECT_EQ(text,
            "lumenshot-prefs 2\n"
            "i\tcoin\t30\t" + hex8(eng::prefs::crc32("i\tcoin\t30")) + "\n"
            "s\tname\ta\\tb\t" + hex8(eng::prefs::crc32("s\tname\ta\\tb")) + "\n"
            "b\ton\t1\t" + hex8(eng::prefs::crc32("b\ton\t1")) + "\n"
            "end\t3\t" + hex8(eng::prefs::crc32(text.substr(0, text.rfind("end\t")))) + "\n");
  Map back;
  std::string why;
  ASSERT_TRUE(eng::prefs::decode(text, back, why)) << why;
  EXPECT_EQ(back, m);
  // The first format, as the first releases wrote it, still reads.
  ASSERT_TRUE(eng::prefs::decode("lumenshot-prefs 1\n"
                                 "i\tcoin\t30\n"
                                 "s\tname\ta\\tb\n"
                                 "b\ton\t1\n"
                                 "end\t3\tadb276cb\n",
                                 back, why))
      << why;
  EXPECT_EQ(back, m);
}

// Salvage takes sound lines from any bytes and never a damaged one.
TEST(PrefFile, SalvageKeepsOnlyLinesThatPassTheirOwnCheck) {
  const std::string text = eng::prefs::encode({{"a", int32_t{1}}, {"b", std::string("x")}, {"c", false}});
  std::string damaged = text;
  damaged[damaged.find("s\tb\tx") + 5] = 'y';
  Map out{{"c", true}};  // already held keys win
  eng::prefs::Salvage got = eng::prefs::salvage("garbage\n" + damaged.substr(damaged.find('\n') + 1), out);
  EXPECT_EQ(got.kept, 1u);
  EXPECT_EQ(got.dropped, 2u);  // the garbage line and b
  EXPECT_EQ(out, (Map{{"a", int32_t{1}}, {"c", true}}));
  // Lines of the first format carry no check of their own, so none is trusted.
  Map none;
  EXPECT_EQ(eng::prefs::salvage("lumenshot-prefs 1\ni\tcoin\t30\n", none).kept, 0u);
  EXPECT_TRUE(none.empty());
}

TEST(PrefFile, EmptyStoreRoundTrips) {
  Map back{{"x", true}};
  std::string why;
  ASSERT_TRUE(eng::prefs::decode(eng::prefs::encode({}), back, why)) << why;
  EXPECT_TRUE(back.empty());
}

}  // namespace
