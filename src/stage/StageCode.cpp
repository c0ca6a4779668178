/*
 * Packs a stage into a short text and back. Encode writes the fields as a bit stream without names
 * or tags, and Seal adds a version byte in front and a checksum behind before turning the bytes
 * into base64url characters. Decode undoes this in reverse, refusing at the first step that fails,
 * and PlayableFault then judges the stage itself. Each write function has a read function that
 * must take the same fields in the same order on the same grids. Digest hashes the same bit
 * stream, so a change of format also changes the keys of stored best grades.
 */
#include "stage/StageCode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "stage/StageFile.h"
#include "platform/i18n/Translations.h"

namespace StageCode {

namespace {

// The browser's standard library has no std::bit_cast yet.
uint32_t bitsOf(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
float floatOf(uint32_t u) {
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// ---- bits ----

class BitWriter {
 public:
  // Highest bit first, the order in which BitReader puts them back together. A count of 0 writes
  // nothing, which unsignedNumber needs for the value 0.
  void bits(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bit((value >> i) & 1u);
  }
  void bit(bool b) {
    // A new byte starts out as zero, so the unused low bits of the last byte are the fill that
    // onlyFillLeft expects.
    if (used_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() |= static_cast<uint8_t>(0x80u >> (used_ % 8));
    ++used_;
  }
  // Exp-Golomb: small values in few bits, any 32-bit value in at most 65.
  void unsignedNumber(uint64_t v) {
    // The value plus one is written after one zero fewer than its width: 4 becomes 5, binary 101,
    // and goes out as 00101, while 0 is the single bit 1.
    const uint64_t n = v + 1;
    const int width = std::bit_width(n);
    bits(0, width - 1);
    bits(n, width);
  }
  void signedNumber(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    // Folds the sign into the lowest bit so small negative numbers stay short too: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    unsignedNumber((u << 1) ^ static_cast<uint32_t>(v >> 31));
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t used_ = 0;
};

// Thrown both when the bits run out and when they spell a value the writer cannot produce; Decode
// turns either into notAStage.
struct Truncated {};

// Reads in place without copying, so the bytes must outlive the reader.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool bit() {
    if (at_ >= size_ * 8) throw Truncated{};
    bool b = (data_[at_ / 8] >> (7 - at_ % 8)) & 1u;
    ++at_;
    return b;
  }
  uint64_t bits(int count) {
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | static_cast<uint64_t>(bit());
    return v;
  }
  uint64_t unsignedNumber() {
    int zeros = 0;
    while (!bit())
      if (++zeros > 32) throw Truncated{};  // no 32-bit value is that long
    // The loop has already consumed the leading 1, so it is put back here: 00101 gives two zeros,
    // then 4 | 1, less one, which is 4.
    return ((uint64_t{1} << zeros) | bits(zeros)) - 1;
  }
  int32_t signedNumber() {
    const uint64_t u = unsignedNumber();
    // Thirty-two zeros are allowed and can carry values just above 32 bits, which the cast below
    // would silently cut.
    if (u > UINT32_MAX) throw Truncated{};
    const uint32_t z = static_cast<uint32_t>(u);
    return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1u)));
  }
  // What is left must be the zero fill of the last byte.
  bool onlyFillLeft() const {
    // Eight or more bits left means a whole byte was never read, which the writer's fill cannot
    // cause.
    if (size_ * 8 - at_ >= 8) return false;
    for (size_t i = at_; i < size_ * 8; ++i)
      if ((data_[i / 8] >> (7 - i % 8)) & 1u) return false;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// ---- numbers ----

// A field's grid: values k * step / div, k within [lo, lo + 2^bits) cost 1 + bits bits.
struct Grid {
  // Only step and div matter when gridIndex and onGrid are called; lo and bits set the short
  // form's range. Changing any of these values changes what existing codes mean.
  double step, div;
  int32_t lo;
  int bits;
};

// With these numbers k runs from -128 to 383, so the short form covers -6.4 to 19.15.
constexpr Grid kPosition{1, 20, -128, 9};   // 0.05 across the board and a margin
constexpr Grid kTurn{5, 1, -64, 7};         // 5 degree notches
constexpr Grid kScale{1, 20, 0, 6};         // 0.05 up to 3.15
constexpr Grid kBarWidth{1, 10, 0, 7};      // 0.1 up to 12.7
constexpr Grid kBoxWidth{0.104, 1, 0, 5};   // the colour boxes' 1.04 * 0.1 steps
constexpr Grid kFine{1, 20, 0, 0};          // fallback grid for the escape

// Writer and reader must share this exact formula, since gridIndex accepts a value only if it
// comes back bit for bit.
float onGrid(const Grid& g, int64_t k) { return static_cast<float>(static_cast<double>(k) * g.step / g.div); }

// Unlike ==, this tells -0 from 0, so a negative zero survives the round trip by way of the raw
// float form.
bool sameBits(float a, float b) { return bitsOf(a) == bitsOf(b); }

// k such that onGrid(g, k) is exactly v, if any within 32 bits.
std::optional<int32_t> gridIndex(const Grid& g, float v) {
  // Rounds to the nearest index, and the comparison below rejects near misses: on the 0.05 grid
  // 1.25 gives 25, while 0.07 gives 1, which is 0.05 and so no match.
  const double k = std::nearbyint(static_cast<double>(v) * g.div / g.step);
  // Must come before the cast, which is undefined for a double outside the int32_t range. The
  // negated form also turns away NaN.
  if (!(std::fabs(k) < 2.0e9)) return std::nullopt;
  const auto ki = static_cast<int32_t>(k);
  if (!sameBits(onGrid(g, ki), v)) return std::nullopt;
  return ki;
}

// "0" + offset on the field's grid; "10" + any index on the fine grid; "11" + the float's bits.
void writeNumber(BitWriter& w, const Grid& g, float v) {
  if (!std::isfinite(v)) throw std::invalid_argument("a stage code cannot hold a non-finite number");
  // The offset from lo is stored, so it is never negative: position 1.25 has index 25 and is
  // written as 153 in 9 bits, 10 with the marker.
  if (auto k = gridIndex(g, v); k && int64_t{*k} >= g.lo && int64_t{*k} < int64_t{g.lo} + (int64_t{1} << g.bits)) {
    w.bit(false);
    w.bits(static_cast<uint64_t>(int64_t{*k} - g.lo), g.bits);
    return;
  }
  w.bit(true);
  if (auto k = gridIndex(kFine, v)) {
    w.bit(false);
    w.signedNumber(*k);
    return;
  }
  w.bit(true);
  w.bits(bitsOf(v), 32);
}

float readNumber(BitReader& r, const Grid& g) {
  // The marker bits are read one at a time in the order writeNumber chose them: short form, fine
  // grid, raw float.
  if (!r.bit()) return onGrid(g, static_cast<int64_t>(r.bits(g.bits)) + g.lo);
  if (!r.bit()) return onGrid(kFine, r.signedNumber());
  const float v = floatOf(static_cast<uint32_t>(r.bits(32)));
  if (!std::isfinite(v)) throw Truncated{};  // no document holds one
  return v;
}

// Colours and kinds: three bits for 0..6, else 7 and the whole value.
void writeSmall(BitWriter& w, int32_t v) {
  if (v >= 0 && v < 7) {
    w.bits(static_cast<uint64_t>(v), 3);
    return;
  }
  // The value 7 itself also takes this path, because 7 in three bits is the escape mark.
  w.bits(7, 3);
  w.signedNumber(v);
}

int32_t readSmall(BitReader& r) {
  const auto v = static_cast<int32_t>(r.bits(3));
  return v < 7 ? v : r.signedNumber();
}

// Throws rather than shortening the list, so Encode either holds the whole stage or fails.
template <class T, class WriteOne>
void writeList(BitWriter& w, const std::vector<T>& list, size_t limit, WriteOne writeOne) {
  if (list.size() > limit) throw std::invalid_argument("a stage code holds at most " + std::to_string(limit) + " entries in a list");
  w.unsignedNumber(list.size());
  for (const T& item : list) writeOne(item);
}

struct TooMany {};

template <class T, class ReadOne>
std::vector<T> readList(BitReader& r, size_t limit, ReadOne readOne) {
  const uint64_t n = r.unsignedNumber();
  // Checked before the reserve, so a count of billions in a short code cannot ask for that much
  // memory.
  if (n > limit) throw TooMany{};
  std::vector<T> out;
  out.reserve(static_cast<size_t>(n));
  for (uint64_t i = 0; i < n; ++i) out.push_back(readOne());
  return out;
}

// ---- the stage ----

void writeVec3(BitWriter& w, const eng::Vec3& v, const Grid& g) {
  writeNumber(w, g, v.x);
  writeNumber(w, g, v.y);
  writeNumber(w, g, v.z);
}

eng::Vec3 readVec3(BitReader& r, const Grid& g) {
  eng::Vec3 v;
  v.x = readNumber(r, g);
  v.y = readNumber(r, g);
  v.z = readNumber(r, g);
  return v;
}

// The width grid is the caller's choice and is not stored; readBox must be given the same one for
// the same list.
void writeBox(BitWriter& w, const boxStruct& b, const Grid& width) {
  writeSmall(w, static_cast<int32_t>(b.thisColor));
  writeNumber(w, width, b.sizeX);
  w.bit(b.isNonColorBox);
}

boxStruct readBox(BitReader& r, const Grid& width) {
  boxStruct b;
  b.thisColor = static_cast<ColorType>(readSmall(r));
  b.sizeX = readNumber(r, width);
  b.isNonColorBox = r.bit();
  return b;
}

// A piece lies flat (no z, no turn about x or y, unit depth) in every stage a designer makes;
// one bit says so, and the rest follows only when it does not.
bool flat(const objectStruct& o) {
  // Compares bits, so a piece with -0 in one of these fields is written in full and comes back
  // unchanged.
  return sameBits(o.objPos.z, 0) && sameBits(o.objRotate.x, 0) && sameBits(o.objRotate.y, 0) && sameBits(o.objScale.z, 1);
}

void writePiece(BitWriter& w, const objectStruct& o) {
  writeSmall(w, static_cast<int32_t>(o.thisType));
  writeNumber(w, kPosition, o.objPos.x);
  writeNumber(w, kPosition, o.objPos.y);
  writeNumber(w, kTurn, o.objRotate.z);
  writeNumber(w, kScale, o.objScale.x);
  const bool square = sameBits(o.objScale.x, o.objScale.y);
  // Equal x and y scales share one number. A flat square piece with a kind below 7 and all values
  // on their grids takes 3 + 10 + 10 + 8 + 7 + 1 + 1 = 40 bits, or five bytes.
  w.bit(square);
  if (!square) writeNumber(w, kScale, o.objScale.y);
  const bool isFlat = flat(o);
  w.bit(isFlat);
  if (isFlat) return;
  writeNumber(w, kPosition, o.objPos.z);
  writeNumber(w, kTurn, o.objRotate.x);
  writeNumber(w, kTurn, o.objRotate.y);
  writeNumber(w, kScale, o.objScale.z);
}

objectStruct readPiece(BitReader& r) {
  objectStruct o;
  o.thisType = static_cast<objType>(readSmall(r));
  o.objPos.x = readNumber(r, kPosition);
  o.objPos.y = readNumber(r, kPosition);
  o.objRotate.z = readNumber(r, kTurn);
  o.objScale.x = readNumber(r, kScale);
  o.objScale.y = r.bit() ? o.objScale.x : readNumber(r, kScale);
  // These are the values flat tests for, filled in because a flat piece does not carry them.
  o.objPos.z = 0;
  o.objRotate.x = o.objRotate.y = 0;
  o.objScale.z = 1;
  if (r.bit()) return o;
  o.objPos.z = readNumber(r, kPosition);
  o.objRotate.x = readNumber(r, kTurn);
  o.objRotate.y = readNumber(r, kTurn);
  o.objScale.z = readNumber(r, kScale);
  return o;
}

// The order here is the format. Moving, adding or dropping a field without the same change in
// readStage shifts every bit after it.
void writeStage(BitWriter& w, const StageInfo& s) {
  w.signedNumber(s.stageID);
  w.signedNumber(s.ballCount);
  writeVec3(w, s.spawnPos, kPosition);
  using StageFile::kMaxBalls, StageFile::kMaxPieces, StageFile::kMaxHints;
  writeList(w, s.ballTypeList, kMaxBalls, [&](ColorType c) { writeSmall(w, static_cast<int32_t>(c)); });
  writeList(w, s.objStructList, kMaxPieces, [&](const objectStruct& o) { writePiece(w, o); });
  writeList(w, s.starColorList, kMaxPieces, [&](ColorType c) { writeSmall(w, static_cast<int32_t>(c)); });
  writeList(w, s.boxStructList, kMaxPieces, [&](const boxStruct& b) { writeBox(w, b, kBarWidth); });
  writeList(w, s.triangleStructList, kMaxPieces, [&](const boxStruct& b) { writeBox(w, b, kBoxWidth); });
  writeList(w, s.prisonIndexList, kMaxPieces, [&](int32_t n) { w.signedNumber(n); });
  writeList(w, s.keyStructList, kMaxPieces, [&](const keyStruct& k) {
    writeSmall(w, static_cast<int32_t>(k.thisColor));
    w.signedNumber(k.pairPrisonIndex);
  });
  writeList(w, s.hintDirList, kMaxHints, [&](const eng::Vec3& d) { writeVec3(w, d, kPosition); });
}

StageInfo readStage(BitReader& r) {
  StageInfo s;
  s.stageID = r.signedNumber();
  s.ballCount = r.signedNumber();
  s.spawnPos = readVec3(r, kPosition);
  using StageFile::kMaxBalls, StageFile::kMaxPieces, StageFile::kMaxHints;
  // The cast accepts any 32-bit value; colours and kinds are checked afterwards by PlayableFault.
  auto colour = [&] { return static_cast<ColorType>(readSmall(r)); };
  s.ballTypeList = readList<ColorType>(r, kMaxBalls, colour);
  s.objStructList = readList<objectStruct>(r, kMaxPieces, [&] { return readPiece(r); });
  s.starColorList = readList<ColorType>(r, kMaxPieces, colour);
  s.boxStructList = readList<boxStruct>(r, kMaxPieces, [&] { return readBox(r, kBarWidth); });
  s.triangleStructList = readList<boxStruct>(r, kMaxPieces, [&] { return readBox(r, kBoxWidth); });
  s.prisonIndexList = readList<int32_t>(r, kMaxPieces, [&] { return r.signedNumber(); });
  s.keyStructList = readList<keyStruct>(r, kMaxPieces, [&] {
    keyStruct k;
    k.thisColor = colour();
    k.pairPrisonIndex = r.signedNumber();
    return k;
  });
  s.hintDirList = readList<eng::Vec3>(r, kMaxHints, [&] { return readVec3(r, kPosition); });
  return s;
}

// ---- checksum and text ----

// CRC-24 (the polynomial 0x864CFB): every burst of up to 24 flipped bits is caught, so a
// changed character (6 bits) always is. The final inversion keeps zeros appended after the
// checksum from passing as a longer intact code.
uint32_t crc24(const uint8_t* data, size_t size) {
  uint32_t crc = 0xB704CE;
  for (size_t i = 0; i < size; ++i) {
    // Each byte enters at the top of the 24-bit register and is shifted out bit by bit; bits
    // pushed above the register are ignored and fall to the final mask.
    crc ^= static_cast<uint32_t>(data[i]) << 16;
    for (int b = 0; b < 8; ++b) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= 0x864CFB;
    }
  }
  return (crc ^ 0xFFFFFF) & 0xFFFFFF;
}

std::string toText(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // A last group of one byte gives two characters and one of two bytes gives three; no padding
    // is written.
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    for (size_t c = 0; c < n + 1; ++c) out.push_back(kAlphabet[(group >> (18 - 6 * c)) & 63]);
  }
  return out;
}

// The inverse of kAlphabet, so the two must be changed together.
int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

bool inAlphabet(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return valueOf(c) >= 0; });
}

