// Nrbf: the MS-NRBF binary record format, for the one message shape the progress store keeps:
//
//   SerializationHeader (0)  root id 1, header id -1, version 1.0
//   BinaryLibrary (12)       library id 2, library name
//   ClassWithMembersAndTypes (5)
//                            object id 1, class name, member count, member names,
//                            every member Primitive (0) Int32 (8), library id 2, the values
//   MessageEnd (11)
//
// Integers are little-endian; strings carry a 7-bit encoded length, then UTF-8 bytes.
// Ids are written as above; the reader only needs them to agree (the class object is the root,
// its library the one declared). It checks every length against what is left of its input
// before touching a byte, and throws ReadError, naming the offset, on any other shape.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::nrbf {

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Int32Member {
  std::string name;
  int32_t value = 0;
  bool operator==(const Int32Member&) const = default;
};

struct ClassMessage {
  std::string libraryName;  // e.g. "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
  std::string className;
  std::vector<Int32Member> members;  // in stored order
  bool operator==(const ClassMessage&) const = default;
};

enum RecordType : uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithMembersAndTypes = 5,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
};
inline constexpr uint8_t kBinaryTypePrimitive = 0;
inline constexpr uint8_t kPrimitiveInt32 = 8;

std::vector<uint8_t> write(const ClassMessage& message);
// Reads one message from the start of `bytes`; bytes after its end are not looked at.
ClassMessage read(std::span<const uint8_t> bytes);

}  // namespace eng::nrbf
