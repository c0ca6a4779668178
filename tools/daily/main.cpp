// lumenshot-daily-digests: the daily stages of a run of dates, one line each: the date, the MD5
// of its document, the seconds its making and proving took, and the candidates tried; with DIR,
// each document is also written there as DATE.json. Built natively and for Node from the same
// sources, so the two builds' lines can be compared.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "lib/DailyStage.h"
#include "platform/formats/Md5.h"

int main(int argc, char** argv) {
  const bool ok = argc == 3 || argc == 4;
  std::optional<DailyDate> from = ok ? DailyDate::parse(argv[1]) : std::nullopt;
  const int days = ok ? std::atoi(argv[2]) : 0;
  const std::string dir = argc == 4 ? argv[3] : "";
  if (!from || days < 1 || days > 4000) {
    std::fprintf(stderr, "usage: lumenshot-daily-digests YYYY-MM-DD DAYS [DIR]\n");
    return 2;
  }
  for (int d = 0; d < days; ++d) {
    const stagetool::DailyProof p = stagetool::makeDailyStage(from->plusDays(d));
    std::printf("%s %s %.3f %d\n", p.date.text().c_str(), eng::md5::hex(p.document).c_str(), p.seconds, p.candidates);
    std::fflush(stdout);
    if (!dir.empty() && !(std::ofstream(dir + "/" + p.date.text() + ".json", std::ios::binary) << p.document)) {
      std::fprintf(stderr, "lumenshot-daily-digests: cannot write into '%s'\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
