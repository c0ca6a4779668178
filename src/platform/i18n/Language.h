// Language: the languages the game speaks and how a locale name (POSIX "pt_BR.UTF-8", browser
// "zh-Hans-CN") is matched to one of them.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::i18n {

struct Language {
  const char* code;    // the catalogue's name: po/<code>.po, locale/<code>/
  const char* native;  // the language's name for itself, as the settings row shows it
};

// English first: the source texts, and the fallback for everything else.
std::span<const Language> languages();
const Language* findLanguage(std::string_view code);

// The supported language a locale name asks for, or "" when none: the language and region
// match first ("pt_BR"), then the language alone ("pt" -> pt_BR, any Chinese -> zh_CN).
std::string matchLocale(std::string_view locale);

// The first of the names, in the order given, that the game speaks; "en" when none.
std::string pickLanguage(std::span<const std::string> preferences);

// The desktop's locale as POSIX decides it: the first of LC_ALL, LC_MESSAGES, LANG that is set
// (read through `getenv`, so tests pass their own); empty when none is.
std::vector<std::string> systemLocales(const char* (*getenv)(const char*));

}  // namespace eng::i18n
