// Catalogue: the .mo layout is a header of 32-bit words (magic, revision, count, offsets of
// the original and translated string tables), then per string a (length, offset) pair. The
// magic's byte order is the file's; only major revision 0 exists.
#include "platform/i18n/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace eng::i18n {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

struct Reader {
  std::string_view bytes;
  bool swapped = false;

  bool word(size_t at, uint32_t& out) const {
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    out = swapped ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                  : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    return true;
  }
  // The table's i-th string; it must end inside the file with the NUL gettext writes.
  bool string(uint32_t table, uint32_t i, std::string_view& out, uint32_t* at_offset = nullptr) const {
    uint32_t length = 0, offset = 0;
    size_t at = size_t{table} + size_t{i} * 8;
    if (!word(at, length) || !word(at + 4, offset)) return false;
    if (offset > bytes.size() || bytes.size() - offset <= length || bytes[size_t{offset} + length] != '\0') return false;
    out = bytes.substr(offset, length);
    if (at_offset) *at_offset = offset;
    return true;
  }
};

}  // namespace

std::optional<Catalogue> Catalogue::parse(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxBytes) return error = "larger than any catalogue", std::nullopt;
  Reader r{bytes};
  uint32_t magic = 0, revision = 0, count = 0, originals = 0, translations = 0;
  if (!r.word(0, magic) || (magic != kMagic && magic != kMagicSwapped)) return error = "not a compiled catalogue", std::nullopt;
  r.swapped = magic == kMagicSwapped;
  if (!r.word(4, revision) || !r.word(8, count) || !r.word(12, originals) || !r.word(16, translations))
    return error = "its header is cut short", std::nullopt;
  if (revision >> 16 != 0) return error = "an unknown catalogue revision", std::nullopt;
  // Each entry takes 8 bytes in both tables, so a count past that is a lie.
  if (count > bytes.size() / 16) return error = "its string count overruns the file", std::nullopt;

  Catalogue c;
  std::unordered_set<uint32_t> drawn;  // translations met, by offset: entries may share one
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view id, str;
    uint32_t at = 0;
    if (!r.string(originals, i, id) || !r.string(translations, i, str, &at))
      return error = "string " + std::to_string(i) + " lies outside the file", std::nullopt;
    if (id.empty()) continue;  // the header entry
    // Plural forms: the singular of each side is all we draw.
    id = id.substr(0, id.find('\0'));
    str = str.substr(0, str.find('\0'));
    if (str.empty()) continue;  // untranslated: English stands
    if (drawn.insert(at).second) {
      // Strings laid over each other would run the characters far past the file's size.
      if (c.characters_.size() + str.size() > bytes.size())
        return error = "its translations overlap", std::nullopt;
      c.characters_.append(str);
    }
    c.entries_.emplace(std::string(id), std::string(str));
  }
  return c;
}

std::optional<Catalogue> Catalogue::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot be read", std::nullopt;
  std::string bytes;
  bytes.resize(kMaxBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return parse(bytes, error);
}

const std::string* Catalogue::find(std::string_view context, std::string_view msgid) const {
  std::string key;
  if (!context.empty()) {
    key.reserve(context.size() + 1 + msgid.size());
    key.append(context).push_back('\4');
  }
  key.append(msgid);
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace eng::i18n
