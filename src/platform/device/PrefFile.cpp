// PrefFile: encoder and strict decoder of the preference file (format in PrefFile.h).
#include "platform/device/PrefFile.h"

#include <array>
#include <charconv>

namespace eng::prefs {
namespace {

// Slice-by-8 tables: t[0] is the plain byte table, t[k] advances a byte through k more zero
// bytes, so eight table lookups fold eight input bytes at once.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
// Built at compile time, with the polynomial in its bit-reversed form to suit the right shifts.
// Entry 128 shows the rule: seven shifts bring its single bit down to 1, and the eighth step
// yields 0xEDB88320 itself.
constexpr CrcTables makeCrcTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  // Starts at 1 because each table is made from the one before it, by pushing one more zero byte
  // through the entry.
  for (size_t k = 1; k < 8; ++k)
    for (size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xffu];
  return t;
}
constexpr CrcTables kCrc = makeCrcTables();

uint32_t load32(const unsigned char* p) {
  // Assembled byte by byte, so neither host byte order nor alignment matters: 01 02 03 04 gives
  // 0x04030201.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr char kHex[] = "0123456789abcdef";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes unsigned char on purpose: as a signed char, a UTF-8 byte of 0x80 or above would be
// negative and count as a control byte.
bool isRawForbidden(unsigned char c) { return c < 0x20 || c == 0x7f; }

char typeLetter(const Value& v) {
  // The letters must stay in step with parseValue, which picks the value's parser by them.
  if (std::holds_alternative<int32_t>(v)) return 'i';
  if (std::holds_alternative<std::string>(v)) return 's';
  return 'b';
}

void appendValue(std::string& out, const Value& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) {
    out += std::to_string(*i);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    appendEscaped(out, *s);
  } else {
    out += std::get<bool>(v) ? '1' : '0';
  }
}

template <class Int>
bool parseInt(std::string_view text, Int& out, int base = 10) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  // Both tests are needed: from_chars reports overflow through ec but stops quietly at the first
  // odd character, so "12x" is caught only by the end pointer.
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseValue(char type, std::string_view text, Value& out) {
  if (type == 'i') {
    int32_t i = 0;
    if (!parseInt(text, i)) return false;
    out = i;
    return true;
  }
  if (type == 's') {
    std::string s;
    if (!unescape(text, s)) return false;
    out = std::move(s);
    return true;
  }
  if (type == 'b' && (text == "0" || text == "1")) {
    out = text == "1";
    return true;
  }
  return false;
}

// One "<type>\t<key>\t<value>" entry into key and value.
bool parseEntry(std::string_view line, std::string& key, Value& value, std::string& why) {
  size_t tab1 = line.find('\t');
  size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  // For "i\tcoins\t12" the tabs sit at 1 and 7, so the key is the 5 bytes from index 2 and the
  // value starts at 8. Requiring tab1 to be 1 also makes line[0] a valid type letter. A further
  // raw tab stays in the value, where parseValue refuses it.
  if (tab1 != 1 || tab2 == std::string_view::npos) { why = "malformed entry line"; return false; }
  if (!unescape(line.substr(2, tab2 - 2), key)) { why = "malformed key"; return false; }
  if (!parseValue(line[0], line.substr(tab2 + 1), value)) { why = "malformed value of key \"" + escape(key) + "\""; return false; }
  return true;
}

void appendHex8(std::string& out, uint32_t v) {
  char text[8];
  // Filled from the last digit backwards, so small values keep their leading zeros and the width
  // parseHex8 insists on.
  for (int d = 7; d >= 0; --d, v >>= 4) text[d] = kHex[v & 15];
  out.append(text, 8);
}

bool parseHex8(std::string_view text, uint32_t& out) { return text.size() == 8 && parseInt(text, out, 16); }

// A version 2 line without its own crc, or false when the crc is missing or does not match.
bool stripLineCrc(std::string_view line, std::string_view& entry) {
  // Searches from the end because the crc is the last field. The line view is passed by value, so
  // decode can hand in the same variable as both input and output.
  size_t tab = line.rfind('\t');
  uint32_t stored = 0;
  if (tab == std::string_view::npos || !parseHex8(line.substr(tab + 1), stored)) return false;
  entry = line.substr(0, tab);
  return crc32(entry) == stored;
}

// Splits off the trailer line and checks count-independent parts: presence and checksum.
bool checkTrailer(std::string_view file, std::string_view& body, size_t& count, std::string& why) {
  if (file.empty() || file.back() != '\n') { why = "truncated (no final line end)"; return false; }
  // The search starts just before the final newline and so finds the one that ends the previous
  // line. The body keeps that newline, as encode's checksum covers it too.
  size_t start = file.rfind('\n', file.size() - 2);
  start = start == std::string_view::npos ? 0 : start + 1;
  std::string_view trailer = file.substr(start, file.size() - 1 - start);
  body = file.substr(0, start);
  if (trailer.substr(0, 4) != "end\t") { why = "no trailer (truncated?)"; return false; }
  trailer.remove_prefix(4);
  size_t tab = trailer.find('\t');
  uint32_t stored = 0;
  if (tab == std::string_view::npos || !parseInt(trailer.substr(0, tab), count) ||
      !parseHex8(trailer.substr(tab + 1), stored)) {
    why = "malformed trailer";
    return false;
  }
  if (stored != crc32(body)) { why = "checksum mismatch"; return false; }
  return true;
}

}  // namespace