// Bytes of text in the alphabet, or nullopt for a length no byte string gives or low bits of
// the last character beyond the bytes that are not zero (a cut or lengthened code).
std::optional<std::vector<uint8_t>> fromText(std::string_view text) {
  // One character left over after groups of four holds 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int held = 0;
  for (char c : text) {
    // Callers must have checked inAlphabet first, because the -1 for a foreign character would be
    // mixed into the bits.
    const int v = valueOf(c);
    acc = (acc << 6) | static_cast<uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<uint8_t>(acc >> held));
      // Drops the bits just emitted, so after the last character acc holds only the surplus: two
      // characters are 12 bits, one byte and 4 bits that must be zero.
      acc &= (1u << held) - 1;
    }
  }
  if (acc != 0) return std::nullopt;
  return out;
}

constexpr size_t worstBits() {
  constexpr size_t number = 2 + 32;
  constexpr size_t integer = 65;
  constexpr size_t small = 3 + integer;
  constexpr size_t count = 2 * 9 + 1;  // up to 256
  constexpr size_t piece = small + 3 * number + number + 1 + number + 1 + 4 * number;
  constexpr size_t box = small + number + 1;
  // The terms follow writeStage field by field, with count * 8 for its eight lists, so a field
  // added there needs a term here.
  return 2 * integer + 3 * number + count * 8 + StageFile::kMaxBalls * small + StageFile::kMaxPieces * piece +
         StageFile::kMaxPieces * small + 2 * StageFile::kMaxPieces * box + StageFile::kMaxPieces * integer +
         StageFile::kMaxPieces * (small + integer) + StageFile::kMaxHints * 3 * number;
}

