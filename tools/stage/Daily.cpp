// daily: the stage every player gets on a date, made and proved as the game makes it; over a
// run of dates, the making figures and a contact sheet to look at.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/ContactSheet.h"
#include "lib/DailyStage.h"
#include "stage/Commands.h"

namespace stagetool {
namespace {

// Makes the daily stage for one date or a run of dates and reports how each was proved. The
// command parses its arguments, then either makes one stage itself or hands a run to a loop that
// makes the dates in order, gathers timings and sheet entries, and sums them up at the end. An
// empty document in a proof marks a stage that was not made, and the paths branch on it before the
// document is used. Weekday numbers index this table directly, so they must run from 0 for Monday
// to 6 for Sunday.
const char* const kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

void printProof(std::FILE* to, const DailyProof& p) {
  const StageSolution& s = p.solution;
  const DailyBand& band = dailyBand(p.date.weekday());
  // A negative plan share is printed as 0.0%; a share of 0.123 prints as 12.3%.
  std::fprintf(to, "%s (%s, like %s): %s in %zu throw%s, %.1f%% of the aim range starts a three-star plan\n",
               p.date.text().c_str(), kWeekdays[p.date.weekday()], band.like,
               p.document.empty() ? "NOT MADE" : "three stars", s.throws.size(), s.throws.size() == 1 ? "" : "s",
               100.0 * std::max(0.0f, s.planShare));
  std::fprintf(to, "  %d bulbs, %d pieces, %d own balls; %d candidates tried (%d searched)%s%s; %.3f s\n", s.bulbs,
               s.pieces, s.ownBalls, p.candidates, p.proved, p.inBand ? "" : ", band widened",
               p.fallback ? ", fallback stage" : "", p.seconds);
  for (size_t i = 0; i < s.throws.size(); ++i) {
    const PlannedThrow& t = s.throws[i];
    std::fprintf(to, "  throw %zu: aim %.4f,%.4f  angle %.2f deg  window %.2f deg  %d bounces\n", i + 1, t.aim.x,
                 t.aim.y, t.angle, t.window, t.reflections);
  }
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

int run(const DailyDate& from, int days, const std::string& sheet, const std::string& docs) {
  std::vector<SheetEntry> entries;
  std::vector<double> seconds;
  std::vector<int> tried;
  int failed = 0;
  for (int d = 0; d < days; ++d) {
    DailyProof p = makeDailyStage(from.plusDays(d));
    printProof(stdout, p);
    // Pushes each date out before the next one is made, so progress shows even when the output is
    // piped.
    std::fflush(stdout);
    // Recorded before the check for a failed date, so the figures cover every date and the lists
    // hold at least one value for percentile.
    seconds.push_back(p.seconds);
    tried.push_back(p.candidates);
    if (p.document.empty()) {
      ++failed;
      continue;
    }
    // The first document that cannot be written ends the run, without the summary or the sheet.
    if (!docs.empty() && !writeFile(docs + "/" + p.date.text() + ".json", p.document)) {
      std::fprintf(stderr, "lumenshot-stage daily: cannot write into '%s'\n", docs.c_str());
      return kExitUsage;
    }
    std::string label = std::string(kWeekdays[p.date.weekday()]) + " " + p.date.text();
    // Taking the front aim relies on a made stage having at least one throw.
    entries.push_back({label, p.document, p.solution.throws.front().aim});
  }
  std::vector<double> c(tried.begin(), tried.end());
  std::printf("%d dates: making and proving median %.3f s, 95th percentile %.3f s, worst %.3f s; candidates median %.0f, "
              "worst %.0f\n",
              days, percentile(seconds, 0.5), percentile(seconds, 0.95), percentile(seconds, 1.0), percentile(c, 0.5),
              percentile(c, 1.0));
  // Dates that failed have no entry here, but the sheet is still drawn from the others. A run of 3
  // dates passes 3, one of 30 passes 7.
  if (!sheet.empty() && !renderSheetPng(entries, std::min(days, 7), 300, sheet)) {
    std::fprintf(stderr, "lumenshot-stage daily: cannot write '%s'\n", sheet.c_str());
    return kExitUsage;
  }
  return failed ? kExitFailed : kExitOk;
}

}  // namespace

int daily(const std::vector<std::string>& args) {
  std::string date, from, out, sheet, docs;
  int days = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool valued = args[i] == "--out" || args[i] == "--from" || args[i] == "--days" || args[i] == "--sheet" ||
                        args[i] == "--docs";
    // Checked before any branch steps to the next argument, so those steps stay within the list.
    if (valued && i + 1 >= args.size()) {
      std::fprintf(stderr, "lumenshot-stage daily: %s needs a value\n", args[i].c_str());
      return kExitUsage;
    }
    if (args[i] == "--out") out = args[++i];
    else if (args[i] == "--from") from = args[++i];
    else if (args[i] == "--days") days = std::atoi(args[++i].c_str());
    else if (args[i] == "--sheet") sheet = args[++i];
    else if (args[i] == "--docs") docs = args[++i];
    else if (date.empty()) date = args[i];
    else date = "?";
  }
  const std::string& text = from.empty() ? date : from;
  std::optional<DailyDate> d = DailyDate::parse(text);
  // Text that is no number becomes 0 days through atoi and ends here too, as does giving both a
  // bare date and a start date.
  if (!d || days < 1 || days > 4000 || (!from.empty() && !date.empty())) {
    std::fprintf(stderr,
                 "usage: lumenshot-stage daily YYYY-MM-DD [--out FILE]\n"
                 "       lumenshot-stage daily --from YYYY-MM-DD --days N [--sheet FILE.png] [--docs DIR]\n");
    return kExitUsage;
  }
  if (!from.empty()) return run(*d, days, sheet, docs);
  DailyProof p = makeDailyStage(*d);
  if (p.document.empty()) {
    printProof(stderr, p);
    return kExitFailed;
  }
  // Without an output file the document alone goes to stdout and the proof to stderr, so the
  // output can be piped as JSON.
  if (out.empty()) {
    std::fputs(p.document.c_str(), stdout);
    printProof(stderr, p);
    return kExitOk;
  }
  if (!writeFile(out, p.document)) {
    std::fprintf(stderr, "lumenshot-stage daily: cannot write '%s'\n", out.c_str());
    return kExitUsage;
  }
  printProof(stdout, p);
  return kExitOk;
}

}  // namespace stagetool
