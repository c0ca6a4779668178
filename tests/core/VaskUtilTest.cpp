// VaskUtil: the palette tables, the alpha helper, and the stored star record: its exact bytes
// against a message assembled by hand, the round trip, the empty text, and refusals.
#include "core/VaskUtil.h"

#include <gtest/gtest.h>

#include "platform/formats/Base64.h"

namespace {

using eng::Color;

// The cases hold plain integers and are cast to the enumeration, so values outside it can be tried
// as well. The comparison is exact, so the palette must give the very float that a division by 255
// gives.
TEST(VaskUtilPalette, ColourOfEveryColorType) {
  struct Case {
    int value;
    Color want;
  };
  const Case cases[] = {
      {0, {225 / 255.0f, 90 / 255.0f, 229 / 255.0f, 1.0f}},  // "red" is the pink-magenta
      {1, {1.0f, 214 / 255.0f, 44 / 255.0f, 1.0f}},
      {2, {69 / 255.0f, 172 / 255.0f, 229 / 255.0f, 1.0f}},
      {3, {1.0f, 1.0f, 1.0f, 1.0f}},
      {4, {0.0f, 1.0f, 0.0f, 1.0f}},
      {5, {1.0f, 0.0f, 0.0f, 1.0f}},   // outside the enumeration: pure red
      {-1, {1.0f, 0.0f, 0.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(VaskUtil::ReturnColor(static_cast<ColorType>(c.value)), c.want);
  }
  // 225 / 255 is about 0.88235. This decimal does not share the table's form of calculation, hence
  // the tolerance.
  EXPECT_NEAR(VaskUtil::ReturnColor(ColorType::red).r, 0.8824f, 1e-4f);
}

TEST(VaskUtilPalette, ChapterTints) {
  struct Case {
    int chapter;
    Color want;
  };
  // Chapters 0 to 4 have their own tint. An index past either end, 5 and 1000 as well as -1, gives
  // opaque pure red.
  const Case cases[] = {
      {0, Color::bytes(51, 33, 125)}, {1, Color::bytes(119, 52, 186)}, {2, Color::bytes(49, 112, 145)},
      {3, Color::bytes(20, 29, 42)},  {4, Color::bytes(61, 12, 9)},    {5, {1, 0, 0, 1}},
      {-1, {1, 0, 0, 1}},             {1000, {1, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter);
    EXPECT_EQ(VaskUtil::GetChpaterColor(c.chapter), c.want);
  }
}

TEST(VaskUtilPalette, ModifyAlphaKeepsChannelsAndNeitherClampsNorRounds) {
  const Color c{0.25f, 0.5f, 0.75f, 0.9f};
  // The last two alphas lie outside the byte range on purpose: 300 must come out as about 1.176
  // and -5 as about -0.0196. The colour's own alpha of 0.9 is replaced, not multiplied in.
  for (int alpha : {0, 128, 255, 300, -5}) {
    Color got = VaskUtil::ModifyAlphaValue(c, alpha);
    EXPECT_EQ(got.r, c.r);
    EXPECT_EQ(got.g, c.g);
    EXPECT_EQ(got.b, c.b);
    EXPECT_FLOAT_EQ(got.a, alpha / 255.0f) << alpha;
  }
  EXPECT_NEAR(VaskUtil::ModifyAlphaValue(c, 128).a, 0.502f, 1e-3f);
}

// ---- stored record ----

struct Bytes {
  std::vector<uint8_t> v;
  Bytes& u8(std::initializer_list<int> list) {
    for (int b : list) v.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  // Low byte first. Going through the unsigned type keeps the shifts free of sign extension: 7
  // becomes 07 00 00 00, and -1 becomes four ff bytes.
  Bytes& i32(int32_t x) {
    auto u = static_cast<uint32_t>(x);
    return u8({int(u & 0xff), int(u >> 8 & 0xff), int(u >> 16 & 0xff), int(u >> 24)});
  }
  // The length prefix holds seven bits per byte, and the top bit means that another byte follows,
  // so this short form holds only up to 127 bytes.
  Bytes& str(std::string_view s) {  // below 128 bytes: one length byte
    v.push_back(static_cast<uint8_t>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
};

// Builds the expected message without the game's writer, so a mistake there cannot cancel itself
// out. Library and class name are parameters so that tests can also make messages the game would
// not write.
std::vector<uint8_t> starRecordMessage(int32_t stageId, int32_t starCount, std::string_view library,
                                       std::string_view cls = "starMatchStageStruct") {
  Bytes b;
  // The first number is the id of the root object. It must match the id 1 given to the class
  // record below.
  b.u8({0}).i32(1).i32(-1).i32(1).i32(0);                       // serialization header
  // Library id 2 is what the class record refers back to after its member types.
  b.u8({12}).i32(2).str(library);                               // library
  b.u8({5}).i32(1).str(cls).i32(2).str("stageId").str("starCount");
  b.u8({0, 0, 8, 8}).i32(2);                                    // Primitive Int32 twice, library 2
  // The values carry no tags of their own. They are matched to the member names by order alone, so
  // stageId must come first here.
  b.i32(stageId).i32(starCount);
  b.u8({11});                                                   // message end
  return b.v;
}

TEST(VaskUtilRecord, StoredBytesFollowTheRecordLayout) {
  std::string text = VaskUtil::SerializeObjToString(starMatchStageStruct{7, 3});
  EXPECT_EQ(eng::base64::decode(text), starRecordMessage(7, 3, VaskUtil::kLibraryName));
  EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
  EXPECT_NE(VaskUtil::kLibraryName.find("Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"), std::string::npos);
}

TEST(VaskUtilRecord, RoundTripAndEmptyText) {
  // The negative and extreme values show that all 32 bits and the sign survive the trip.
  const starMatchStageStruct records[] = {{7, 3}, {0, 0}, {-1, 1}, {INT32_MAX, INT32_MIN}};
  for (const auto& r : records) {
    auto back = VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(VaskUtil::SerializeObjToString(r));
    EXPECT_EQ(back, r);
  }
  EXPECT_EQ(VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(""), (starMatchStageStruct{0, 0}));
}

TEST(VaskUtilRecord, EveryStoredTextStartsAlike) {
  // Everything before the two values is fixed, so the Base64 groups before them are too.
  std::string a = VaskUtil::SerializeObjToString(starMatchStageStruct{7, 3});
  std::string b = VaskUtil::SerializeObjToString(starMatchStageStruct{80, 1});
  // The 9 bytes taken off are the two four-byte values and the end marker.
  size_t fixedBytes = starRecordMessage(0, 0, VaskUtil::kLibraryName).size() - 9;
  // Dividing first drops an incomplete group of three. A group holding both fixed and value bytes
  // would differ between records, so only whole fixed groups are compared: 100 fixed bytes would
  // give 33 groups, 132 characters.
  size_t fixedChars = fixedBytes / 3 * 4;
  EXPECT_EQ(a.substr(0, fixedChars), b.substr(0, fixedChars));
  EXPECT_NE(a, b);
}

TEST(VaskUtilRecord, AnyLibraryNameAndMemberOrderRead) {
  auto foreign = starRecordMessage(12, 2, "Other, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  auto r = VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(eng::base64::encode(foreign));
  EXPECT_EQ(r, (starMatchStageStruct{12, 2}));

  // The members stand in reverse order, so a reader that went by position would return {4, 9}.
  eng::nrbf::ClassMessage swapped{"L", "starMatchStageStruct", {{"starCount", 4}, {"stageId", 9}}};
  r = VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(eng::base64::encode(eng::nrbf::write(swapped)));
  EXPECT_EQ(r, (starMatchStageStruct{9, 4}));
}

TEST(VaskUtilRecord, ForeignTextsThrow) {
  auto encoded = [](const eng::nrbf::ClassMessage& m) { return eng::base64::encode(eng::nrbf::write(m)); };
  std::string whole = VaskUtil::SerializeObjToString(starMatchStageStruct{7, 3});
  struct Case {
    const char* what;
    std::string text;
    bool base64;
  };
  // Cases 2 and 3 differ in which layer notices. Dropping one character breaks a Base64 group,
  // while dropping four removes a whole group: the text still decodes, but the message has lost
  // its end. Cases 5 to 7 are well-formed messages whose member list is wrong.
  const Case cases[] = {
      {"1. not Base64", "not base64!", true},
      {"2. Base64 cut short", whole.substr(0, whole.size() - 1), true},
      {"3. a message cut short", whole.substr(0, whole.size() - 4), false},
      {"4. a record of another class", eng::base64::encode(starRecordMessage(7, 3, "L", "stageUserDataStruct")), false},
      {"5. a member missing", encoded({"L", "starMatchStageStruct", {{"stageId", 1}}}), false},
      {"6. a member twice", encoded({"L", "starMatchStageStruct", {{"stageId", 1}, {"stageId", 2}}}), false},
      {"7. a foreign member", encoded({"L", "starMatchStageStruct", {{"stageId", 1}, {"stars", 2}}}), false},
      {"8. random bytes", eng::base64::encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // EXPECT_THROW needs its exception type at compile time, so the flag picks between two
    // separate checks.
    if (c.base64) {
      EXPECT_THROW(VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(c.text), eng::base64::DecodeError);
    } else {
      EXPECT_THROW(VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(c.text), eng::nrbf::ReadError);
    }
  }
}

}  // namespace
