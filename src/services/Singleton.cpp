// Singleton: type names for the log line and the made-up object's name.
#include "services/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Vornel::detail {

// Demangles the compiler's type name, which className and dottedName then reshape. The demangler
// allocates its result with malloc, hence std::free as the deleter; if it fails, the raw name is
// used.
std::string qualifiedName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> nice(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && nice ? std::string(nice.get()) : std::string(type.name());
}

std::string className(const std::type_info& type) {
  const std::string full = qualifiedName(type);
  // The last "::" counts, so nested scopes are all dropped.
  const size_t cut = full.rfind("::");
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string dottedName(const std::type_info& type) {
  const std::string full = qualifiedName(type);
  std::string out;
  for (size_t i = 0; i < full.size(); ++i) {
    const bool scope = full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':';
    out.push_back(scope ? '.' : full[i]);
    // Steps over the second colon, so each "::" yields one dot.
    if (scope) ++i;
  }
  return out;
}

}  // namespace Vornel::detail
