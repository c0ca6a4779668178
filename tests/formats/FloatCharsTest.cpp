// The shortest-float search that stands in for a library without floating-point to_chars must
// write exactly what the library writes: same digits, same choice of plain or exponent form.
#include "platform/formats/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// Compares the shortest-float search with std::to_chars, character for character. Two small
// templates turn a value into text, one through each route, and the tests feed both with edge
// values, powers of two and random bit patterns. The library's output is the reference, so no
// expected strings are written out here.
template <class F>
std::string library(F v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

template <class F>
std::string search(F v) {
  char buf[64];
  char* end = eng::detail::shortestCharsBySearch(buf, buf + sizeof buf, v);
  // A null end means the text did not fit; the marker makes that show up as a mismatch instead of
  // building a string from null.
  return end ? std::string(buf, end) : "<no room>";
}

TEST(FloatChars, EdgeValuesMatchTheLibrary) {
  // Covers signed zero, the largest and smallest magnitudes and the places where plain form gives
  // way to an exponent. 16777217 has no float of its own and rounds to 16777216.
  const float cases[] = {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 0.3f, 100000.0f, 1e7f, 1.2345678e8f, 1e10f, 123456.7f,
                         1e-4f, 1e-5f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.02f, 16777216.0f, 16777217.0f,
                         0.55f, -5.45f, 1242.0f, 2208.0f, 9.999999e-5f};
  for (float v : cases) EXPECT_EQ(search(v), library(v)) << library(v);
  for (double v : {0.1, 1e23, 5e-324, 1.7976931348623157e308, 123456789012345680.0, 0.3, -2.5e-7, 1e16, 1e15})
    EXPECT_EQ(search(v), library(v)) << library(v);
}

// Powers of two are where the interval that reads back is lopsided.
TEST(FloatChars, PowersOfTwoMatchTheLibrary) {
  // From the smallest subnormal float to the largest power of two a float holds.
  for (int e = -149; e <= 127; ++e) {
    const float v = std::ldexp(1.0f, e);
    EXPECT_EQ(search(v), library(v)) << e;
  }
  for (int e = -1074; e <= 1023; e += 7) {
    const double v = std::ldexp(1.0, e);
    EXPECT_EQ(search(v), library(v)) << e;
  }
}

TEST(FloatChars, RandomBitPatternsMatchTheLibrary) {
  std::mt19937_64 rng(11);
  // Both loops share this count and stop at five, so a broken search does not flood the output.
  int mismatches = 0;
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    // Raw bits spread the samples over all exponents, subnormals included; infinities and NaNs are
    // dropped below.
    const float v = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(v)) continue;
    if (search(v) != library(v)) ++mismatches, ADD_FAILURE() << library(v) << " written as " << search(v);
  }
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    const double v = std::bit_cast<double>(rng());
    if (!std::isfinite(v)) continue;
    if (search(v) != library(v)) ++mismatches, ADD_FAILURE() << library(v) << " written as " << search(v);
  }
}

TEST(FloatChars, TooSmallABufferWritesNothing) {
  char buf[4];
  // "1.2345" needs six characters and the buffer has four.
  EXPECT_EQ(eng::detail::shortestCharsBySearch(buf, buf + sizeof buf, 1.2345f), nullptr);
  EXPECT_EQ(eng::shortestChars(buf, buf + sizeof buf, 1.2345f), nullptr);
}

}  // namespace
