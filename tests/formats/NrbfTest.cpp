// Nrbf: the message bytes against a fixture assembled by hand from the record layout, and a
// reader that refuses every truncation and every foreign shape without reading past its input.
#include "platform/formats/Nrbf.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using eng::nrbf::ClassMessage;
using eng::nrbf::ReadError;

struct Bytes {
  std::vector<uint8_t> v;
  Bytes& u8(std::initializer_list<int> list) {
    for (int b : list) v.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  Bytes& str(std::string_view s) {  // short strings only: one length byte
    v.push_back(static_cast<uint8_t>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
};

// Library "Lib", class "P" with members a = 7, bb = -2.
const ClassMessage kMessage{"Lib", "P", {{"a", 7}, {"bb", -2}}};

std::vector<uint8_t> handFixture() {
  Bytes b;
  b.u8({0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0});  // header: root 1, -1, 1.0
  b.u8({0x0c, 2, 0, 0, 0}).str("Lib");                                       // library 2
  b.u8({0x05, 1, 0, 0, 0}).str("P").u8({2, 0, 0, 0}).str("a").str("bb");     // class, 2 members
  b.u8({0x00, 0x00, 0x08, 0x08});                                            // Primitive, Primitive, Int32, Int32
  b.u8({2, 0, 0, 0});                                                        // library id
  b.u8({7, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff});                                // 7, -2
  b.u8({0x0b});                                                              // message end
  return b.v;
}

TEST(Nrbf, WriterMatchesTheHandMadeLayoutAndReadsBack) {
  auto bytes = eng::nrbf::write(kMessage);
  EXPECT_EQ(bytes, handFixture());
  EXPECT_EQ(eng::nrbf::read(bytes), kMessage);
}

TEST(Nrbf, LongStringsUseMultiByteLengths) {
  ClassMessage m{std::string(300, 'L'), std::string(128, 'C'), {{std::string(16384, 'n'), 1}}};
  auto bytes = eng::nrbf::write(m);
  // 300 = 0xAC 0x02 after the library record's type and id
  EXPECT_EQ(bytes[22], 0xac);
  EXPECT_EQ(bytes[23], 0x02);
  EXPECT_EQ(eng::nrbf::read(bytes), m);
}

TEST(Nrbf, BytesAfterTheMessageEndAreIgnored) {
  auto bytes = handFixture();
  bytes.push_back(0x42);
  EXPECT_EQ(eng::nrbf::read(bytes), kMessage);
}

TEST(Nrbf, EveryTruncationThrows) {
  auto full = handFixture();
  for (size_t n = 0; n < full.size(); ++n) {
    // a copy of exactly n bytes, so the sanitizer sees any read beyond it
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
    EXPECT_THROW(eng::nrbf::read(cut), ReadError) << "length " << n;
  }
}

TEST(Nrbf, ForeignShapesThrow) {
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> put;
  };
  // Offsets into the hand fixture: 0 header, 17 library, 22 library name, 26 class,
  // 31 class name, 33 member count, 42 type kinds, 44 primitive kinds, 46 library id,
  // 50 values, 58 message end.
  const Case cases[] = {
      {"1. another record first", 0, {0x0c}},
      {"2. major version 2", 9, {2}},
      {"3. minor version 1", 13, {1}},
      {"4. class record where the library belongs", 17, {0x05}},
      {"5. system class record (4)", 26, {0x04}},
      {"6. class object is not the root", 27, {2}},
      {"7. negative member count", 33, {0xff, 0xff, 0xff, 0xff}},
      {"8. member count beyond the input", 33, {0x00, 0x00, 0x01, 0x00}},
      {"9. string member (type kind 1)", 43, {1}},
      {"10. Int64 member (primitive 9)", 45, {9}},
      {"11. library id of another library", 46, {3}},
      {"12. no message end", 58, {0x0a}},
      {"13. library name length past the end", 22, {0x7f}},
      {"14. five-byte length above 2^31-1", 22, {0xff, 0xff, 0xff, 0xff, 0x0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = handFixture();
    ASSERT_LE(c.at + c.put.size(), bytes.size());
    std::copy(c.put.begin(), c.put.end(), bytes.begin() + static_cast<long>(c.at));
    EXPECT_THROW(eng::nrbf::read(bytes), ReadError);
  }
}

TEST(Nrbf, ErrorsNameTheOffset) {
  auto bytes = handFixture();
  bytes[58] = 0x0a;
  try {
    eng::nrbf::read(bytes);
    FAIL() << "no error";
  } catch (const ReadError& e) {
    EXPECT_NE(std::string(e.what()).find("offset 58"), std::string::npos) << e.what();
  }
}

}  // namespace
