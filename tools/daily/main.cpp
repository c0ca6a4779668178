// lumenshot-daily-digests: the daily stages of a run of dates, one line each: the date, the MD5
// of its document, the seconds its making and proving took, and the candidates tried. Built
// natively and for Node from the same sources, so the two builds' lines can be compared.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "lib/DailyStage.h"
#include "platform/formats/Md5.h"

int main(int argc, char** argv) {
  std::optional<DailyDate> from = argc == 3 ? DailyDate::parse(argv[1]) : std::nullopt;
  const int days = argc == 3 ? std::atoi(argv[2]) : 0;
  if (!from || days < 1 || days > 4000) {
    std::fprintf(stderr, "usage: lumenshot-daily-digests YYYY-MM-DD DAYS\n");
    return 2;
  }
  for (int d = 0; d < days; ++d) {
    const stagetool::DailyProof p = stagetool::makeDailyStage(from->plusDays(d));
    std::printf("%s %s %.3f %d\n", p.date.text().c_str(), eng::md5::hex(p.document).c_str(), p.seconds, p.candidates);
    std::fflush(stdout);
  }
  return 0;
}
