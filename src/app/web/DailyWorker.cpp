// The daily stage's maker in a Web Worker of its own (lumenshot-daily.js), so the page keeps
// drawing however long a date takes: the page posts a date, the worker posts its progress after
// every candidate and then the document (empty when no stage could be made). Where the device
// has cores to spare, the worker shares the candidates among workers of its own (lanes, see
// daily-worker.js); the kept stage is the same, as it is the passing candidate of lowest index.
#include <emscripten.h>

#include <optional>

#include "lib/DailyStage.h"
#include "platform/engine/Log.h"

extern "C" EMSCRIPTEN_KEEPALIVE void lumen_daily_make(const char* text) {
  std::optional<DailyDate> date = DailyDate::parse(text ? text : "");
  if (!date) {
    EM_ASM({ postMessage({doc : String()}); });
    return;
  }
  stagetool::DailyMaker maker(*date);
  while (!maker.step()) EM_ASM({ postMessage({progress : $0}); }, maker.progress());
  const stagetool::DailyProof& p = maker.proof();
  EM_ASM({ postMessage({doc : UTF8ToString($0), candidates : $1, seconds : $2}); }, p.document.c_str(), p.candidates,
         p.seconds);
}

// One candidate for a lane (see daily-worker.js), posted once decided.
extern "C" EMSCRIPTEN_KEEPALIVE void lumen_daily_candidate(const char* text, int index) {
  std::optional<DailyDate> date = DailyDate::parse(text ? text : "");
  const int last = stagetool::dailyLastCandidate();
  if (!date || index < 0 || index > last) {
    EM_ASM({ postMessage({index : -1, doc : String(), last : $0}); }, last);
    return;
  }
  const stagetool::DailyCandidate c = stagetool::proveDailyCandidate(*date, index);
  // unit: the progress one decided candidate makes.
  EM_ASM({ postMessage({index : $0, doc : UTF8ToString($1), last : $2, unit : $3}); }, index, c.document.c_str(), last,
         stagetool::dailyProgress(1));
}

int main() {
  // Nobody hears the proving board's sounds; its warnings of busy voices would fill the console.
  eng::log::setMinLevel(eng::log::Level::Error);
  return 0;
}
