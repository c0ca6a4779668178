// The compiled catalogue reader, the language chooser and the switch between languages.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/i18n/Catalogue.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translations.h"
#include "platform/render/Font.h"

using eng::i18n::Catalogue;
using eng::i18n::Translations;

namespace {

// The German catalogue the build compiled.
std::filesystem::path germanMo() {
  // Takes the first root that has the file. An empty path means none has it, which the caller must
  // check.
  for (const auto& root : Translations::defaultRoots()) {
    auto p = root / "locale" / "de" / "LC_MESSAGES" / "lumenshot.mo";
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

// Writes v with its lowest byte first, whatever the machine's own order: 0x950412de becomes de 12
// 04 95. All four bytes from at onwards must already exist in s.
void putWord(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A .mo of one entry laid out by hand: header, the two tables, then the strings.
std::string oneEntry(const std::string& id, const std::string& str) {
  // Seven header words take 28 bytes, and each table holds one 8-byte pair of length and offset.
  // The id table is therefore at 28, the translation table at 36, and the strings start at 44.
  std::string s(28 + 16, '\0');
  // The .mo magic number. The revision at offset 4 is left at zero; offset 8 holds the entry
  // count, 12 and 16 the offsets of the two tables.
  putWord(s, 0, 0x950412de);
  putWord(s, 8, 1);
  putWord(s, 12, 28);
  putWord(s, 16, 36);
  const uint32_t idAt = static_cast<uint32_t>(s.size());
  s += id + '\0';
  const uint32_t strAt = static_cast<uint32_t>(s.size());
  s += str + '\0';
  // Lengths leave out the closing NUL. For PLAY and JOUER the pairs are (4, 44) and (5, 49), and
  // the file is 55 bytes long.
  putWord(s, 28, static_cast<uint32_t>(id.size()));
  putWord(s, 32, idAt);
  putWord(s, 36, static_cast<uint32_t>(str.size()));
  putWord(s, 40, strAt);
  return s;
}

// Reverses the bytes of the first words 32-bit words and leaves the rest alone, as string bytes
// have no byte order.
std::string swapWords(std::string s, size_t words) {
  for (size_t w = 0; w < words; ++w) std::swap(s[4 * w], s[4 * w + 3]), std::swap(s[4 * w + 1], s[4 * w + 2]);
  return s;
}

}  // namespace

TEST(Catalogue, ReadsTheBuiltCatalogueWithContexts) {
  const auto file = germanMo();
  ASSERT_FALSE(file.empty()) << "the build compiles po/de.po";
  std::string error;
  auto c = Catalogue::load(file, error);
  ASSERT_TRUE(c) << error;
  ASSERT_NE(c->find({}, "PLAY"), nullptr);
  EXPECT_EQ(*c->find({}, "PLAY"), "SPIELEN");
  // The skin named STAR is only found under its context.
  EXPECT_EQ(c->find({}, "STAR"), nullptr);
  // The context is part of the key, so the same id without it is a different entry.
  ASSERT_NE(c->find("ball skin", "STAR"), nullptr);
  EXPECT_EQ(*c->find("ball skin", "STAR"), "STERN");
  EXPECT_NE(c->characters().find("Ü"), std::string::npos);
}

TEST(Catalogue, EitherByteOrderReads) {
  std::string error;
  auto little = Catalogue::parse(oneEntry("PLAY", "JOUER"), error);
  ASSERT_TRUE(little) << error;
  EXPECT_EQ(*little->find({}, "PLAY"), "JOUER");
  // 11 words are the 44 bytes of header and tables; the strings after them must not be swapped.
  auto big = Catalogue::parse(swapWords(oneEntry("PLAY", "JOUER"), 11), error);
  ASSERT_TRUE(big) << error;
  EXPECT_EQ(*big->find({}, "PLAY"), "JOUER");
}

TEST(Catalogue, DamagedBytesAreRefusedWhole) {
  const std::string good = oneEntry("PLAY", "JOUER");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the last two rows the tables are intact and only the end is missing. Cutting three bytes
  // takes the NUL and "ER", so the recorded length runs past the end; cutting one leaves the text
  // whole but unterminated.
  std::vector<Case> cases = {
      {"empty", ""},
      {"not a catalogue", std::string(64, 'x')},
      {"header cut short", good.substr(0, 12)},
      {"strings cut off", good.substr(0, good.size() - 3)},
      {"no closing NUL", good.substr(0, good.size() - 1)},
  };
  // Changes one word in a copy of the good file, so that word alone is the reason for the refusal.
  auto patched = [&](size_t at, uint32_t v) {
    std::string s = good;
    putWord(s, at, v);
    return s;
  };
  // At 16 table bytes per entry this count needs 2^32 bytes, which wraps to 0 in 32-bit arithmetic
  // and would then seem to fit.
  cases.push_back({"count past the file", patched(8, 0x10000000)});
  cases.push_back({"table past the file", patched(12, 0xFFFFFFF0)});
  // Adding the length 4 to this offset wraps to 3 in 32 bits, so a check on the plain 32-bit sum
  // would let it through.
  cases.push_back({"string offset past the file", patched(32, 0xFFFFFFFF)});
  cases.push_back({"string length past the file", patched(36, 0x7FFFFFFF)});
  cases.push_back({"unknown revision", patched(4, 0x00020000)});
  cases.push_back({"larger than any catalogue", std::string(Catalogue::kMaxBytes + 1, '\0')});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Catalogue::parse(c.bytes, error)) << c.what;
    // error is new for each case, so the text must come from this refusal.
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// Entries whose translations lie over each other: each a distinct id, the i-th translation
// starting `step` * i bytes into one long string.
std::string sharedTranslations(int entries, int step) {
  // Each entry takes 8 bytes in either table, so with 100 entries the strings begin at 28 + 1600 =
  // 1628.
  const size_t tables = 28, strings = tables + 16 * static_cast<size_t>(entries);
  std::string s(strings, '\0');
  putWord(s, 0, 0x950412de);
  putWord(s, 8, static_cast<uint32_t>(entries));
  putWord(s, 12, static_cast<uint32_t>(tables));
  putWord(s, 16, static_cast<uint32_t>(tables + 8 * entries));
  const uint32_t longAt = static_cast<uint32_t>(s.size());
  const std::string text(200, 'x');
  s += text + '\0';
  for (int i = 0; i < entries; ++i) {
    const std::string id = "ID" + std::to_string(i);
    putWord(s, tables + 8 * i, static_cast<uint32_t>(id.size()));
    putWord(s, tables + 8 * i + 4, static_cast<uint32_t>(s.size()));
    s += id + '\0';
    // The length shrinks by as much as the start moves, so every translation ends at the same NUL.
    // With step 1, entry 99 starts 99 bytes in and is 101 long. step * i must not exceed the 200
    // bytes of text.
    const uint32_t skip = static_cast<uint32_t>(step * i);
    putWord(s, tables + 8 * (entries + i), static_cast<uint32_t>(text.size()) - skip);
    putWord(s, tables + 8 * (entries + i) + 4, longAt + skip);
  }
  return s;
}

// Many entries may name one translation, which is drawn once; translations laid over each
// other are refused before they run the characters to many times the file's size.
TEST(Catalogue, SharedTranslationsAreCountedOnceAndOverlapsRefused) {
  std::string error;
  const std::string shared = sharedTranslations(100, 0);
  auto c = Catalogue::parse(shared, error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->size(), 100u);
  EXPECT_EQ(*c->find({}, "ID99"), std::string(200, 'x'));
  // Repeated characters are kept, so one text of 200 x's counts as 200; counting it per entry
  // would give 20000.
  EXPECT_EQ(c->characters().size(), 200u);

  // The lengths run from 200 down to 101, which adds up to 15050 characters out of 200 stored
  // bytes.
  const std::string overlapping = sharedTranslations(100, 1);
  EXPECT_FALSE(Catalogue::parse(overlapping, error));
  EXPECT_NE(error.find("overlap"), std::string::npos) << error;
}

TEST(Language, LocaleNamesFindTheLanguageSpoken) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // An empty code means no match. Hyphen and underscore, letter case, encoding and modifier make
  // no difference, and a region without its own catalogue gets the one for its language, as pt_PT
  // gets pt_BR.
  const Case cases[] = {
      {"de_DE.UTF-8", "de"}, {"de_AT@euro", "de"}, {"fr-CA", "fr"},     {"pt_BR.UTF-8", "pt_BR"}, {"pt_PT", "pt_BR"},
      {"pt", "pt_BR"},       {"zh-Hans-CN", "zh_CN"}, {"zh_TW", "zh_CN"}, {"ja-JP", "ja"},          {"KO_kr", "ko"},
      {"en_GB", "en"},       {"C", ""},           {"POSIX", ""},        {"C.UTF-8", ""},          {"sv_SE", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::i18n::matchLocale(c.locale), c.code) << c.locale;
  // The first locale that matches wins: two unknown ones are passed over, and "de" after "it-IT"
  // has no say.
  EXPECT_EQ(eng::i18n::pickLanguage(std::vector<std::string>{"sv-SE", "nb", "it-IT", "de"}), "it");
  EXPECT_EQ(eng::i18n::pickLanguage(std::vector<std::string>{"sv-SE"}), "en");
}

TEST(Language, TheFirstLocaleVariableSetDecides) {
  struct Env {
    const char* all;
    const char* messages;
    const char* lang;
    const char* code;
  };
  // Static, so the lambda below can read the current case without capturing anything.
  static const Env* now = nullptr;
  const Env cases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {nullptr, "ja_JP.UTF-8", "ru_RU.UTF-8", "ja"},
      {"C", "ja_JP.UTF-8", "ru_RU.UTF-8", "en"},  // LC_ALL=C: untranslated
      {"", "", "ko_KR.UTF-8", "ko"},              // empty is unset
      {nullptr, nullptr, nullptr, "en"},
  };
  for (const Env& e : cases) {
    now = &e;
    auto get = [](const char* name) -> const char* {
      std::string n = name;
      // Any other variable name is answered as unset.
      return n == "LC_ALL" ? now->all : n == "LC_MESSAGES" ? now->messages : n == "LANG" ? now->lang : nullptr;
    };
    EXPECT_EQ(eng::i18n::pickLanguage(eng::i18n::systemLocales(get)), e.code);
  }
}

TEST(Translations, AMissingOrDamagedCatalogueSpeaksEnglishWithOneLogLine) {
  const auto root = std::filesystem::temp_directory_path() / "lumen-i18n-damaged";
  // Clears what an interrupted earlier run may have left behind.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "locale" / "fr" / "LC_MESSAGES");
  // The magic number is right but the file is 8 bytes long, less than a header. The temporary
  // stream closes at the end of this statement, so the file is complete before anything reads it.
  std::ofstream(root / "locale" / "fr" / "LC_MESSAGES" / "lumenshot.mo", std::ios::binary) << "\xde\x12\x04\x95 cut";
  // This folder is the only root, so a catalogue from the build cannot be found instead.
  Translations tr({root});
  eng::log::CaptureSink log;
  for (const char* code : {"fr", "ru"}) {  // damaged, then missing
    // Cleared each round, so the single expected line belongs to this language.
    log.clear();
    const uint64_t before = tr.generation();
    EXPECT_FALSE(tr.use(code));
    EXPECT_EQ(tr.code(), "en");
    EXPECT_EQ(tr.lookup({}, "PLAY"), "PLAY");
    EXPECT_EQ(log.lines().size(), 1u) << code;
    EXPECT_TRUE(log.contains(code));
    // The generation rises even when the switch fails, and in the second round even though English
    // was already in use.
    EXPECT_GT(tr.generation(), before);
  }
  std::filesystem::remove_all(root);
}

TEST(Translations, FormatsFillTheTranslatedPattern) {
  EXPECT_EQ(eng::i18n::format("STAGE %d", {"12"}), "STAGE 12");
  EXPECT_EQ(eng::i18n::format("\u7b2c %d \u5173", {"3"}), "\u7b2c 3 \u5173");
  // A doubled percent sign prints one and uses up no argument.
  EXPECT_EQ(eng::i18n::format("100%% %s", {"x"}), "100% x");
  EXPECT_EQ(eng::i18n::format("%d of %d", {"1"}), "1 of ");  // a missing argument is left out
}

// The fonts cut at build time hold every character each catalogue uses, in both weights, and
// the settings row's language names.
TEST(Catalogue, TheCutFontsDrawEveryTranslatedCharacter) {
  for (const auto& lang : eng::i18n::languages()) {
    // English is the text of the ids themselves, so there is no translation to check.
    if (std::string(lang.code) == "en") continue;
    Translations tr;
    ASSERT_TRUE(tr.use(lang.code)) << lang.code;
    // A new set for each language, so the fallback preferred for one does not carry over to the
    // next.
    eng::FontSet fonts;
    fonts.preferFallback(lang.code);
    for (auto style : {eng::FontStyle::Normal, eng::FontStyle::Bold}) {
      EXPECT_TRUE(fonts.covers(tr.catalogue()->characters(), style)) << lang.code;
      EXPECT_TRUE(fonts.covers(lang.native, style)) << lang.native;
    }
  }
}

// Wrapping: CJK lines break between characters, never before a closing mark; other scripts
// break at spaces only.
TEST(Catalogue, WrappedLinesBreakAsEachScriptDoes) {
  eng::FontSet fonts;
  fonts.preferFallback("ja");
  // Stops here if the font lacks these characters, since the widths measured below would mean
  // nothing.
  ASSERT_TRUE(fonts.covers("\u30dc\u30eb\u304c\u306a\u3002", eng::FontStyle::Normal)) << "the cut Japanese font";
  // The width of one kana at the size used for layout; the box widths below are multiples of it.
  const float em = fonts.measure("\u306a", 40);
  ASSERT_GT(em, 0);
  eng::TextLayout out;
  // Returns the number of lines and leaves the measured size in out, which the checks after each
  // call read.
  auto lay = [&](const char* text, float width) {
    eng::TextLayoutRequest rq;
    rq.text = text;
    rq.fontSize = 40;
    rq.boxSize = {width, 400};
    rq.wrap = true;
    fonts.layout(rq, out);
    return out.lines;
  };
  // Four kana and a full stop, four kana wide: the stop takes the last kana with it.
  EXPECT_EQ(lay("\u30dc\u30eb\u304c\u306a\u3002", 4.2f * em), 2);
  // The lines are three kana, then one kana with the stop. Had the stop gone down alone, the first
  // line would be four wide and fail this.
  EXPECT_LT(out.extent.x, 3.5f * em);
  EXPECT_EQ(lay("\u30dc\u30eb\u304c\u306a\u30dc\u30eb\u304c\u306a", 4.2f * em), 2);
  // Eight kana without a closing mark split evenly, four and four, each line within the box.
  EXPECT_LE(out.extent.x, 4.2f * em);
  // A long German word is never split; the line breaks at the space before it.
  const float word = fonts.measure("Schl\u00fcsselkäfig", 40);
  EXPECT_EQ(lay("Ein Schl\u00fcsselkäfig", word * 1.1f), 2);
  // The widest line is the long word alone, so the extent equals its measured width up to
  // rounding.
  EXPECT_NEAR(out.extent.x, word, 0.5f);
}
