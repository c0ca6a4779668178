// Catalogue: one language's texts, read from a compiled gettext catalogue (.mo). The file
// comes from outside the program, so every offset and length is checked against the bytes
// before use; a damaged file is refused whole, never half read.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng::i18n {

class Catalogue {
 public:
  // Larger than any catalogue of ours by far; a bigger file is not one.
  static constexpr size_t kMaxBytes = 4u << 20;

  // nullopt with `error` set when the bytes are not a well-formed catalogue.
  static std::optional<Catalogue> parse(std::string_view bytes, std::string& error);
  static std::optional<Catalogue> load(const std::filesystem::path& file, std::string& error);

  // The translation, or nullptr when the catalogue has none (the caller keeps the English).
  const std::string* find(std::string_view context, std::string_view msgid) const;
  size_t size() const { return entries_.size(); }
  // Every translated text run together: what the fonts must be able to draw.
  const std::string& characters() const { return characters_; }

 private:
  std::unordered_map<std::string, std::string> entries_;  // key: context '\4' msgid, or msgid
  std::string characters_;
};

}  // namespace eng::i18n
