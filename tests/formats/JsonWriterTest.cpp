// JsonWriter: the pretty layout, floats that read back to the same bits, strings that survive
// escaping, and misuse refused instead of producing broken text.
#include "platform/formats/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/formats/JsonReader.h"

namespace {

using eng::JsonWriter;

// Drives JsonWriter call by call and checks the text, the round trip through JsonReader and the
// refusal of wrong call orders. The writer keeps track of the open container, so each value needs
// a key inside an object and must not have one inside an array. Expected layouts are compared
// exactly, with four spaces per level and empty containers kept on one line.
TEST(JsonWriter, PrettyLayoutWithEmptyAndNestedContainers) {
  JsonWriter w;
  w.beginObject();
  w.key("a");
  w.integer(-3);
  w.key("empty");
  w.beginArray();
  w.endArray();
  w.key("list");
  w.beginArray();
  w.boolean(true);
  w.beginObject();
  w.endObject();
  w.beginObject();
  w.key("s");
  w.string("x");
  w.endObject();
  w.null();
  w.endArray();
  w.endObject();
  EXPECT_EQ(w.text(),
            "{\n"
            "    \"a\": -3,\n"
            "    \"empty\": [],\n"
            "    \"list\": [\n"
            "        true,\n"
            "        {},\n"
            "        {\n"
            "            \"s\": \"x\"\n"
            "        },\n"
            "        null\n"
            "    ]\n"
            "}");
}

std::string writeFloat(float f) {
  JsonWriter w;
  w.number(f);
  return w.take();
}

float readFloat(const std::string& text) {
  eng::JsonReader r;
  return r.parse(text).asFloat();
}

TEST(JsonWriter, FloatsAreShortestAndMarkedAsFloats) {
  struct Case {
    float v;
    const char* text;
  };
  // Whole values get ".0" so that they still read as floats; 1e+20 needs none because the exponent
  // already marks it.
  const Case cases[] = {{0.0f, "0.0"}, {-0.0f, "-0.0"}, {1.0f, "1.0"}, {-6.5f, "-6.5"}, {0.1f, "0.1"},
                        {1.2f, "1.2"}, {90.0f, "90.0"}, {16777216.0f, "16777216.0"}, {1e20f, "1e+20"},
                        {std::numeric_limits<float>::max(), "3.4028235e+38"}};
  for (const auto& c : cases) EXPECT_EQ(writeFloat(c.v), c.text);
}

TEST(JsonWriter, EveryFloatReadsBackToTheSameBits) {
  std::vector<float> values = {std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max(), std::nextafter(1.0f, 2.0f), 1.0f / 3.0f,
                               -0.0f, 123456.789f};
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  while (values.size() < 20000) {
    uint32_t bits = static_cast<uint32_t>(rng());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Infinities and NaNs are left out because the writer refuses them.
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float f : values) {
    std::string text = writeFloat(f);
    float back = readFloat(text);
    // Comparing bytes tells -0.0 from 0.0, which == would treat as equal. The assert stops at the
    // first bad value instead of reporting thousands.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
  }
}

TEST(JsonWriter, NonFiniteNumbersAreRefused) {
  JsonWriter w;
  // An open array accepts any number of values, so the throws below can only come from the numbers
  // themselves.
  w.beginArray();
  EXPECT_THROW(w.number(std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_THROW(w.number(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(JsonWriter, StringsSurviveEscaping) {
  std::string nasty = "quote\" back\\ slash/ \n\r\t\b\f \x01\x1f caf\xc3\xa9";
  JsonWriter w;
  w.beginObject();
  w.key(nasty);
  w.string(nasty);
  w.endObject();
  EXPECT_NE(w.text().find("\\u0001"), std::string::npos);
  eng::JsonReader r;
  // The checks sit inside a callback and would pass unnoticed if it never ran, so the calls are
  // counted.
  int members = 0;
  r.parse(w.text()).forEachMember([&](std::string_view k, eng::JsonValue v) {
    EXPECT_EQ(k, nasty);
    EXPECT_EQ(v.asString(), nasty);
    ++members;
  });
  EXPECT_EQ(members, 1);
}

TEST(JsonWriter, MisuseIsRefused) {
  {
    JsonWriter w;
    w.beginObject();
    EXPECT_THROW(w.integer(1), std::logic_error);  // member without a key
    // The open container is still the object, as the refused integer changed nothing that would
    // let an array end here.
    EXPECT_THROW(w.endArray(), std::logic_error);
  }
  {
    JsonWriter w;
    w.beginArray();
    EXPECT_THROW(w.key("k"), std::logic_error);
  }
  {
    JsonWriter w;
    w.beginObject();
    w.key("k");
    // The first key is still waiting for its value, which rules out both another key and the end
    // of the object.
    EXPECT_THROW(w.key("again"), std::logic_error);
    EXPECT_THROW(w.endObject(), std::logic_error);  // a key left without its value
  }
  {
    JsonWriter w;
    // A bare number is a complete document, so nothing may follow it.
    w.integer(1);
    EXPECT_THROW(w.integer(2), std::logic_error);  // a second top-level value
  }
}

}  // namespace
