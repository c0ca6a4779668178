/*
 * Keeps a fixed table of languages and reduces locale names to codes from it. systemLocales reads
 * names from the environment, pickLanguage tries a list in order, and matchLocale compares a
 * lowercased tag with underscores. Non-empty results keep the table's spelling, so findLanguage,
 * which compares exactly, accepts them.
 */
#include "platform/i18n/Language.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng::i18n {

namespace {

constexpr std::array<Language, 10> kLanguages{{
    {"en", "ENGLISH"},
    {"de", "DEUTSCH"},
    {"fr", "FRAN\u00c7AIS"},
    {"es", "ESPA\u00d1OL"},
    {"pt_BR", "PORTUGU\u00caS"},
    {"it", "ITALIANO"},
    {"ru", "\u0420\u0423\u0421\u0421\u041a\u0418\u0419"},
    {"ja", "\u65e5\u672c\u8a9e"},
    {"zh_CN", "\u7b80\u4f53\u4e2d\u6587"},
    {"ko", "\ud55c\uad6d\uc5b4"},
}};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::span<const Language> languages() { return kLanguages; }

const Language* findLanguage(std::string_view code) {
  for (const Language& l : kLanguages)
    if (code == l.code) return &l;
  return nullptr;
}

std::string matchLocale(std::string_view locale) {
  // "de_DE.UTF-8@euro" -> "de_de"; the browser's '-' is POSIX's '_'.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  // A find that fails gives npos, the largest size_t, so min took the earlier mark, or kept the
  // whole name when there was neither.
  std::string tag = lower(locale);
  std::replace(tag.begin(), tag.end(), '-', '_');
  if (tag.empty() || tag == "c" || tag == "posix") return "";
  for (const Language& l : kLanguages)
    if (tag == lower(l.code)) return l.code;
  std::string lang = tag.substr(0, tag.find('_'));
  if (lang == "zh") return "zh_CN";  // the one Chinese script we carry
  if (lang == "pt") return "pt_BR";
  // Codes with a region never equal a bare language, hence the two cases above. "de_AT" arrives
  // here as "de" and matches.
  for (const Language& l : kLanguages)
    if (lang == l.code) return l.code;
  return "";
}

std::string pickLanguage(std::span<const std::string> preferences) {
  for (const std::string& p : preferences)
    if (std::string code = matchLocale(p); !code.empty()) return code;
  return "en";
}

std::vector<std::string> systemLocales(const char* (*getenv)(const char*)) {
  std::vector<std::string> out;
  // The first one set decides, "C" included: LC_ALL=C means untranslated.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = getenv(name); v && *v) {
      // Empty variables count as unset, so the search moves past them.
      out.emplace_back(v);
      break;
    }
  return out;
}

}  // namespace eng::i18n
