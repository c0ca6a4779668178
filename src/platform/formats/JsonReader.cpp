// JsonReader: see the header. Numbers are checked before any narrowing cast, so no document can
// make a conversion undefined.
#include "platform/formats/JsonReader.h"

#include <cmath>

namespace eng {

using simdjson::dom::element_type;

namespace {

// Supplies the "found ..." half of a mismatch message. The three numeric types share one wording,
// since the accessors for numbers take any of them.
const char* typeName(element_type t) {
  switch (t) {
    case element_type::ARRAY: return "an array";
    case element_type::OBJECT: return "an object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return "a number";
    case element_type::STRING: return "a string";
    case element_type::BOOL: return "a bool";
    case element_type::NULL_VALUE: return "null";
  }
  return "an unknown value";
}

}  // namespace

// Built with append: gcc 12 warns falsely (-Wrestrict) on "literal" + string at -O3.
namespace {
// Puts one outer segment in front of the path built so far. A dot joins them unless the path is
// empty or starts with an index: "x" becomes "objPos.x", then "[2].objPos.x", then
// "objStructList[2].objPos.x".
void prependSegment(std::string& path, std::string segment) {
  if (!path.empty() && path[0] != '[') segment.push_back('.');
  segment.append(path);
  path = std::move(segment);
}
}  // namespace

void JsonError::prependKey(std::string_view key) {
  prependSegment(path_, std::string(key));
  rebuild();
}

void JsonError::prependIndex(size_t index) {
  std::string segment(1, '[');
  segment.append(std::to_string(index));
  segment.push_back(']');
  prependSegment(path_, std::move(segment));
  rebuild();
}

// Later callers stand further out, so their text goes in front: "inner" and then "outer" give
// "outer: inner".
void JsonError::prependContext(std::string_view context) {
  std::string c(context);
  if (!context_.empty()) c.append(": ").append(context_);
  context_ = std::move(c);
  rebuild();
}

// Composes the message as context, path and reason, skipping empty parts. what() is noexcept and
// hands out a pointer, so it needs text that already exists; a change to path_ or context_ must
// end with this call.
void JsonError::rebuild() {
  message_.clear();
  if (!context_.empty()) message_.append(context_).append(": ");
  if (!path_.empty()) message_.append(path_).append(": ");
  message_.append(reason_);
}

JsonError JsonValue::mismatch(const char* expected) const {
  std::string reason("expected ");
  reason.append(expected).append(", found ").append(typeName(e_.type()));
  return JsonError(reason);
}

int32_t JsonValue::asInt32() const {
  // The limits are 64-bit so that the value is compared before the cast narrows it. A break out of
  // the switch means out of range and reaches the throw at the end.
  constexpr int64_t lo = INT32_MIN, hi = INT32_MAX;
  switch (e_.type()) {
    case element_type::INT64: {
      int64_t v = e_.get_int64().value_unsafe();
      if (v < lo || v > hi) break;
      return static_cast<int32_t>(v);
    }
    case element_type::UINT64: break;  // above INT64_MAX, so out of range
    case element_type::DOUBLE: {
      double d = e_.get_double().value_unsafe();
      // Tested before the range, so 3000000000.5 is reported as a fraction and 3e9 as out of
      // range, while 1.2e1 gives 12.
      if (std::trunc(d) != d) throw JsonError("expected an integer, found a fraction");
      if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) break;
      return static_cast<int32_t>(d);
    }
    default: throw mismatch("an integer");
  }
  throw JsonError("integer out of the 32-bit range");
}

float JsonValue::asFloat() const {
  double d = 0;
  switch (e_.type()) {
    case element_type::INT64: d = static_cast<double>(e_.get_int64().value_unsafe()); break;
    case element_type::UINT64: d = static_cast<double>(e_.get_uint64().value_unsafe()); break;
    case element_type::DOUBLE: d = e_.get_double().value_unsafe(); break;
    default: throw mismatch("a number");
  }
  // Doubles just above FLT_MAX still round to it; only what would become infinite is refused.
  constexpr double kLimit = 0x1.ffffffp127;  // FLT_MAX plus half an ulp: the first to round up
  // As a negated less-than, this would refuse a NaN too.
  if (!(std::fabs(d) < kLimit)) throw JsonError("number out of the float range");
  return static_cast<float>(d);
}

bool JsonValue::asBool() const {
  bool b = false;
  if (e_.get(b) != simdjson::SUCCESS) throw mismatch("a bool");
  return b;
}

// The view points into the parser's buffers, so copy the text to keep it past the next parse.
std::string_view JsonValue::asString() const {
  std::string_view s;
  if (e_.get(s) != simdjson::SUCCESS) throw mismatch("a string");
  return s;
}

// simdjson caps this count at 0xFFFFFF, so use it as a reserve hint and not as a loop bound.
size_t JsonValue::arraySize() const {
  simdjson::dom::array arr;
  if (e_.get(arr) != simdjson::SUCCESS) return 0;
  return arr.size();
}

JsonValue JsonReader::parse(std::string_view text) {
  simdjson::dom::element root;
  // An error from parse passes through get, so one check covers both. The caller need not pad
  // text: simdjson by default provides the padding itself.
  auto err = parser_.parse(text.data(), text.size()).get(root);
  if (err != simdjson::SUCCESS) throw JsonError(std::string("not valid JSON: ").append(simdjson::error_message(err)));
  return JsonValue(root);
}

}  // namespace eng
