/*
 * Holds the English source with its context and arguments, and builds the shown string lazily in
 * text(), keeping it until set() runs or the translations' generation changes.
 */
#include "platform/ui/Text.h"

#include "platform/engine/World.h"

namespace eng {

void Text::set(std::string source, std::string context, std::vector<std::string> args) {
  source_ = std::move(source);
  context_ = std::move(context);
  args_ = std::move(args);
  shownValid_ = false;
}

const std::string& Text::text() const {
  const auto* tr = world().system<i18n::Translations>();
  uint64_t gen = tr ? tr->generation() : 0;
  if (shownValid_ && shownGeneration_ == gen) return shown_;
  std::string_view pattern = tr ? tr->lookup(context_, source_) : std::string_view(source_);
  // Without arguments the pattern is shown as it stands, never passing through format.
  shown_ = args_.empty() ? std::string(pattern) : i18n::format(pattern, args_);
  shownGeneration_ = gen;
  shownValid_ = true;
  return shown_;
}

}  // namespace eng
