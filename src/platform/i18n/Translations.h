// Translations: the language the game speaks now, as a World system every text reads through.
// A text keeps its English source and asks here when drawn, so switching the language re-words
// every screen at once. A language whose catalogue is missing or damaged speaks English, with
// one log line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/System.h"
#include "platform/i18n/Catalogue.h"

namespace eng::i18n {

class Translations : public System {
 public:
  // `roots` are searched in order for <root>/locale/<code>/LC_MESSAGES/lumenshot.mo.
  explicit Translations(std::vector<std::filesystem::path> roots = {});

  // Switches to a supported language (anything else is English). False when its catalogue
  // could not be used; the game then speaks English, and `code()` says so.
  bool use(std::string_view code);
  const std::string& code() const { return code_; }
  // Bumped on every switch: texts re-resolve when it moves.
  uint64_t generation() const { return generation_; }
  const Catalogue* catalogue() const { return catalogue_.get(); }

  // The text to draw for an English source (itself when untranslated).
  std::string_view lookup(std::string_view context, std::string_view msgid) const;

  static constexpr const char* kDomain = "lumenshot";
  // Where the build and the installed game keep the catalogues (and the fonts beside them).
  static std::vector<std::filesystem::path> defaultRoots();

 private:
  std::vector<std::filesystem::path> roots_;
  std::shared_ptr<const Catalogue> catalogue_;
  std::string code_ = "en";
  uint64_t generation_ = 0;
};

// Marks an English text for extraction; the text itself is looked up when drawn.
#define N_(text) text
// The same with a context, for one English word that means two things.
struct Message {
  const char* context;
  const char* text;
};
constexpr Message C_(const char* context, const char* text) { return {context, text}; }

// "%d" / "%s" replaced in order by the arguments (a translation may move them).
std::string format(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace eng::i18n
