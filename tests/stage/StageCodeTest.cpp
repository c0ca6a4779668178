// Stage codes: every shipped stage survives document -> code -> document bit for bit, and a code
// that is not one the game made is refused with its own message before it can reach the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <string>
#include <vector>

#include "core/StageInfo.h"
#include "stage/ShippedStages.h"
#include "stage/StageCode.h"
#include "stage/StageFile.h"

namespace {

// Returns a fresh copy parsed from the built-in text, so a test can edit it without touching the
// shipped stage or another test.
StageInfo shipped(size_t i) {
  StageInfo s;
  StageFile::Read(ShippedStages()[i].text, s);
  return s;
}

// Floats compared by their bits: -0 against 0, or a last-bit slip, would be a different stage.
void expectSameBits(const StageInfo& a, const StageInfo& b, const std::string& what) {
  // Float comparison holds -0 equal to 0, so a lost sign could pass here; the bit patterns
  // compared below catch it.
  EXPECT_EQ(a, b) << what;
  EXPECT_EQ(StageFile::Write(a), StageFile::Write(b)) << what;
  auto bits = [](const eng::Vec3& v) {
    return std::vector<uint32_t>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
  };
  // The loop indexes b by a's size, so a length mismatch has to stop here. ASSERT leaves this
  // helper only; the calling test carries on.
  ASSERT_EQ(a.objStructList.size(), b.objStructList.size());
  for (size_t i = 0; i < a.objStructList.size(); ++i) {
    EXPECT_EQ(bits(a.objStructList[i].objPos), bits(b.objStructList[i].objPos)) << what << " piece " << i;
    EXPECT_EQ(bits(a.objStructList[i].objRotate), bits(b.objStructList[i].objRotate)) << what << " piece " << i;
    EXPECT_EQ(bits(a.objStructList[i].objScale), bits(b.objStructList[i].objScale)) << what << " piece " << i;
  }
  ASSERT_EQ(a.hintDirList.size(), b.hintDirList.size());
  for (size_t i = 0; i < a.hintDirList.size(); ++i) EXPECT_EQ(bits(a.hintDirList[i]), bits(b.hintDirList[i])) << what;
}

TEST(StageCode, EveryShippedStageComesBackExactlyAndShort) {
  std::vector<size_t> lengths;
  for (size_t i = 0; i < ShippedStages().size(); ++i) {
    const StageInfo doc = shipped(i);
    const std::string code = StageCode::Encode(doc);
    lengths.push_back(code.size());
    StageCode::Decoded back = StageCode::Decode(code);
    ASSERT_TRUE(back) << ShippedStages()[i].name << ": " << back.detail;
    expectSameBits(doc, back.stage, std::string(ShippedStages()[i].name));
    // The digest has to depend on the stage's content alone, so a stage that went through a code
    // gives the same one as its source document.
    EXPECT_EQ(StageCode::Digest(back.stage), StageCode::Digest(doc));
  }
  std::sort(lengths.begin(), lengths.end());
  // After sorting, this is the longest code among the shortest nine tenths: with 50 stages, 50 * 9
  // / 10 - 1 = 44, the 45th shortest.
  EXPECT_LE(lengths[lengths.size() * 9 / 10 - 1], 200u) << "90 % of the stages in 200 characters";
  EXPECT_LE(lengths.back(), 400u);
}

TEST(StageCode, ValuesOffTheGridAndOddFieldsSurvive) {
  StageInfo s = shipped(40);
  s.objStructList[0].objPos = {1.2345678f, -0.0f, 0.25f};
  s.objStructList[0].objRotate = {180.0f, 0.0f, 22.5f};
  s.objStructList[0].objScale = {1.0f, 1.7777f, -1.0f};
  s.objStructList[1].objPos.x = 1e-30f;
  // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
  // literal before the minus applies.
  s.stageID = -2147483647 - 1;
  s.ballCount = 2147483647;
  s.spawnPos = {0.1f, -7.5f, 0};
  // This entry belongs to the box piece pushed on the next line. Typed lists must match the pieces
  // of their kind, or Decode answers notAStage.
  s.boxStructList.push_back({ColorType::blue, 3.14159f, true});
  s.objStructList.push_back({objType::box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
  s.hintDirList.push_back({-0.0001f, 123456.0f, 0});
  StageCode::Decoded back = StageCode::Decode(StageCode::Encode(s));
  ASSERT_TRUE(back) << back.detail;
  expectSameBits(s, back.stage, "edited");
}

// Each damaged form gives its own message and no stage.
TEST(StageCode, DamagedCodesAreRefusedWithTheirMessage) {
  const std::string good = StageCode::Encode(shipped(30));
  // Always changes the character, 'A' becoming 'B' and anything else 'A', and stays within the
  // base64url alphabet. The code is therefore refused as damaged, not as notACode.
  auto swapped = [&](size_t at) {
    std::string c = good;
    c[at] = c[at] == 'A' ? 'B' : 'A';
    return c;
  };
  struct Case {
    const char* name;
    std::string code;
    StageCode::Fault fault;
  };
  // Characters outside the alphabet give notACode, while legal characters that do not form an
  // intact code give damaged, as "hello" does. Seal wraps any payload as an intact code, which
  // lets the later cases get past the damage check to the version and the contents. A version
  // above kVersion is newer even with no payload, but version 0 is notAStage.
  std::vector<Case> cases = {
      {"empty", "", StageCode::Fault::notACode},
      {"only spaces", "  \n", StageCode::Fault::notACode},
      {"not base64url", good.substr(0, 10) + "+/" + good.substr(12), StageCode::Fault::notACode},
      {"a sentence", "play my stage!", StageCode::Fault::notACode},
      {"a word", "hello", StageCode::Fault::damaged},
      {"standard fill", good + "==", StageCode::Fault::notACode},
      {"truncated by one", good.substr(0, good.size() - 1), StageCode::Fault::damaged},
      {"truncated to half", good.substr(0, good.size() / 2 + 2), StageCode::Fault::damaged},
      {"padded with letters", good + "AAAA", StageCode::Fault::damaged},
      {"padded by one", good + "Q", StageCode::Fault::damaged},
      {"too short to hold a stage", "AQID", StageCode::Fault::damaged},
      {"another version", StageCode::Seal(StageCode::kVersion + 1, {1, 2, 3}), StageCode::Fault::newer},
      {"a far newer version", StageCode::Seal(255, {}), StageCode::Fault::newer},
      {"version zero", StageCode::Seal(0, {0x80}), StageCode::Fault::notAStage},
      {"sealed noise", StageCode::Seal(StageCode::kVersion, {0xde, 0xad, 0xbe, 0xef}), StageCode::Fault::notAStage},
      {"sealed nothing", StageCode::Seal(StageCode::kVersion, {}), StageCode::Fault::notAStage},
      {"over the length bound", std::string(StageCode::kMaxChars + 1, 'A'), StageCode::Fault::tooLong},
  };
  // Both ends and the middle are tried. The last base64 character may hold spare bits that carry
  // no data, and a change there must be refused too.
  for (size_t at : {size_t{0}, size_t{1}, good.size() / 2, good.size() - 1})
    cases.push_back({"one character changed", swapped(at), StageCode::Fault::damaged});
  for (const Case& c : cases) {
    StageCode::Decoded d = StageCode::Decode(c.code);
    EXPECT_EQ(d.fault, c.fault) << c.name << ": " << d.detail;
    EXPECT_FALSE(StageCode::Message(d.fault).empty()) << c.name;
    // A refused code leaves the default stage, so a caller can't pick up one that was read
    // halfway.
    EXPECT_EQ(d.stage, StageInfo{}) << c.name << " left a stage behind";
  }
  EXPECT_TRUE(StageCode::Decode("  " + good + "\r\n")) << "a pasted line keeps its line break";
}

// Fills balls, pieces and hints up to StageFile's limits, with values chosen to encode long but
// still pass PlayableFault.
StageInfo largestInBound() {
  StageInfo s;
  s.stageID = 2147483647;
  s.ballCount = -2147483647;
  s.spawnPos = {0.013f, -7.49f, 1e-7f};
  s.ballTypeList.assign(StageFile::kMaxBalls, ColorType::rainBow);
  for (size_t i = 0; i < StageFile::kMaxPieces; ++i) {
    // Every number off every grid, turned and deep, so each costs its most.
    const float f = 0.001f * static_cast<float>(i) + 0.0003f;
    auto kind = static_cast<objType>(i % 6);
    if (kind == objType::prison && i + 1 == StageFile::kMaxPieces) kind = objType::star;  // its key would not fit
    // The steps are small so that even the last piece stays near the board; at i = 10, f is 0.0103
    // and x is about -4.9997.
    s.objStructList.push_back({kind, {-5.01f + f, 8.01f - f, f}, {f, -f, 359.9f - f}, {1.0001f + f, 1.0003f + f, 1.0007f}});
    // Each piece adds one entry to its kind's list, except batery, which has none. A prison at i
    // and a key at i + 1 both store 1000000 + i, which pairs them.
    switch (kind) {
      case objType::star: s.starColorList.push_back(ColorType::blue); break;
      case objType::box: s.boxStructList.push_back({ColorType::yellow, 2.0001f + f, true}); break;
      case objType::triangle: s.triangleStructList.push_back({ColorType::nonColor, 1.0401f + f, false}); break;
      case objType::prison: s.prisonIndexList.push_back(1000000 + static_cast<int32_t>(i)); break;
      case objType::key: s.keyStructList.push_back({ColorType::red, 1000000 + static_cast<int32_t>(i) - 1}); break;
      case objType::batery: break;
    }
  }
  // No hint is the zero vector, which would make the stage unplayable.
  for (size_t i = 0; i < StageFile::kMaxHints; ++i) s.hintDirList.push_back({-3.3333f, 15.0001f + static_cast<float>(i), 0.5f});
  return s;
}

// The costliest stage the document limits allow is a code within the bound, read back whole and
// quickly; one piece more is refused when encoding.
TEST(StageCode, TheLargestInBoundStageFitsTheBound) {
  const StageInfo big = largestInBound();
  // Checked first, so that a refusal further down points to the code and not to a badly built
  // stage.
  ASSERT_EQ(StageCode::PlayableFault(big), "");
  const std::string code = StageCode::Encode(big);
  EXPECT_LE(code.size(), StageCode::kMaxChars);
  const auto start = std::chrono::steady_clock::now();
  StageCode::Decoded back = StageCode::Decode(code);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  ASSERT_TRUE(back) << back.detail;
  expectSameBits(big, back.stage, "largest");

  StageInfo over = big;
  // The copy gets no typed-list entry, but Encode lets such a mismatch through in the "typed list
  // short" case below, so the throw comes from the piece count.
  over.objStructList.push_back(over.objStructList.front());
  EXPECT_THROW(StageCode::Encode(over), std::invalid_argument);
}

// Intact codes of stages the board cannot play are refused as such.
TEST(StageCode, UnplayableStagesAreNotStages) {
  struct Case {
    const char* name;
    void (*edit)(StageInfo&);
  };
  // The edits index or pop without checking, so the stage they work on needs at least one ball,
  // one piece and one star.
  const Case cases[] = {
      {"no ball", [](StageInfo& s) { s.ballTypeList.clear(); }},
      {"unknown kind", [](StageInfo& s) { s.objStructList[0].thisType = static_cast<objType>(9); }},
      {"unknown ball colour", [](StageInfo& s) { s.ballTypeList[0] = static_cast<ColorType>(5); }},
      {"typed list short", [](StageInfo& s) { s.starColorList.pop_back(); }},
      {"far off the board", [](StageInfo& s) { s.objStructList[0].objPos.x = 1e9f; }},
      {"hint to nowhere", [](StageInfo& s) { s.hintDirList.push_back({0, 0, 0}); }},
  };
  for (const Case& c : cases) {
    StageInfo s = shipped(20);
    c.edit(s);
    // Encode accepts all these edits without throwing; the refusal comes from Decode, which has to
    // judge codes from anywhere.
    StageCode::Decoded d = StageCode::Decode(StageCode::Encode(s));
    EXPECT_EQ(d.fault, StageCode::Fault::notAStage) << c.name;
    // All cases share one fault, so the detail text is what tells them apart.
    EXPECT_FALSE(d.detail.empty()) << c.name;
  }
}

// The code is taken from after "stage=" up to an '&' or the closing line break, and text before
// the link is ignored. Without a link, the paste itself is the code, trimmed. Base64url has no
// '&', so that cut can't shorten a code.
TEST(StageCode, APastedLinkGivesItsCode) {
  const std::string code = StageCode::Encode(shipped(3));
  EXPECT_EQ(StageCode::FromPaste("https://example.org/play/#stage=" + code + "\n"), code);
  EXPECT_EQ(StageCode::FromPaste(" " + code + " "), code);
  EXPECT_EQ(StageCode::FromPaste("x#stage=" + code + "&lang=fr"), code);
  EXPECT_TRUE(StageCode::Decode(StageCode::FromPaste("Try mine: https://a.b/#stage=" + code)));
}

}  // namespace
