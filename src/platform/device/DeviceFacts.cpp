// DeviceFacts: reading the region out of a locale name.
#include "platform/device/DeviceFacts.h"

#include <cstdlib>

namespace eng {
namespace {

// Plain ASCII ranges keep the answer independent of the C locale, which isalpha and toupper
// consult.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string regionFromLocale(std::string_view locale) {
  const size_t end = locale.find_first_of(".@");
  // With no '.' or '@', end is npos and substr keeps the whole name. "en_US.UTF-8" becomes
  // "en_US", then "US" after the separator.
  const std::string_view name = locale.substr(0, end);
  const size_t sep = name.find_first_of("_-");
  if (sep == std::string_view::npos) return {};
  const std::string_view region = name.substr(sep + 1);
  if (region.size() != 2 || !isLetter(region[0]) || !isLetter(region[1])) return {};
  return {upper(region[0]), upper(region[1])};
}

std::string regionFromEnvironment(const EnvLookup& env) {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env ? env(var) : std::getenv(var);
    // The first non-empty variable decides even when it names no region: LC_ALL=C gives ""
    // although LANG may be en_US.
    if (value && *value) return regionFromLocale(value);
  }
  return {};
}

}  // namespace eng
