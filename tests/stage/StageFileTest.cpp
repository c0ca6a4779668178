// StageFile: the stage document format. Reading: defaults for absent keys, unknown keys ignored,
// enumerations and numbers in any form, broken documents refused with the path of the bad value.
// Writing: the fixture's exact text (key order included) and write-then-read equality.
#include "stage/StageFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/formats/JsonReader.h"

namespace {

// Opens in binary so line ends arrive unchanged for the exact-text comparison. A missing file
// records a failure but does not stop the caller, which then works with an empty string. Line ends
// at the end of the file are cut, so a final newline in the fixture does not count as a difference
// from the writer's text.
std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(LUMEN_STAGE_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Starts from a fresh record because Read only overwrites the keys it finds; whatever a document
// leaves out therefore shows its default in the result.
StageInfo read(std::string_view text) {
  StageInfo info;
  StageFile::Read(text, info);
  return info;
}

// The last vector is all ones here, while a piece read from a document without that key gets a
// default Vec3 there. Expected pieces for such documents are therefore spelled out instead of
// built with this helper.
objectStruct piece(objType t, eng::Vec3 pos, eng::Vec3 rot = {}) { return {t, pos, rot, {1, 1, 1}}; }

// The stage of the format's worked example: id 12, two balls, two bulbs, a bar, a prison, a key.
StageInfo workedExample() {
  StageInfo s;
  s.stageID = 12;
  s.spawnPos = {0, -6.5f, 0};
  s.ballCount = 2;
  s.ballTypeList = {ColorType::red, ColorType::blue};
  s.objStructList = {piece(objType::star, {-1.5f, 2, 0}), piece(objType::star, {1.5f, 2, 0}),
                     piece(objType::box, {0, -1, 0}, {0, 0, 90}), piece(objType::prison, {1.5f, 2, 0}),
                     piece(objType::key, {-2, -3, 0})};
  // The typed lists agree with the pieces above: two stars and two colours, one box, one prison
  // and one key, whose 1 names the prison index 1. triangleStructList stays empty, so the fixture
  // also covers how an empty list is written.
  s.starColorList = {ColorType::red, ColorType::blue};
  s.boxStructList = {{ColorType::yellow, 3.5f, false}};
  s.prisonIndexList = {1};
  s.keyStructList = {{ColorType::blue, 1}};
  s.hintDirList = {{1.2f, 4.0f, 0}};
  return s;
}

TEST(StageFileRead, EmptyObjectIsTheDefaultStage) {
  StageInfo s = read("{}");
  EXPECT_EQ(s, StageInfo{});
  // The equality above would still hold if the defaults of StageInfo changed, so these lines pin
  // the default values themselves.
  EXPECT_EQ(s.stageID, 0);
  EXPECT_EQ(s.spawnPos, eng::Vec3(0, 0, 0));
  EXPECT_TRUE(s.ballTypeList.empty());
  EXPECT_TRUE(s.objStructList.empty());
  EXPECT_TRUE(s.hintDirList.empty());
}

TEST(StageFileRead, TheFixtureReadsAsTheWorkedExample) {
  EXPECT_EQ(read(readFixture("worked_example.json")), workedExample());
}

TEST(StageFileRead, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // No hintDirList and no spawnPos; unknown keys at the top, inside records and inside vectors,
  // some holding values of shapes no field has.
  const char* text = R"({
    "stageID": 3, "comment": "unknown", "editorVersion": [1, {"a": null}],
    "objStructList": [{"thisType": 2, "note": {"deep": [1, 2]}, "objPos": {"x": 1, "w": 9}}],
    "keyStructList": [{"pairPrisonIndex": 4, "colour": "red"}]
  })";
  StageInfo expected;
  expected.stageID = 3;
  expected.objStructList = {{objType::triangle, {1, 0, 0}, {}, {}}};
  // The red here is the field's default, not the document's "colour" value: that key is unknown
  // and skipped. Were it taken as a field, its string would be refused as a non-integer.
  expected.keyStructList = {{ColorType::red, 4}};
  EXPECT_EQ(read(text), expected);
}

