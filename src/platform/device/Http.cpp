// Http: the url check and form encoding shared by every client.
#include "platform/device/Http.h"

namespace eng {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 for values from 0x80 up; 0xE9
  // gives "%E9". A negative char would index outside kDigits.
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    out.push_back('%');
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0x0f]);
  }
}

}  // namespace

bool isHttpsUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme is refused here too, and the loop below can index url without a bounds check.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
    if (c != scheme[i]) return false;
  }
  return true;
}

std::string encodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Each pair adds at least '=', so out is empty just before the first one. {a, "b c"}, {d, ""}
    // gives "a=b%20c&d=".
    if (!out.empty()) out.push_back('&');
    appendEscaped(out, name);
    out.push_back('=');
    appendEscaped(out, value);
  }
  return out;
}

}  // namespace eng