uint32_t crc32(std::string_view bytes, uint32_t crc) {
  // Inverting on entry and exit lets a result be passed back in to continue: crc32(b, crc32(a))
  // equals the crc of a followed by b. Empty input returns crc unchanged.
  crc = ~crc;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t lo = crc ^ load32(p), hi = load32(p + 4);
    // The first byte has seven more behind it in the block, hence table 7; the last has none,
    // hence table 0. The running crc is mixed into the first four bytes only.
    crc = kCrc[7][lo & 0xffu] ^ kCrc[6][(lo >> 8) & 0xffu] ^ kCrc[5][(lo >> 16) & 0xffu] ^ kCrc[4][lo >> 24] ^
          kCrc[3][hi & 0xffu] ^ kCrc[2][(hi >> 8) & 0xffu] ^ kCrc[1][(hi >> 16) & 0xffu] ^ kCrc[0][hi >> 24];
  }
  for (; n > 0; --n, ++p) crc = kCrc[0][(crc ^ *p) & 0xffu] ^ (crc >> 8);
  return ~crc;
}

// Safe runs are copied in one append; only the rare special bytes go one at a time.
void appendEscaped(std::string& out, std::string_view raw) {
  // Start of the stretch not yet copied; a special byte flushes the stretch and moves this past
  // itself.
  size_t run = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    if (c != '\\' && !isRawForbidden(c)) continue;
    out.append(raw.data() + run, i - run);
    run = i + 1;
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else { out += "\\x"; out += kHex[c >> 4]; out += kHex[c & 15]; }
  }
  out.append(raw.data() + run, raw.size() - run);
}

std::string escape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  appendEscaped(out, raw);
  return out;
}

bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (isRawForbidden(c)) return false;
    if (c != '\\') { out += text[i]; continue; }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Both digits must lie inside the text, and the second is read only when the first was
        // good. For "\x1f" they are 1 and 15, giving byte 31.
        int hi = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        int lo = hi >= 0 ? hexDigit(text[i + 2]) : -1;
        if (lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

std::string encode(const Map& entries) {
  std::string out;
  size_t size = 64;
  for (const auto& [key, value] : entries) {
    const auto* sv = std::get_if<std::string>(&value);
    // 11 is the longest int32 text, "-2147483648"; 13 covers the type letter, three tabs, eight
    // crc digits and the newline. Escapes may exceed the estimate, which costs only a
    // reallocation.
    size += key.size() + (sv ? sv->size() : 11) + 13;
  }
  out.reserve(size);
  out += kHeader;
  out += '\n';
  for (const auto& [key, value] : entries) {
    const size_t start = out.size();
    out += typeLetter(value);
    out += '\t';
    appendEscaped(out, key);
    out += '\t';
    appendValue(out, value);
    // Taken before the last tab is added, the same span stripLineCrc checks. The view into out
    // must not outlive this statement, since later appends may move the buffer.
    const uint32_t lineCrc = crc32(std::string_view(out).substr(start));
    out += '\t';
    appendHex8(out, lineCrc);
    out += '\n';
  }
  // Must come before the trailer is appended, as the checksum covers only what precedes it.
  const uint32_t crc = crc32(out);
  out += "end\t" + std::to_string(entries.size()) + '\t';
  appendHex8(out, crc);
  out += '\n';
  return out;
}

bool decode(std::string_view file, Map& out, std::string& why) {
  out.clear();
  constexpr std::string_view kMagic = "lumenshot-prefs ";
  size_t headerEnd = file.find('\n');
  std::string_view header = file.substr(0, headerEnd);
  if (header.substr(0, kMagic.size()) != kMagic) { why = "not a preference file"; return false; }
  const bool lineCrcs = header == kHeader;
  if (!lineCrcs && header != kHeaderV1) { why = "unsupported version \"" + escape(header.substr(kMagic.size())) + "\""; return false; }
  std::string_view body;
  size_t count = 0;
  if (!checkTrailer(file, body, count, why)) return false;
  // In range because the file starts with the magic and the trailer with "end\t": they are
  // different lines, so the header is still at the front of body.
  body.remove_prefix(headerEnd + 1);
  while (!body.empty()) {
    // Always found: body ends just after a newline and is cut only at line ends.
    size_t end = body.find('\n');
    std::string_view entry = body.substr(0, end);
    body.remove_prefix(end + 1);
    // The whole-file crc already matched, so a bad line crc here means a writer's fault.
    if (lineCrcs && !stripLineCrc(entry, entry)) { why = "entry line check mismatch"; return false; }
    std::string key;
    Value value;
    if (!parseEntry(entry, key, value, why)) return false;
    if (!out.emplace(std::move(key), std::move(value)).second) { why = "duplicate key"; return false; }
  }
  // Duplicates were refused above, so the map size equals the number of entry lines.
  if (out.size() != count) { why = "entry count mismatch"; return false; }
  return true;
}

Salvage salvage(std::string_view file, Map& out) {
  Salvage result;
  while (!file.empty()) {
    size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    if (line.empty() || line.substr(0, 16) == "lumenshot-prefs " || line.substr(0, 4) == "end\t") continue;
    std::string_view entry;
    std::string key, why;
    Value value;
    if (!stripLineCrc(line, entry) || !parseEntry(entry, key, value, why)) {
      ++result.dropped;
      continue;
    }
    // A sound line whose key is already held counts as neither kept nor dropped.
    if (out.emplace(std::move(key), std::move(value)).second) ++result.kept;
  }
  return result;
}

bool KeyGroup::holds(std::string_view key) const {
  // An exact key or a prefix is enough. A key shorter than the prefix cannot match, as substr then
  // returns the whole shorter key.
  for (const std::string& k : keys)
    if (key == k) return true;
  for (const std::string& p : prefixes)
    if (key.substr(0, p.size()) == p) return true;
  return false;
}

Sieved sieve(std::string_view file) {
  Sieved out;
  std::optional<std::string> lastGood;
  // open means the newest gap still waits for its upper bound; trailerLast holds only while the
  // trailer is the latest line read.
  bool open = false, trailerLast = false;
  while (!file.empty()) {
    size_t end = file.find('\n');
    const bool whole = end != std::string_view::npos;
    std::string_view line = file.substr(0, end);
    file.remove_prefix(whole ? end + 1 : file.size());
    trailerLast = false;
    // Skipped only at the top; a header line after a sound or damaged line fails the entry check
    // and counts as damage.
    if (line.substr(0, 16) == "lumenshot-prefs " && !lastGood && !open) continue;
    if (whole && line.substr(0, 4) == "end\t") {
      trailerLast = true;
      continue;
    }
    std::string_view entry;
    std::string key, why;
    Value value;
    // A last line without its newline counts as lost even if its crc matches, unlike in salvage.
    if (!whole || !stripLineCrc(line, entry) || !parseEntry(entry, key, value, why)) {
      if (!line.empty() || !whole) ++out.dropped;
      // Neighbouring bad lines share one gap: sound a, two bad lines, sound d gives a single gap
      // from a to d with dropped at 2.
      if (!open) out.gaps.push_back({lastGood, std::nullopt});
      open = true;
      continue;
    }
    // The key is copied here and into lastGood before the emplace below moves it away.
    if (open) out.gaps.back().before = key;
    open = false;
    lastGood = key;
    out.entries.emplace(std::move(key), std::move(value));
  }
  // No trailer at the end: the file was cut, and lines after the last sound one may be gone.
  if (!open && !trailerLast) out.gaps.push_back({lastGood, std::nullopt});
  // Rejected whole yet no line is missing: where the fault lies cannot be told.
  if (out.gaps.empty()) out.gaps.push_back({});
  return out;
}

bool Sieved::mayHaveLost(const KeyGroup& group) const {
  for (const Gap& g : gaps) {
    // Both bounds are exclusive, since the keys at the edges survived; a missing bound leaves that
    // side unlimited. A gap from "coins" to "level" may hide "gems" but not "stars".
    auto above = [&](std::string_view k) { return !g.after || *g.after < k; };
    auto below = [&](std::string_view k) { return !g.before || k < *g.before; };
    for (const std::string& k : group.keys)
      if (above(k) && below(k)) return true;
    // Some key starting with p lies in the gap when p is below its end and the gap starts
    // below p or inside p's run of keys.
    for (const std::string& p : group.prefixes)
      if (below(p) && (above(p) || g.after->compare(0, p.size(), p) == 0)) return true;
  }
  // Reached when no gap could hold a key of the group. For prefix "star.", a gap from "star.3" to
  // "star.9" returns true above through the compare, which runs only when after is set, because
  // above() is true without it.
  return false;
}

}  // namespace eng::prefs
