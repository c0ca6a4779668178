/*
 * Splits a link's fragment at each "&" and each part at its first "="; when a name is repeated,
 * the later part replaces the earlier.
 */
#include "stage/LaunchRequest.h"

#include "stage/StageCode.h"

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
    // The one character beyond kMaxChars is what makes Decode refuse an overlong code as too long,
    // instead of judging a shortened one.
    if (name == "stage" && !value.empty()) out.stageCode = std::string(value.substr(0, StageCode::kMaxChars + 1));
    // A malformed date still asks for the daily: today's opens, with a word why.
    else if (name == "daily") out.daily = std::string(value.substr(0, kMaxDailyChars));
  }
  return out;
}
