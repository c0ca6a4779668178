// VaskUtil: palette tables and the record codec glue.
#include "core/VaskUtil.h"

#include "platform/formats/Base64.h"

namespace {

constexpr eng::Color kPureRed{1.0f, 0.0f, 0.0f, 1.0f};  // marks a value outside the tables

}  // namespace

// The switch has no default: a number outside the enum, which a stage document may carry, drops
// out to kPureRed. Red itself is (225, 90, 229), so the marker stays distinct from it.
eng::Color VaskUtil::ReturnColor(ColorType inputColor) {
  switch (inputColor) {
    case ColorType::red: return eng::Color::bytes(225, 90, 229, 255);
    case ColorType::yellow: return eng::Color::bytes(255, 214, 44, 255);
    case ColorType::blue: return eng::Color::bytes(69, 172, 229, 255);
    case ColorType::nonColor: return {1.0f, 1.0f, 1.0f, 1.0f};
    case ColorType::rainBow: return {0.0f, 1.0f, 0.0f, 1.0f};
  }
  return kPureRed;
}

eng::Color VaskUtil::ModifyAlphaValue(eng::Color inputColor, int targetAlphaValue) {
  // 51 gives 0.2 and 255 gives 1, while 300 gives about 1.18.
  inputColor.a = static_cast<float>(targetAlphaValue) / 255.0f;
  return inputColor;
}

eng::Color VaskUtil::GetChpaterColor(int chapter) {
  switch (chapter) {
    case 0: return eng::Color::bytes(51, 33, 125, 255);
    case 1: return eng::Color::bytes(119, 52, 186, 255);
    case 2: return eng::Color::bytes(49, 112, 145, 255);
    case 3: return eng::Color::bytes(20, 29, 42, 255);
    case 4: return eng::Color::bytes(61, 12, 9, 255);
    default: return kPureRed;
  }
}

std::string VaskUtil::EncodeMessage(const eng::nrbf::ClassMessage& message) {
  return eng::base64::encode(eng::nrbf::write(message));
}

// Undoes EncodeMessage in reverse order, Base64 to bytes and then bytes to message; an error
// thrown by either step passes on to the caller.
eng::nrbf::ClassMessage VaskUtil::DecodeMessage(std::string_view text) {
  return eng::nrbf::read(eng::base64::decode(text));
}

std::vector<eng::nrbf::Int32Member> VaskRecord<starMatchStageStruct>::members(const starMatchStageStruct& record) {
  return {{"stageId", record.stageId}, {"starCount", record.starCount}};
}

starMatchStageStruct VaskRecord<starMatchStageStruct>::fromMembers(const std::vector<eng::nrbf::Int32Member>& members) {
  starMatchStageStruct out;
  bool seenId = false, seenCount = false;
  for (const auto& m : members) {
    // Any name but "stageId" picks seenCount here, so the next check must test the name as well as
    // the flag. A second "stageId" throws instead of overwriting the first.
    bool& seen = m.name == "stageId" ? seenId : seenCount;
    if ((m.name != "stageId" && m.name != "starCount") || seen) {
      throw eng::nrbf::ReadError("nrbf: starMatchStageStruct has no place for member \"" + m.name + "\"");
    }
    seen = true;
    (m.name == "stageId" ? out.stageId : out.starCount) = m.value;
  }
  // Unknown and repeated names have already thrown, so passing this means one of each, in either
  // order; a lone "stageId" fails here.
  if (!seenId || !seenCount) throw eng::nrbf::ReadError("nrbf: starMatchStageStruct member missing");
  return out;
}
