// Nrbf: writer and bounds-checked reader of the one class message shape.
#include "platform/formats/Nrbf.h"

#include <climits>

namespace eng::nrbf {
namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kHeaderId = -1;

class Writer {
 public:
  void byte(uint8_t b) { out_.push_back(b); }
  void int32(int32_t v) {
    // Shifting the unsigned copy gives the two's complement bytes, lowest first: 258 becomes 02 01
    // 00 00 and -1 becomes ff ff ff ff.
    auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<uint8_t>(u >> shift));
  }
  void string(const std::string& s) {
    if (s.size() > INT32_MAX) throw std::length_error("nrbf: string longer than 2^31-1 bytes");
    auto n = static_cast<uint32_t>(s.size());
    // Emits seven bits at a time, lowest first, with the high bit set while more follow: length
    // 300 becomes ac 02. The test comes last so that an empty string still gets its single 00
    // byte.
    do {
      uint8_t low = n & 0x7f;
      n >>= 7;
      byte(n ? (low | 0x80) : low);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw ReadError("nrbf: " + why + " at offset " + std::to_string(at_));
  }
  void need(size_t n) const {
    // Compares with what is left instead of adding n to at_, so a huge n cannot wrap around. at_
    // moves only after this check and therefore stays within the input.
    if (in_.size() - at_ < n) fail("input ends inside a record");
  }
  size_t left() const { return in_.size() - at_; }

  uint8_t byte() {
    need(1);
    return in_[at_++];
  }
  int32_t int32() {
    need(4);
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t{in_[at_ + k]} << (8 * k);
    at_ += 4;
    return static_cast<int32_t>(u);
  }
  // 7-bit length: at most five bytes, and the fifth may carry only the top bits of 2^31-1.
  std::string string() {
    uint32_t n = 0;
    for (int k = 0;; ++k) {
      uint8_t b = byte();
      // A fifth byte of at most 0x07 has no continuation bit, so the loop ends here at the latest
      // and the shift stays at 28 or below.
      if (k == 4 && b > 0x07) fail("string length out of range");
      n |= uint32_t{b & 0x7fu} << (7 * k);
      if (!(b & 0x80)) break;
    }
    // Checked before the string is built, so an overlong length fails without an allocation of
    // that size.
    need(n);
    std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += n;
    return s;
  }
  void expect(uint8_t want, const char* what) {
    if (byte() != want) {
      // Steps back so that the reported offset is that of the wrong byte, not the one after it.
      --at_;
      fail(std::string("expected ") + what);
    }
  }
  void expectInt(int32_t want, const char* what) {
    if (int32() != want) {
      at_ -= 4;
      fail(std::string("unexpected ") + what);
    }
  }

 private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
};

// Each member costs at least a name length, a type byte, a primitive byte and four value bytes.
constexpr size_t kMinBytesPerMember = 7;

// Reads the members column by column, as write lays them out: all names, all type bytes, all
// primitive bytes, the library id, then all values. The passes cannot be merged into one loop per
// member.
void readMembers(Reader& r, ClassMessage& m, int32_t libraryId) {
  int32_t count = r.int32();
  // Limits the count before resize allocates for it: with 70 bytes left, 10 members may pass and
  // 11 are refused. Dividing what is left avoids a product that could overflow.
  if (count < 0 || static_cast<size_t>(count) > r.left() / kMinBytesPerMember) r.fail("member count out of range");
  m.members.resize(static_cast<size_t>(count));
  for (auto& member : m.members) member.name = r.string();
  for (int32_t i = 0; i < count; ++i) r.expect(kBinaryTypePrimitive, "a primitive member type");
  for (int32_t i = 0; i < count; ++i) r.expect(kPrimitiveInt32, "an Int32 member");
  r.expectInt(libraryId, "library id");
  for (auto& member : m.members) member.value = r.int32();
}

}  // namespace

// Emits the records in the one order that read accepts. The library comes before the class, whose
// record refers to it by kLibraryId; a change to the sequence here needs the same change in read
// and readMembers.
std::vector<uint8_t> write(const ClassMessage& message) {
  Writer w;
  w.byte(kSerializedStreamHeader);
  w.int32(kRootId);
  w.int32(kHeaderId);
  // Major version 1, then minor version 0; read insists on both.
  w.int32(1);
  w.int32(0);

  w.byte(kBinaryLibrary);
  w.int32(kLibraryId);
  w.string(message.libraryName);

  w.byte(kClassWithMembersAndTypes);
  w.int32(kRootId);
  w.string(message.className);
  w.int32(static_cast<int32_t>(message.members.size()));
  for (const auto& member : message.members) w.string(member.name);
  for (size_t i = 0; i < message.members.size(); ++i) w.byte(kBinaryTypePrimitive);
  for (size_t i = 0; i < message.members.size(); ++i) w.byte(kPrimitiveInt32);
  w.int32(kLibraryId);
  for (const auto& member : message.members) w.int32(member.value);

  w.byte(kMessageEnd);
  return w.take();
}

// Walks the records in fixed order and throws ReadError at the first difference, so a caller gets
// a whole message or none. The root and library ids are taken from the input and compared where
// they recur, so a stream with root id 7 is accepted if its class object is also 7.
ClassMessage read(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  ClassMessage m;
  r.expect(kSerializedStreamHeader, "the serialization header");
  int32_t rootId = r.int32();
  r.int32();  // header id: nothing refers to it

  r.expectInt(1, "major version");
  r.expectInt(0, "minor version");

  r.expect(kBinaryLibrary, "a library record");
  int32_t libraryId = r.int32();
  m.libraryName = r.string();

  // Ids need only agree with each other: the root is this class object, of this library.
  r.expect(kClassWithMembersAndTypes, "a class record");
  r.expectInt(rootId, "object id (not the root)");
  m.className = r.string();
  readMembers(r, m, libraryId);

  r.expect(kMessageEnd, "the message end");
  return m;
}

}  // namespace eng::nrbf
