// The daily stage's maker in a Web Worker of its own (lumenshot-daily.js), so the page keeps
// drawing however long a date takes: the page posts a date, the worker posts its progress after
// every candidate and then the document (empty when no stage could be made).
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

int main() {
  // Nobody hears the proving board's sounds; its warnings of busy voices would fill the console.
  eng::log::setMinLevel(eng::log::Level::Error);
  return 0;
}