constexpr size_t worstChars() {
  // One byte for the version and three for the checksum surround the payload, whose bits are
  // rounded up to whole bytes.
  const size_t bytes = 1 + (worstBits() + 7) / 8 + 3;
  return (bytes * 4 + 2) / 3;
}

std::vector<uint8_t> payload(const StageInfo& stage) {
  BitWriter w;
  writeStage(w, stage);
  return std::move(w.bytes());
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

Decoded refuse(Fault f, std::string detail) {
  Decoded d;
  d.fault = f;
  d.detail = std::move(detail);
  return d;
}

size_t countOf(const StageInfo& s, objType kind) {
  return static_cast<size_t>(std::count_if(s.objStructList.begin(), s.objStructList.end(),
                                           [&](const objectStruct& o) { return o.thisType == kind; }));
}

bool colourOk(ColorType c) { return static_cast<int32_t>(c) >= 0 && static_cast<int32_t>(c) <= 4; }

// Far outside the board, yet small enough that the builder's and the physics' arithmetic stays sane.
bool saneNumber(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

}  // namespace

// Shared with LaunchRequest, which cuts a link's code just beyond this length.
const size_t kMaxChars = worstChars();

std::string_view Message(Fault fault) {
  switch (fault) {
    case Fault::none: return "";
    case Fault::notACode: return N_("This is not a stage code.");
    case Fault::tooLong: return N_("This stage code is too long.");
    case Fault::damaged: return N_("This stage code is damaged. Copy it again.");
    case Fault::newer: return N_("This stage code needs a newer version of the game.");
    case Fault::notAStage: return N_("This code does not hold a playable stage.");
  }
  return "";
}

// Throws std::invalid_argument for a non-finite number or an overlong list. It does not ask
// PlayableFault, so a stage that Decode would refuse can still be encoded.
std::string Encode(const StageInfo& stage) { return Seal(kVersion, payload(stage)); }

std::string Seal(uint8_t version, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> bytes{version};
  bytes.insert(bytes.end(), body.begin(), body.end());
  // The checksum covers the version byte as well as the body, and is stored with its highest byte
  // first.
  const uint32_t crc = crc24(bytes.data(), bytes.size());
  bytes.push_back(static_cast<uint8_t>(crc >> 16));
  bytes.push_back(static_cast<uint8_t>(crc >> 8));
  bytes.push_back(static_cast<uint8_t>(crc));
  return toText(bytes);
}

Decoded Decode(std::string_view code) {
  code = trim(code);
  // The length is tested before any other work, so a huge paste costs only the trim.
  if (code.size() > kMaxChars)
    return refuse(Fault::tooLong, std::to_string(code.size()) + " characters, more than " + std::to_string(kMaxChars));
  if (code.empty()) return refuse(Fault::notACode, "empty");
  if (!inAlphabet(code)) return refuse(Fault::notACode, "not base64url text");
  std::optional<std::vector<uint8_t>> bytes = fromText(code);
  if (!bytes) return refuse(Fault::damaged, "a length or last character no code ends with");
  // From here on body is at least 1, so reading the version byte and passing body - 1 to the
  // reader cannot underflow.
  if (bytes->size() < 4) return refuse(Fault::damaged, "too short to hold a version and checksum");
  const size_t body = bytes->size() - 3;
  const uint32_t stored = (uint32_t{(*bytes)[body]} << 16) | (uint32_t{(*bytes)[body + 1]} << 8) | (*bytes)[body + 2];
  if (crc24(bytes->data(), body) != stored) return refuse(Fault::damaged, "checksum mismatch");
  // Read only once the checksum holds, so a miscopied character is reported as damage and not as a
  // newer version.
  const uint8_t version = (*bytes)[0];
  if (version > kVersion) return refuse(Fault::newer, "version " + std::to_string(version));
  if (version == 0) return refuse(Fault::notAStage, "version 0");
  Decoded out;
  try {
    // The reader sees neither version nor checksum. Versions from 1 to kVersion all go through the
    // same readStage.
    BitReader r(bytes->data() + 1, body - 1);
    out.stage = readStage(r);
    if (!r.onlyFillLeft()) return refuse(Fault::notAStage, "data after the stage");
  } catch (const Truncated&) {
    return refuse(Fault::notAStage, "the stage ends early or holds a value no document can");
  } catch (const TooMany&) {
    return refuse(Fault::notAStage, "a list longer than a stage may have");
  }
  // An intact checksum only shows that the text was copied well; the values may still make no
  // playable stage.
  if (std::string why = PlayableFault(out.stage); !why.empty()) return refuse(Fault::notAStage, why);
  return out;
}

// Returns the first fault found as text for the log, or an empty string for a playable stage.
std::string PlayableFault(const StageInfo& s) {
  if (s.ballTypeList.empty()) return "no ball";
  if (countOf(s, objType::star) == 0) return "no bulb";
  for (const objectStruct& o : s.objStructList) {
    const auto t = static_cast<int32_t>(o.thisType);
    if (t < 0 || t > 5) return "a piece of unknown kind " + std::to_string(t);
    for (float v : {o.objPos.x, o.objPos.y, o.objPos.z})
      if (!saneNumber(v, 1000)) return "a piece far off the board";
    for (float v : {o.objRotate.x, o.objRotate.y, o.objRotate.z})
      if (!saneNumber(v, 3600)) return "a piece turned beyond sense";
    for (float v : {o.objScale.x, o.objScale.y, o.objScale.z})
      if (!saneNumber(v, 100)) return "a piece scaled beyond sense";
  }
  // Each typed list must have exactly one entry per piece of its kind: three star pieces need
  // three entries in starColorList.
  if (s.starColorList.size() != countOf(s, objType::star) || s.boxStructList.size() != countOf(s, objType::box) ||
      s.triangleStructList.size() != countOf(s, objType::triangle) ||
      s.prisonIndexList.size() != countOf(s, objType::prison) || s.keyStructList.size() != countOf(s, objType::key))
    return "a typed list does not match its pieces";
  for (ColorType c : s.ballTypeList)
    if (!colourOk(c)) return "a ball of unknown colour";
  for (ColorType c : s.starColorList)
    if (!colourOk(c)) return "a bulb of unknown colour";
  for (const auto* list : {&s.boxStructList, &s.triangleStructList})
    for (const boxStruct& b : *list)
      if (!colourOk(b.thisColor) || !saneNumber(b.sizeX, 100)) return "a paint piece of unknown colour or size";
  for (const keyStruct& k : s.keyStructList)
    if (!colourOk(k.thisColor)) return "a key of unknown colour";
  // Every cage number must occur once and have exactly one key. The next loop covers the other
  // direction, so cages 1 and 2 with keys 1, 2 and 3 fail there.
  for (int32_t number : s.prisonIndexList) {
    auto keys = std::count_if(s.keyStructList.begin(), s.keyStructList.end(),
                              [&](const keyStruct& k) { return k.pairPrisonIndex == number; });
    if (keys != 1 || std::count(s.prisonIndexList.begin(), s.prisonIndexList.end(), number) != 1)
      return "keys and cages not paired one to one";
  }
  for (const keyStruct& k : s.keyStructList)
    if (std::find(s.prisonIndexList.begin(), s.prisonIndexList.end(), k.pairPrisonIndex) == s.prisonIndexList.end())
      return "a key without its cage";
  for (float v : {s.spawnPos.x, s.spawnPos.y, s.spawnPos.z})
    if (!saneNumber(v, 1000)) return "the launcher far off the board";
  // A hint needs a direction in the x-y plane, so x and y both zero is refused whatever z holds.
  for (const eng::Vec3& d : s.hintDirList)
    if (!saneNumber(d.x, 1e6f) || !saneNumber(d.y, 1e6f) || (d.x == 0 && d.y == 0)) return "a hint that points nowhere";
  return "";
}

// Hashes the stage's fields and not the pasted text, so a bare code and a link holding it give the
// same digest. The version byte is left out.
std::string Digest(const StageInfo& stage) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (uint8_t b : payload(stage)) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the last digit backwards, since the lowest four bits come off first; the result is
  // 16 digits with leading zeros kept.
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = kHex[h & 15];
  return out;
}

// The result points into the caller's text, which must outlive it.
std::string_view FromPaste(std::string_view text) {
  text = trim(text);
  constexpr std::string_view kMark = "#stage=";
  // Anything before the mark is dropped and the code ends at the next separator: "play
  // #stage=AB12&x=1" gives "AB12". Text without the mark is passed on whole for Decode to judge.
  if (const size_t at = text.find(kMark); at != std::string_view::npos) {
    text.remove_prefix(at + kMark.size());
    const size_t end = text.find_first_of("&# \t\r\n");
    if (end != std::string_view::npos) text = text.substr(0, end);
  }
  return text;
}

}  // namespace StageCode
