// FloatChars: floats to text and back as std::to_chars / std::from_chars do it. Writing gives
// the shortest text that reads back as the same value (plain or exponent form, whichever is
// shorter, plain on a tie, at least two exponent digits). Emscripten 3.1.6's C++ library has
// neither for floating point; there the same text comes from a search over printf's correctly
// rounded digits, and reading from strtof.
#pragma once
#include <string_view>

namespace eng {

// The whole of text as a float, in from_chars' form (no leading space or '+'); false otherwise.
bool parseFloat(std::string_view text, float& out);

// Writes v into [first, last) ("inf", "nan" as to_chars has them); returns the end, or nullptr
// when it does not fit.
char* shortestChars(char* first, char* last, float v);
char* shortestChars(char* first, char* last, double v);

namespace detail {
// The search itself, built everywhere so it can be checked against the library's to_chars.
char* shortestCharsBySearch(char* first, char* last, float v);
char* shortestCharsBySearch(char* first, char* last, double v);
}  // namespace detail

}  // namespace eng
