// JsonReader: numbers are accepted in any JSON form but never narrowed past what the type holds,
// and errors carry the path to the bad value.
#include "platform/formats/JsonReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using eng::JsonError;
using eng::JsonReader;

// Checks which numbers JsonReader hands out as each type, what its errors say and whether one
// reader can be used repeatedly. The two helpers parse a text and read it as one type, turning a
// JsonError into an empty optional so that refusals fit in the same table as values. The remaining
// tests walk nested values through callbacks and reuse a single reader across documents.
std::optional<int32_t> int32Of(const char* text) {
  JsonReader r;
  try {
    return r.parse(text).asInt32();
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::optional<float> floatOf(const char* text) {
  JsonReader r;
  try {
    return r.parse(text).asFloat();
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

TEST(JsonReader, Int32AcceptsIntegralNumbersInRangeOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Empty braces mean refusal. The value decides and not the spelling: 1.2e1 is 12 and passes,
  // while 2147483648 is one too many with or without ".0".
  const Case cases[] = {
      {"12", 12},           {"-0", 0},          {"12.0", 12},          {"1.2e1", 12},
      {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}, {"2147483647.0", INT32_MAX},
      {"2147483648", {}},   {"-2147483649", {}}, {"2147483648.0", {}}, {"9223372036854775808", {}},
      {"1.5", {}},          {"1e300", {}},      {"\"12\"", {}},        {"true", {}},
      {"null", {}},         {"[1]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(int32Of(c.text), c.value);
  }
}

TEST(JsonReader, FloatAcceptsAnyNumberThatFitsAFloat) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const float fmax = std::numeric_limits<float>::max();
  // 3.4028235e38 lies slightly above the largest float but rounds to it, while 3.4028236e38 is
  // past the rounding limit and is refused. Underflow is no error: 1e-50 becomes 0.
  const Case cases[] = {
      {"0", 0.0f},         {"-6.5", -6.5f},  {"7", 7.0f},   {"1E-3", 0.001f},
      {"18446744073709551615", 18446744073709551615.0f}, {"3.4028235e38", fmax},
      {"-3.4028235e38", -fmax}, {"3.4028236e38", {}}, {"1e39", {}}, {"1e-50", 0.0f},
      {"\"1\"", {}},       {"false", {}},    {"{}", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(floatOf(c.text), c.value);
  }
}

TEST(JsonReader, ErrorsNameThePathOutsideIn) {
  JsonReader r;
  try {
    r.parse(R"({"a": [{"b": 1}, {"b": {"c": "x"}}]})").forEachMember([](std::string_view, eng::JsonValue a) {
      a.forEachElement([](eng::JsonValue el) {
        el.forEachMember([](std::string_view, eng::JsonValue b) {
          // The first element's b is the number 1 and is passed over, so the failure comes from
          // the second element and the path reads a[1].
          if (b.isObject()) b.forEachMember([](std::string_view, eng::JsonValue c) { c.asBool(); });
        });
      });
    });
    FAIL() << "no error";
  } catch (JsonError& e) {
    EXPECT_EQ(e.path(), "a[1].b.c");
    // Context goes in front of the path, so a caller can say which document failed after the error
    // was thrown.
    e.prependContext("document 4");
    EXPECT_STREQ(e.what(), "document 4: a[1].b.c: expected a bool, found a string");
  }
}

TEST(JsonReader, ReusedReaderParsesDocumentsOfAnySize) {
  JsonReader r;
  std::string big = "[";
  // Each of the 5000 numbers leaves a trailing comma, and the closing 0 completes the array,
  // giving 5001 elements.
  for (int i = 0; i < 5000; ++i) big += std::to_string(i) + ",";
  big += "0]";
  EXPECT_EQ(r.parse(big).arraySize(), 5001u);
  // A short document right after a long one shows that nothing of the earlier parse is counted.
  EXPECT_EQ(r.parse("[1, 2]").arraySize(), 2u);
  EXPECT_THROW(r.parse("[1, 2"), JsonError);
  EXPECT_EQ(r.parse("[3]").arraySize(), 1u);  // a failed parse leaves the reader usable
}

}  // namespace
