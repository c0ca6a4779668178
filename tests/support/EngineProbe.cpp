/*
 * Picks journal entries by prefix, keeping their order; an empty prefix matches every entry.
 */
#include "support/EngineProbe.h"

namespace testing_support {

std::vector<std::string> Journal::of(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& e : entries)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace testing_support