TEST(StageFileRead, EnumerationsAreNumbersAndAnyInt32IsKept) {
  StageInfo s = read(R"({"ballTypeList": [4, 3, 9], "objStructList": [{"thisType": 5}, {"thisType": 7}],
                         "boxStructList": [{"thisColor": 4}], "triangleStructList": [{"thisColor": -1}]})");
  // Stops the test on a wrong length, since the next lines index the list directly. The values 9,
  // 7 and -1 below come through unclamped and are compared as plain integers.
  ASSERT_EQ(s.ballTypeList.size(), 3u);
  EXPECT_EQ(s.ballTypeList[0], ColorType::rainBow);
  EXPECT_EQ(s.ballTypeList[1], ColorType::nonColor);
  EXPECT_EQ(static_cast<int>(s.ballTypeList[2]), 9);
  EXPECT_EQ(s.objStructList[0].thisType, objType::batery);
  EXPECT_EQ(static_cast<int>(s.objStructList[1].thisType), 7);  // the builder makes a bar of it
  EXPECT_EQ(s.boxStructList[0].thisColor, ColorType::rainBow);
  EXPECT_EQ(static_cast<int>(s.triangleStructList[0].thisColor), -1);
}

TEST(StageFileRead, AnyNumberFormIsAccepted) {
  StageInfo s = read(R"({"stageID": 1.2e1, "ballCount": 2.0, "spawnPos": {"x": -7, "y": 2.5E0, "z": 1e-3},
                         "boxStructList": [{"sizeX": 35e-1}], "prisonIndexList": [-0, 1E2]})");
  // An integer field is judged by its value, not its spelling: 1.2e1 is 12 and 2.0 is 2, so both
  // are accepted, while 1.5 is refused in the broken-document table.
  EXPECT_EQ(s.stageID, 12);
  EXPECT_EQ(s.ballCount, 2);
  EXPECT_EQ(s.spawnPos, eng::Vec3(-7, 2.5f, 0.001f));
  EXPECT_EQ(s.boxStructList[0].sizeX, 3.5f);
  EXPECT_EQ(s.prisonIndexList, (std::vector<int32_t>{0, 100}));
}

TEST(StageFileRead, ReadingOntoARecordReplacesOnlyThePresentKeys) {
  StageInfo s = workedExample();
  StageFile::Read(R"({"spawnPos": {"x": 1}, "ballTypeList": [3]})", s);
  // Everything not named in the document must survive. ballCount stays 2 although the new ball
  // list has one entry, because Read does not reconcile the two; spawnPos loses its old y of -6.5
  // and gets 0.
  StageInfo expected = workedExample();
  expected.spawnPos = {1, 0, 0};  // a present vector is replaced whole, not merged
  expected.ballTypeList = {ColorType::nonColor};
  EXPECT_EQ(s, expected);
}

struct BadDocument {
  const char* text;
  const char* inMessage;  // the path or reason the error must name
};

