/*
 * Serves texts from one gettext catalogue at a time and fills in their placeholders. use()
 * searches the roots in order and then replaces the catalogue, code and generation together;
 * lookup() reads whichever catalogue is current. English has none: with a null catalogue each
 * msgid is returned as it is.
 */
#include "platform/i18n/Translations.h"

#include <cstdlib>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/i18n/Language.h"

namespace eng::i18n {

Translations::Translations(std::vector<std::filesystem::path> roots)
    : roots_(roots.empty() ? defaultRoots() : std::move(roots)) {}

std::vector<std::filesystem::path> Translations::defaultRoots() {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("LUMENSHOT_SHARE"); env && *env) out.emplace_back(env);
  // Installed: share/ beside the program's bin/ or games/, wherever the package put both.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Two parents up from the program: /usr/games/x gives /usr/share. If the link cannot be read,
  // this root is left out.
  if (!ec && exe.has_parent_path()) out.push_back(exe.parent_path().parent_path() / "share");
  // The build tree, then the data folder the build was configured for.
#ifdef LUMEN_BUILD_SHARE
  out.emplace_back(LUMEN_BUILD_SHARE);
#endif
#ifdef LUMEN_INSTALL_SHARE
  out.emplace_back(LUMEN_INSTALL_SHARE);
#endif
  return out;
}

bool Translations::use(std::string_view code) {
  const Language* lang = findLanguage(code);
  std::string chosen = lang ? lang->code : "en";
  std::shared_ptr<const Catalogue> next;
  bool ok = true;
  if (chosen != "en") {
    std::string error = "no catalogue found";
    for (const auto& root : roots_) {
      std::filesystem::path file = root / "locale" / chosen / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) continue;
      if (auto c = Catalogue::load(file, error)) next = std::make_shared<const Catalogue>(std::move(*c));
      else error = file.string() + ": " + error;
      // The first root that has the file decides, even if loading it failed; later roots are not
      // tried.
      break;
    }
    if (!next) {
      log::warn("Translations: ", chosen, " is not available (", error, "); speaking English");
      chosen = "en";
      ok = false;
    }
  }
  // Null for English, which drops the previous catalogue. The generation rises on every call,
  // including a fallback or a repeated choice.
  catalogue_ = std::move(next);
  code_ = std::move(chosen);
  ++generation_;
  return ok;
}

// The result views the catalogue's string or the caller's msgid, so it must not outlive either.
std::string_view Translations::lookup(std::string_view context, std::string_view msgid) const {
  if (!catalogue_) return msgid;
  const std::string* s = catalogue_->find(context, msgid);
  return s ? std::string_view(*s) : msgid;
}

// Arguments are used in order: "%d/%s" with {"3"} gives "3/", and surplus ones are ignored. Any
// other '%' is copied unchanged.
std::string format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      char c = pattern[i + 1];
      if (c == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      if (c == 'd' || c == 's') {
        if (next < args.size()) out.append(args[next]);
        ++next;
        ++i;
        continue;
      }
    }
    out.push_back(pattern[i]);
  }
  return out;
}

}  // namespace eng::i18n
