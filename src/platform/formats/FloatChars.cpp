#include "platform/formats/FloatChars.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {

namespace detail {

namespace {

template <class F>
F readBack(const char* text) {
  if constexpr (sizeof(F) == sizeof(float)) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// Significant digits (no trailing zeros) and the decimal exponent of the first of them.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The shortest digit string that reads back as v. For each length the correctly rounded digits
// are tried first, then their neighbours one unit of the last digit away: next to a power of
// two the interval that reads back is lopsided, and a farther neighbour on its wide side can
// fit where the nearest string does not. Of several that fit, the nearest to v wins.
template <class F>
Decimal shortestDecimal(F v) {
  constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
  char buf[64];
  for (int p = 1; p <= kMaxDigits; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
    const char* e = std::strchr(buf, 'e');
    long long mantissa = 0;
    for (const char* c = buf; c < e; ++c)
      if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
    const int exponent = std::atoi(e + 1);
    bool found = false;
    long long best = 0;
    long double bestGap = 0;
    for (long long m : {mantissa, mantissa - 1, mantissa + 1}) {
      if (m <= 0) continue;
      std::snprintf(buf, sizeof buf, "%llde%d", m, exponent - (p - 1));
      if (readBack<F>(buf) != v) continue;
      const long double gap = std::fabs(std::strtold(buf, nullptr) - static_cast<long double>(v));
      if (!found || gap < bestGap) found = true, best = m, bestGap = gap;
    }
    if (!found) continue;
    Decimal d{std::to_string(best), exponent};
    // m + 1 may have gained a digit (999 -> 1000): the exponent moves with it.
    d.exponent += static_cast<int>(d.digits.size()) - p;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
  }
  return {"0", 0};  // not reached for a finite v
}

std::string scientific(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return s + e;
}

// A whole number in plain form is written exactly, as printf's %.0f does (134217728, not the
// shortest 134217730): the same length, so the choice of form does not change.
template <class F>
std::string plain(const Decimal& d, F v) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  if (n <= d.exponent + 1) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
  }
  return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." + d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

template <class F>
char* bySearch(char* first, char* last, F v) {
  std::string text = std::signbit(v) ? "-" : "";
  if (std::isnan(v)) {
    text += "nan";
  } else if (std::isinf(v)) {
    text += "inf";
  } else if (v == 0) {
    text += "0";
  } else {
    const Decimal d = shortestDecimal(std::fabs(v));
    std::string a = plain(d, std::fabs(v)), b = scientific(d);
    text += a.size() <= b.size() ? a : b;
  }
  if (static_cast<size_t>(last - first) < text.size()) return nullptr;
  std::memcpy(first, text.data(), text.size());
  return first + text.size();
}

}  // namespace

char* shortestCharsBySearch(char* first, char* last, float v) { return bySearch(first, last, v); }
char* shortestCharsBySearch(char* first, char* last, double v) { return bySearch(first, last, v); }

}  // namespace detail

#if LUMEN_FLOAT_CHARCONV
bool parseFloat(std::string_view text, float& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && p == text.data() + text.size();
}

template <class F>
static char* byLibrary(char* first, char* last, F v) {
  std::to_chars_result r = std::to_chars(first, last, v);
  return r.ec == std::errc{} ? r.ptr : nullptr;
}
char* shortestChars(char* first, char* last, float v) { return byLibrary(first, last, v); }
char* shortestChars(char* first, char* last, double v) { return byLibrary(first, last, v); }
#else
bool parseFloat(std::string_view text, float& out) {
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  const std::string copy(text);
  if (copy.find_first_of("xX") != std::string::npos) return false;  // strtof reads hex, from_chars does not
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

char* shortestChars(char* first, char* last, float v) { return detail::shortestCharsBySearch(first, last, v); }
char* shortestChars(char* first, char* last, double v) { return detail::shortestCharsBySearch(first, last, v); }
#endif

}  // namespace eng
