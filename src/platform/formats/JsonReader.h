// JsonReader: reading JSON through simdjson's DOM, with the few typed accessors our documents
// need. A JsonValue is a view into the reader's last parsed document: it is valid until the
// next parse on the same reader. Every failure throws JsonError naming the path to the value
// (for example objStructList[2].objPos.x), so a broken document is easy to locate.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace eng {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& reason) : std::runtime_error(reason), reason_(reason) {}
  const char* what() const noexcept override { return message_.empty() ? reason_.c_str() : message_.c_str(); }
  const std::string& path() const { return path_; }
  // Called while the error unwinds out of a member or an element: builds the path outside-in.
  void prependKey(std::string_view key);
  void prependIndex(size_t index);
  // Free text in front of the whole message ("catalogue entry 3").
  void prependContext(std::string_view context);

 private:
  void rebuild();
  std::string reason_;
  std::string path_;
  std::string context_;
  std::string message_;
};

class JsonValue {
 public:
  explicit JsonValue(simdjson::dom::element e) : e_(e) {}

  bool isObject() const { return e_.type() == simdjson::dom::element_type::OBJECT; }
  bool isArray() const { return e_.type() == simdjson::dom::element_type::ARRAY; }
  // Any number form with an integral value in range (12, 12.0, 1.2e1).
  int32_t asInt32() const;
  // Any number form; values beyond float's finite range are refused.
  float asFloat() const;
  bool asBool() const;
  std::string_view asString() const;

  // f(std::string_view key, JsonValue value) for each member in document order.
  template <class F>
  void forEachMember(F&& f) const {
    simdjson::dom::object obj;
    if (e_.get(obj) != simdjson::SUCCESS) throw mismatch("an object");
    for (auto field : obj) {
      try {
        f(field.key, JsonValue(field.value));
      } catch (JsonError& err) {
        err.prependKey(field.key);
        throw;
      }
    }
  }
  // f(JsonValue element) for each element in order.
  template <class F>
  void forEachElement(F&& f) const {
    simdjson::dom::array arr;
    if (e_.get(arr) != simdjson::SUCCESS) throw mismatch("an array");
    size_t i = 0;
    for (simdjson::dom::element el : arr) {
      try {
        f(JsonValue(el));
      } catch (JsonError& err) {
        err.prependIndex(i);
        throw;
      }
      ++i;
    }
  }
  // Element count of an array (0 for anything else), for reserving.
  size_t arraySize() const;

 private:
  JsonError mismatch(const char* expected) const;
  simdjson::dom::element e_;
};

// Keeps simdjson's buffers between documents, so re-reading many small ones allocates nothing.
// Not for concurrent use.
class JsonReader {
 public:
  // Throws JsonError when the text is not valid JSON.
  JsonValue parse(std::string_view text);

 private:
  simdjson::dom::parser parser_;
};

}  // namespace eng