TEST(StageFileRead, BrokenDocumentsFailNamingTheBadValue) {
  // Paths join keys with dots and count list entries from zero, so the second piece's x is
  // objStructList[1].objPos.x. The integer cases sit one past each end of the range: 2147483648 is
  // 2^31 and -2147483649 is one below -2^31. 18446744073709551615 is 2^64 - 1, which fits only an
  // unsigned 64-bit integer and must not wrap to -1. 1e39 is a valid double but above the largest
  // float, about 3.4e38.
  const BadDocument cases[] = {
      {"", "not valid JSON"},
      {"{\"stageID\": 1", "not valid JSON"},
      {"{\"stageID\": 1} x", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {"null", "must be a JSON object"},
      {R"({"stageID": "12"})", "stageID: expected an integer, found a string"},
      {R"({"stageID": 1.5})", "stageID: expected an integer, found a fraction"},
      {R"({"stageID": 2147483648})", "stageID: integer out of the 32-bit range"},
      {R"({"stageID": -2147483649})", "stageID: integer out of the 32-bit range"},
      {R"({"stageID": 18446744073709551615})", "stageID: integer out of the 32-bit range"},
      {R"({"spawnPos": [0, 0, 0]})", "spawnPos: expected an object, found an array"},
      {R"({"spawnPos": {"y": 1e39}})", "spawnPos.y: number out of the float range"},
      {R"({"ballTypeList": {}})", "ballTypeList: expected an array, found an object"},
      {R"({"ballTypeList": [0, null]})", "ballTypeList[1]: expected an integer, found null"},
      {R"({"objStructList": [{}, {"objPos": {"x": true}}]})", "objStructList[1].objPos.x: expected a number"},
      {R"({"boxStructList": [{"isNonColorBox": 1}]})", "boxStructList[0].isNonColorBox: expected a bool"},
      {R"({"hintDirList": [{"z": "0"}]})", "hintDirList[0].z: expected a number, found a string"},
      {R"({"prisonIndexList": [1, 2.5]})", "prisonIndexList[1]: expected an integer, found a fraction"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StageInfo s;
    // A try block instead of EXPECT_THROW, because the message is checked as well as the type. An
    // exception of another type is not caught here and fails the test.
    try {
      StageFile::Read(c.text, s);
      ADD_FAILURE() << "read without error";
    } catch (const eng::JsonError& e) {
      // Searches for a part of the message, so the reader may add text around the path and reason.
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
  }
}

// Every list may be as long as its bound and no longer; the document as large as its bound.
TEST(StageFileRead, BoundsAreReadUpToAndRefusedBeyond) {
  // Builds a document with a single list of n equal items, with a comma before each item but the
  // first: listOf("ballTypeList", 2, "0") gives {"ballTypeList": [0,0]}.
  auto listOf = [](const char* key, size_t n, const char* item) {
    std::string text = std::string("{\"") + key + "\": [";
    for (size_t i = 0; i < n; ++i) text += (i ? "," : "") + std::string(item);
    return text + "]}";
  };
  struct Bound {
    const char* key;
    size_t limit;
    // Shortest text that is valid for one entry of the list: a number for enumerations and
    // indexes, an empty object for records. Short items keep a full list within the document's
    // byte bound, so the entry limit is what gets tested.
    const char* item;
  };
  const Bound bounds[] = {
      {"ballTypeList", StageFile::kMaxBalls, "0"},         {"objStructList", StageFile::kMaxPieces, "{}"},
      {"starColorList", StageFile::kMaxPieces, "0"},       {"boxStructList", StageFile::kMaxPieces, "{}"},
      {"triangleStructList", StageFile::kMaxPieces, "{}"}, {"prisonIndexList", StageFile::kMaxPieces, "1"},
      {"keyStructList", StageFile::kMaxPieces, "{}"},      {"hintDirList", StageFile::kMaxHints, "{}"},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(b.key);
    StageInfo s;
    EXPECT_NO_THROW(StageFile::Read(listOf(b.key, b.limit, b.item), s));
    try {
      // One entry too many must be refused with both numbers in the message; were the limit 4, it
      // would say that the list holds 5 entries, more than the 4.
      StageFile::Read(listOf(b.key, b.limit + 1, b.item), s);
      ADD_FAILURE() << "read without error";
    } catch (const eng::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(b.key) + ": holds " + std::to_string(b.limit + 1) +
                                           " entries, more than the " + std::to_string(b.limit)),
                std::string::npos)
          << e.what();
    }
  }
  // The braces take two bytes, so the padding brings the text to exactly kMaxDocumentBytes. Spaces
  // after the value are legal JSON, which leaves the size as the only reason to refuse the text
  // once one more is added.
  std::string padded = "{}" + std::string(StageFile::kMaxDocumentBytes - 2, ' ');
  StageInfo s;
  EXPECT_NO_THROW(StageFile::Read(padded, s));
  padded += ' ';
  EXPECT_THROW(StageFile::Read(padded, s), eng::JsonError);
}

// Whatever reads also writes within the bound, so the editor never saves a stage it cannot
// open again: every list at its bound, every number at its longest.
TEST(StageFileWrite, TheLongestRecordWithinTheBoundsWritesWithinTheByteBound) {
  // The negative extreme costs one character more than the positive: -3.4028235e+38 takes 14
  // characters. For integers the longest is -2147483648, with 11.
  const float w = -std::numeric_limits<float>::max();
  const eng::Vec3 v{w, w, w};
  const int32_t n = std::numeric_limits<int32_t>::min();
  StageInfo s;
  s.stageID = s.ballCount = n;
  s.spawnPos = v;
  // The cast yields a value with no enumerator on purpose: enumerations are written as numbers and
  // the reader keeps any 32-bit value, so this is the longest colour a record can hold.
  s.ballTypeList.assign(StageFile::kMaxBalls, static_cast<ColorType>(n));
  s.objStructList.assign(StageFile::kMaxPieces, objectStruct{static_cast<objType>(n), v, v, v});
  s.starColorList.assign(StageFile::kMaxPieces, static_cast<ColorType>(n));
  // The flag is false because that word is one character longer than true.
  s.boxStructList.assign(StageFile::kMaxPieces, boxStruct{static_cast<ColorType>(n), w, false});
  s.triangleStructList = s.boxStructList;
  s.prisonIndexList.assign(StageFile::kMaxPieces, n);
  s.keyStructList.assign(StageFile::kMaxPieces, keyStruct{static_cast<ColorType>(n), n});
  s.hintDirList.assign(StageFile::kMaxHints, v);
  const std::string text = StageFile::Write(s);
  // Raising a list bound, adding a field or widening the indentation can break this; the byte
  // bound then has to grow with it.
  EXPECT_LE(text.size(), StageFile::kMaxDocumentBytes);
  StageInfo back;
  ASSERT_NO_THROW(StageFile::Read(text, back));
  EXPECT_TRUE(back == s);
}

TEST(StageFileRead, LargestFloatsStillRead) {
  // The writer prints FLT_MAX as 3.4028235e+38, a double slightly above FLT_MAX.
  StageInfo s = read(R"({"spawnPos": {"x": 3.4028235e38, "y": -3.4028235e38, "z": 1e-45}})");
  // The nearest float to 3.4028235e38 is FLT_MAX itself, so the value must be accepted. A range
  // check that compared the parsed double with FLT_MAX would refuse text the writer produces.
  EXPECT_EQ(s.spawnPos.x, std::numeric_limits<float>::max());
  EXPECT_EQ(s.spawnPos.y, -std::numeric_limits<float>::max());
  // The smallest positive float is about 1.4e-45, and 1e-45 lies nearer to it than to zero, so it
  // must not be flushed to zero.
  EXPECT_EQ(s.spawnPos.z, std::numeric_limits<float>::denorm_min());
}

TEST(StageFileWrite, WorkedExampleMatchesTheFixtureExactly) {
  // Exact text: key order at every level, indentation, [] for an empty list, numbers.
  EXPECT_EQ(StageFile::Write(workedExample()), readFixture("worked_example.json"));
}

TEST(StageFileWrite, FreshRecordWritesEveryKeyInOrderAndReadsBackEqual) {
  std::string text = StageFile::Write(StageInfo{});
  const char* keys[] = {"stageID", "spawnPos", "ballCount", "ballTypeList", "objStructList", "starColorList",
                        "boxStructList", "triangleStructList", "prisonIndexList", "keyStructList", "hintDirList"};
  size_t at = 0;
  for (const char* k : keys) {
    // The search includes the quotes, so a key cannot match inside a longer one. All lists are
    // empty in a fresh record, so no nested record can supply an earlier match.
    size_t found = text.find(std::string("\"") + k + "\"");
    ASSERT_NE(found, std::string::npos) << k;
    // Starting from 0 works for the first key too, because the opening brace comes before it.
    EXPECT_GT(found, at) << k << " out of order";
    at = found;
  }
  EXPECT_NE(text.find("\"hintDirList\": []"), std::string::npos);
  EXPECT_EQ(read(text), StageInfo{});
}

float randomFloat(std::mt19937& rng) {
  // Mostly board-like values, sometimes any finite bit pattern.
  if (rng() % 4) return std::uniform_real_distribution<float>(-12, 12)(rng);
  float f;
  // Redraws while the bits spell an infinity or a NaN, which Write refuses. Those are the patterns
  // with all eight exponent bits set, about one in 256, so the loop seldom repeats.
  do {
    uint32_t bits = static_cast<uint32_t>(rng());
    std::memcpy(&f, &bits, sizeof f);
  } while (!std::isfinite(f));
  return f;
}

// Braces evaluate their items from left to right, so the draws fall in a fixed order and a seed
// gives the same vector whatever the compiler. Arguments of an ordinary function call would not
// promise that.
eng::Vec3 randomVec(std::mt19937& rng) { return {randomFloat(rng), randomFloat(rng), randomFloat(rng)}; }
// Gives -1 to 5, so values on both sides of the range from red to rainBow occur. The cast comes
// before the subtraction because the generator's result is unsigned and 0 - 1 would wrap.
ColorType randomColor(std::mt19937& rng) { return static_cast<ColorType>(static_cast<int32_t>(rng() % 7) - 1); }
int32_t randomInt(std::mt19937& rng) { return static_cast<int32_t>(rng()); }

// Fields are drawn independently, so ballCount rarely fits the ball list and typed lists need not
// match the pieces. StageFile has to carry such records unchanged; agreement between the lists is
// a matter for the shipped-stage tests.
StageInfo randomStage(std::mt19937& rng) {
  StageInfo s;
  s.stageID = randomInt(rng);
  s.spawnPos = randomVec(rng);
  s.ballCount = randomInt(rng);
  // Lengths are drawn once, in the loop's initializer, and counted down; a draw in the condition
  // would change the length at every turn. Zero is possible, so empty lists are covered too.
  for (int i = static_cast<int>(rng() % 6); i > 0; --i) s.ballTypeList.push_back(randomColor(rng));
  for (int i = static_cast<int>(rng() % 12); i > 0; --i)
    s.objStructList.push_back({static_cast<objType>(rng() % 8), randomVec(rng), randomVec(rng), randomVec(rng)});
  for (int i = static_cast<int>(rng() % 5); i > 0; --i) s.starColorList.push_back(randomColor(rng));
  for (int i = static_cast<int>(rng() % 3); i > 0; --i)
    s.boxStructList.push_back({randomColor(rng), randomFloat(rng), rng() % 2 == 0});
  for (int i = static_cast<int>(rng() % 3); i > 0; --i)
    s.triangleStructList.push_back({randomColor(rng), randomFloat(rng), rng() % 2 == 0});
  for (int i = static_cast<int>(rng() % 3); i > 0; --i) s.prisonIndexList.push_back(randomInt(rng));
  for (int i = static_cast<int>(rng() % 3); i > 0; --i) s.keyStructList.push_back({randomColor(rng), randomInt(rng)});
  for (int i = static_cast<int>(rng() % 3); i > 0; --i) s.hintDirList.push_back(randomVec(rng));
  return s;
}

// Bitwise float comparison would also catch -0 turning into 0; == treats those as equal.
void expectSameBits(const eng::Vec3& a, const eng::Vec3& b) {
  // Compares the raw bytes of the whole struct, which relies on Vec3 having no padding.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a.x << "," << a.y << "," << a.z;
}

TEST(StageFileWrite, RandomRecordsReadBackBitForBit) {
  // The seed is fixed, so every run draws the same 300 stages and a failing round number can be
  // reproduced.
  std::mt19937 rng(20261223);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    StageInfo s = randomStage(rng);
    // Every tenth round forces the values that random draws would hardly ever hit: negative zero,
    // the largest float and the smallest denormal.
    if (round % 10 == 0) s.spawnPos = {-0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    std::string text = StageFile::Write(s);
    StageInfo back = read(text);
    // Has to stop the test on a difference: the loop below indexes the pieces of back by the size
    // of s.
    ASSERT_EQ(back, s) << text;
    expectSameBits(back.spawnPos, s.spawnPos);
    for (size_t i = 0; i < s.objStructList.size(); ++i) expectSameBits(back.objStructList[i].objPos, s.objStructList[i].objPos);
    EXPECT_EQ(StageFile::Write(back), text);  // writing is deterministic
  }
}

TEST(StageFileWrite, NonFiniteFloatsAreRefused) {
  // JSON has no spelling for NaN or infinity, so Write throws before such a value can reach a
  // document.
  StageInfo s;
  s.hintDirList = {{std::numeric_limits<float>::quiet_NaN(), 0, 0}};
  EXPECT_THROW(StageFile::Write(s), std::invalid_argument);
  // Removes the first bad value, so the second throw can only come from spawnPos.
  s.hintDirList.clear();
  s.spawnPos.y = std::numeric_limits<float>::infinity();
  EXPECT_THROW(StageFile::Write(s), std::invalid_argument);
}

}  // namespace
