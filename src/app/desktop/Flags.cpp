/*
 * Turns the desktop program's arguments into an Options record and holds the help text that main
 * prints for --help or after a parse error. parseOptions walks the list once, left to right,
 * comparing each argument with the known flags; flags with a value also consume the argument after
 * them. Numbers and window sizes go through two strict helpers that reject a partly numeric text.
 * Parsing stops at the first bad argument with a reason in error, and options read before it stay
 * set, so the record is meant for use only after true.
 */
#include "app/desktop/Flags.h"

#include <charconv>
#include <cstdint>

#include "stage/StageCode.h"
#include "platform/i18n/Language.h"

namespace desktop {

// The text is kept apart from the parser's comparisons, so a new flag has to be added in both
// places. --editor is listed here but handled by main, and only as the first argument;
// parseOptions itself rejects it as unknown.
const char* usageText() {
  return "usage: lumenshot [options]\n"
         "       lumenshot --editor [editor options]   the stage editor (lumenshot --editor --help)\n"
         "  --window WxH          window size in pixels (default: portrait, fitted to the display)\n"
         "  --data-dir DIR        keep progress and logs in DIR instead of the user's data folder\n"
         "  --input SCRIPT        play fingers, keys and clicks from a script (man lumenshot, INPUT SCRIPTS)\n"
         "  --screenshot FILE     write what the window shows (after --frames N, else at the end) as PNG\n"
         "  --frames N            close after N frames\n"
         "  --compare-software    write every screenshot also as the software renderer draws it (FILE.software.png)\n"
         "  --frame-stats FILE    write frame times and peak memory to FILE at exit\n"
         "  --stages DIR          play the stage documents in DIR (*.json, by file name) instead of the shipped ones\n"
         "  --seed N              seed of the background draws (scripted runs: 7)\n"
         "  --fast                no vsync and no frame pacing\n"
         "  --software            draw every frame with the software renderer\n"
         "  --no-pause            keep running when the window loses focus\n"
         "  --stats               start with the frame-time read-out shown (F3 toggles it)\n"
         "  --verbose             debug log lines, haptic pulses among them\n"
         "  --probe-display       exit 0 when a window can be opened here, 3 when not; opens none\n"
         "  --colour-glyphs       a shape on every coloured ball and piece, for this run\n"
         "  --stage-code CODE     play the stage a stage code (or a link holding one) gives, once home is up\n"
         "  --lang CODE           speak this language for this run (en, de, fr, es, pt_BR, it, ru, ja, zh_CN, ko)\n"
         "  --replay FILE         play back a recorded run (data folder's replays/) exactly; with --fast at full speed\n"
         "  --version             print the version and exit\n";
}

namespace {

// from_chars skips no spaces and takes no plus sign, and the end check refuses leftovers, so
// "12a", " 12" and "" all fail. The bounds are inclusive. out can already hold the parsed number
// when the range check fails, so callers use it only after true.
bool wholeNumber(const std::string& s, long long lo, long long hi, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size() && out >= lo && out <= hi;
}

// Splits at the first x of either case: "621x1104" gives 621 and 1104, while "100x200x3" fails
// because "200x3" is not a number. w and h are written only once both halves pass.
bool windowSize(const std::string& s, int& w, int& h) {
  size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!wholeNumber(s.substr(0, x), 64, 16384, a) || !wholeNumber(s.substr(x + 1), 64, 16384, b)) return false;
  w = static_cast<int>(a), h = static_cast<int>(b);
  return true;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // An empty argument counts as missing, but one starting with dashes is accepted:
      // "--screenshot --fast" names a file "--fast".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      // Advancing the loop's own index keeps the value from being read as a flag on the next pass.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--window") {
      if (!value(v)) return false;
      if (!windowSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window expects WIDTHxHEIGHT, each 64 to 16384, e.g. 621x1104";
        return false;
      }
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      // Zero is refused because the front-end reads a frame count of 0 as no limit; the upper
      // bound fits an int.
      if (!wholeNumber(v, 1, 100'000'000, n)) {
        error = "--frames expects a whole number of frames, at least 1";
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v)) return false;
      if (!wholeNumber(v, 0, INT64_MAX, n)) {
        error = "--seed expects a whole number";
        return false;
      }
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--input") {
      if (!value(o.inputScript)) return false;
    } else if (a == "--lang") {
      if (!value(o.language)) return false;
      // The matched code replaces what was typed, and an empty result means no language matched.
      o.language = eng::i18n::matchLocale(o.language);  // "pt-BR", "de_DE.UTF-8" as well as "de"
      if (o.language.empty()) {
        std::string known;
        for (const auto& l : eng::i18n::languages()) known += std::string(known.empty() ? "" : ", ") + l.code;
        error = "--lang expects one of " + known;
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--frame-stats") {
      if (!value(o.frameStats)) return false;
    } else if (a == "--stage-code") {
      if (!value(v)) return false;
      // No error is raised here for a code that names no stage.
      o.launch.stageCode = std::string(StageCode::FromPaste(v));
    } else if (a == "--stages") {
      if (!value(o.stagesDir)) return false;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--software") {
      o.software = true;
    } else if (a == "--compare-software") {
      o.compareSoftware = true;
    } else if (a == "--no-pause") {
      o.noPause = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--probe-display") {
      o.probeDisplay = true;
    } else if (a == "--colour-glyphs") {
      o.colourGlyphs = true;
    } else if (a == "--version") {
      // Parsing goes on after this flag and --help, so a bad argument later in the line still ends
      // in an error.
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace desktop
