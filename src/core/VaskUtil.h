// VaskUtil: the game's static helpers: the display colour of every ColorType and chapter, an
// alpha on the 0..255 scale, and the serialisation of the progress store's records (an MS-NRBF
// message of the record, kept as Base64 text).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorType.h"
#include "core/starMatchStageStruct.h"
#include "platform/engine/Math.h"
#include "platform/formats/Nrbf.h"

// How a record type maps onto the members of its message; one specialisation per stored type.
template <class T>
struct VaskRecord;

template <>
struct VaskRecord<starMatchStageStruct> {
  static constexpr std::string_view className = "starMatchStageStruct";
  static std::vector<eng::nrbf::Int32Member> members(const starMatchStageStruct& record);
  // Throws eng::nrbf::ReadError unless the members are exactly "stageId" and "starCount".
  static starMatchStageStruct fromMembers(const std::vector<eng::nrbf::Int32Member>& members);
};

class VaskUtil {
 public:
  // The library name written into every message; readers ignore it.
  static constexpr std::string_view kLibraryName =
      "Lumenshot, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  static eng::Color ReturnColor(ColorType inputColor);
  // Alpha targetAlphaValue / 255, neither clamped nor rounded.
  static eng::Color ModifyAlphaValue(eng::Color inputColor, int targetAlphaValue);
  static eng::Color GetChpaterColor(int chapter);

  template <class T>
  static std::string SerializeObjToString(const T& obj) {
    return EncodeMessage(eng::nrbf::ClassMessage{std::string(kLibraryName), std::string(VaskRecord<T>::className),
                                                 VaskRecord<T>::members(obj)});
  }

  // Empty text: the default T. Otherwise throws eng::base64::DecodeError for text that is not
  // Base64, eng::nrbf::ReadError for bytes that are not one message whose root is a T.
  template <class T>
  static T DeserializeStringSerializedToObj(std::string_view xmlText) {
    if (xmlText.empty()) return T{};
    eng::nrbf::ClassMessage message = DecodeMessage(xmlText);
    if (message.className != VaskRecord<T>::className) {
      throw eng::nrbf::ReadError("nrbf: root object is \"" + message.className + "\", not \"" +
                                 std::string(VaskRecord<T>::className) + "\"");
    }
    return VaskRecord<T>::fromMembers(message.members);
  }

 private:
  static std::string EncodeMessage(const eng::nrbf::ClassMessage& message);
  static eng::nrbf::ClassMessage DecodeMessage(std::string_view text);
};
