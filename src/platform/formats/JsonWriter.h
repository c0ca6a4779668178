// JsonWriter: the one pretty-printer for the JSON we write. Keys come out in the order they are
// given, one member per line, nested containers indented, empty ones as [] and {}. Floats are
// printed shortest-round-trip (reading the text back yields the same float), whole ones with
// ".0" so they read as floats to a person too.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonWriter {
 public:
  explicit JsonWriter(int indentWidth = 4) : indentWidth_(indentWidth) {}

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // Names the next value; required before every value inside an object, refused elsewhere.
  void key(std::string_view name);

  void integer(int64_t v);
  // Non-finite values have no JSON form: they throw std::invalid_argument rather than write a
  // document that cannot be read back.
  void number(float v);
  void number(double v);
  void boolean(bool v);
  void string(std::string_view v);
  void null();

  // The document so far; complete once every container is closed.
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  struct Level {
    bool isObject;
    bool empty = true;
  };
  void beforeValue();
  void afterValue() { done_ = levels_.empty(); }
  void appendString(std::string_view v);
  void open(char bracket, bool isObject);
  void close(char bracket, bool isObject);
  void newline(size_t depth);
  void raw(std::string_view s) { out_.append(s); }

  std::string out_;
  std::vector<Level> levels_;
  int indentWidth_;
  bool keyPending_ = false;
  bool done_ = false;
};

}  // namespace eng
