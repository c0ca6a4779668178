// JsonWriter: see the header. Misuse (a value without its key, a stray close) is a programming
// error and throws std::logic_error instead of producing broken text.
#include "platform/formats/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "platform/formats/FloatChars.h"

namespace eng {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// A float printed without '.' or exponent gets ".0", so a reader sees it is not an integer.
template <class F>
void appendFloat(std::string& out, F v) {
  // Has to come first, because shortestChars would write "inf" or "nan" as ordinary text.
  if (!std::isfinite(v)) throw std::invalid_argument("JSON has no form for a non-finite number");
  char buf[64];
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the nullptr for a full buffer cannot come back here.
  char* end = shortestChars(buf, buf + sizeof buf, v);
  std::string_view s(buf, static_cast<size_t>(end - buf));
  out.append(s);
  // 3 is printed as "3" and becomes "3.0"; 1e+20 already has an 'e' and stays as it is.
  if (s.find_first_of(".e") == std::string_view::npos) out.append(".0");
}

}  // namespace

void JsonWriter::newline(size_t depth) {
  out_.push_back('\n');
  out_.append(depth * static_cast<size_t>(indentWidth_), ' ');
}

// Separator and indentation before a value (or before a key, which starts a member).
void JsonWriter::beforeValue() {
  // afterValue sets done_ once no container is open, so a second root value is refused.
  if (done_) throw std::logic_error("JsonWriter: value after the document ended");
  if (levels_.empty()) return;
  Level& top = levels_.back();
  if (top.isObject) {
    if (!keyPending_) throw std::logic_error("JsonWriter: object member without a key");
    keyPending_ = false;
    return;  // key() already placed the separator
  }
  if (!top.empty) out_.push_back(',');
  top.empty = false;
  // The number of open levels is the depth of their contents: with width 4, a value inside two
  // containers gets 8 spaces.
  newline(levels_.size());
}

// Writes the separator, indentation and name, then leaves keyPending_ set. The next beforeValue
// clears it and adds nothing, which keeps the value on the key's line.
void JsonWriter::key(std::string_view name) {
  if (levels_.empty() || !levels_.back().isObject || keyPending_)
    throw std::logic_error("JsonWriter: key outside an object or twice in a row");
  Level& top = levels_.back();
  if (!top.empty) out_.push_back(',');
  top.empty = false;
  newline(levels_.size());
  appendString(name);
  out_.append(": ");
  keyPending_ = true;
}

void JsonWriter::open(char bracket, bool isObject) {
  // Must run before the push: the comma and indentation belong to the parent level, and a new
  // object on top would demand a key for its own bracket.
  beforeValue();
  out_.push_back(bracket);
  levels_.push_back({isObject});
}

void JsonWriter::close(char bracket, bool isObject) {
  // A pending key also blocks the close, since its name would be left without a value.
  if (levels_.empty() || levels_.back().isObject != isObject || keyPending_)
    throw std::logic_error("JsonWriter: close does not match the open container");
  // Read before the pop destroys the level. Afterwards levels_.size() is the parent's depth, so
  // the bracket lines up with the line that opened the container; an empty one skips the newline
  // and stays [] or {}.
  bool wasEmpty = levels_.back().empty;
  levels_.pop_back();
  if (!wasEmpty) newline(levels_.size());
  out_.push_back(bracket);
  afterValue();
}

void JsonWriter::beginObject() { open('{', true); }
void JsonWriter::endObject() { close('}', true); }
void JsonWriter::beginArray() { open('[', false); }
void JsonWriter::endArray() { close(']', false); }

void JsonWriter::integer(int64_t v) {
  beforeValue();
  // INT64_MIN needs 20 characters, so to_chars has room for every value. It writes no terminator,
  // hence the append up to res.ptr.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
  afterValue();
}

void JsonWriter::number(float v) {
  beforeValue();
  appendFloat(out_, v);
  afterValue();
}

void JsonWriter::number(double v) {
  beforeValue();
  appendFloat(out_, v);
  afterValue();
}

void JsonWriter::boolean(bool v) {
  beforeValue();
  raw(v ? "true" : "false");
  afterValue();
}

void JsonWriter::null() {
  beforeValue();
  raw("null");
  afterValue();
}

void JsonWriter::string(std::string_view v) {
  beforeValue();
  appendString(v);
  afterValue();
}

void JsonWriter::appendString(std::string_view v) {
  out_.push_back('"');
  for (char ch : v) {
    // char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative and take
    // the control character branch below.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': raw("\\\""); break;
      case '\\': raw("\\\\"); break;
      case '\n': raw("\\n"); break;
      case '\r': raw("\\r"); break;
      case '\t': raw("\\t"); break;
      case '\b': raw("\\b"); break;
      case '\f': raw("\\f"); break;
      default:
        if (c < 0x20) {
          raw("\\u00");
          out_.push_back(kHex[c >> 4]);
          out_.push_back(kHex[c & 0xF]);
        } else {
          out_.push_back(ch);  // UTF-8 passes through untouched
        }
    }
  }
  out_.push_back('"');
}

}  // namespace eng
