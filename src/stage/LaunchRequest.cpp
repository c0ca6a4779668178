#include "stage/LaunchRequest.h"

#include "stage/StageCode.h"

namespace {

bool isDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (i != 4 && i != 7 && (s[i] < '0' || s[i] > '9')) return false;
  return true;
}

}  // namespace

LaunchRequest LaunchRequest::FromFragment(std::string_view fragment) {
  LaunchRequest out;
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  while (!fragment.empty()) {
    const size_t end = fragment.find('&');
    std::string_view part = fragment.substr(0, end);
    fragment = end == std::string_view::npos ? std::string_view{} : fragment.substr(end + 1);
    const size_t eq = part.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = part.substr(0, eq), value = part.substr(eq + 1);
    if (name == "stage" && !value.empty()) out.stageCode = std::string(value.substr(0, StageCode::kMaxChars + 1));
    else if (name == "daily" && isDate(value)) out.daily = std::string(value);
  }
  return out;
}
