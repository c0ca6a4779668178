// lumenshot in the browser: the shared front-end on the web host, one loop pass per animation
// frame of the page. The page (shell.html, pre.js) mounts the data folder, sizes the canvas
// and tells the game when it is hidden. For measurements and the browser test the page's
// address may carry `?frame-stats` (keep every frame's timing for lumen_frame_summary()),
// `?compare-software` (screenshots also as the software renderer draws them), `?fixed-frames`
// (1/60 s of game time a frame, as the desktop's scripted runs, whatever the machine's speed),
// `?stages` (the stage documents a test wrote into /stages instead of the shipped ones) and
// `?stats` (the F3 read-out from the start). The link's fragment (`#stage=CODE`, `#daily=DATE`)
// says what opens once home is up; this is the one place that reads it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/FrontEnd.h"
#include "app/web/WebHost.h"
#include "platform/formats/FloatChars.h"
#include "platform/i18n/Translations.h"
#include "stage/LaunchRequest.h"
#include "stage/StageCode.h"

namespace {

web::WebHost* host = nullptr;
frontend::FrontEnd* game = nullptr;
std::string summary;

bool pageAsks(const char* flag) {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has(UTF8ToString($0)) ? 1 : 0; }, flag) != 0;
}

// The browser's languages, most wanted first, and the page's own ?lang= for one visit.
std::vector<std::string> browserLanguages(std::string& pageLanguage) {
  char buf[512] = {};
  EM_ASM({ stringToUTF8((navigator.languages || [navigator.language || ""]).join(String.fromCharCode(10)), $0, $1); }, buf,
         sizeof buf);
  std::vector<std::string> out;
  std::string all(buf);
  for (size_t b = 0; b < all.size();) {
    size_t e = std::min(all.find('\n', b), all.size());
    if (e > b) out.push_back(all.substr(b, e - b));
    b = e + 1;
  }
  char lang[32] = {};
  EM_ASM({ stringToUTF8(new URLSearchParams(location.search).get("lang") || "", $0, $1); }, lang, sizeof lang);
  pageLanguage = lang;
  return out;
}

// A point in drawn pixels as "x y" in CSS pixels, or "" for none.
const char* cssPoint(std::optional<eng::Vec2> at) {
  const double ratio = emscripten_get_device_pixel_ratio();
  summary = at ? std::to_string(at->x / ratio) + " " + std::to_string(at->y / ratio) : "";
  return summary.c_str();
}

// The page's own address without its query and fragment: what a shared link starts with.
std::string pageAddress() {
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    const h = (location.origin + location.pathname).slice(0, 2048);
    const n = lengthBytesUTF8(h) + 1;
    const p = _malloc(n);
    stringToUTF8(h, p, n);
    return p;
  }));
  std::string out = text ? text : "";
  std::free(text);
  return out.rfind("https://", 0) == 0 || out.rfind("http://", 0) == 0 ? out : std::string();
}

// The fragment as text, cut far above any real link so a huge one costs nothing.
std::string fragment() {
  // A wasm32 pointer fits the int the page hands back.
  char* text = reinterpret_cast<char*>(EM_ASM_INT(
      {
        const h = location.hash.slice(0, $0);
        const n = lengthBytesUTF8(h) + 1;
        const p = _malloc(n);
        stringToUTF8(h, p, n);
        return p;
      },
      static_cast<int>(StageCode::kMaxChars + 64)));
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

uint64_t spokenGeneration = 0;
int passes = 0;

void pass() {
  ++passes;
  if (const auto* tr = game->translations(); tr && tr->generation() != spokenGeneration) {
    spokenGeneration = tr->generation();
    EM_ASM({ if (Module.onLanguage) Module.onLanguage(); });
  }
  if (game->step()) return;
  emscripten_cancel_main_loop();
  std::printf("lumenshot: the game ended (%d)\n", game->finish());
}

}  // namespace

extern "C" {
void lumen_keep_sdl_helpers();  // library.js

// What the page and its tests ask of the running game.
EMSCRIPTEN_KEEPALIVE int lumen_paused() { return game && game->paused() ? 1 : 0; }
// The page was hidden (1) or shown again (0): the same background rule as a window's focus.
EMSCRIPTEN_KEEPALIVE void lumen_background(int hidden) {
  if (!game) return;
  game->setPaused(hidden != 0);
  host->afterFrame();  // the pause committed the store: copy it before the tab may be closed
  // A hidden page runs no animation frame that could stop the loop, so it stops here.
  if (game->paused()) host->idle();
}
// The player's first touch: sound may start now (the page's listener, inside the touch, so
// every browser lets it play).
EMSCRIPTEN_KEEPALIVE void lumen_open_sound() {
  if (game) game->openSound();
}
// Input, a resize or the alarm of a resting or paused game: the loop runs again.
EMSCRIPTEN_KEEPALIVE void lumen_wake() {
  if (host) host->wake();
}

// The page's link reader hands over `#daily=DATE` here, once the game is past its logo: 1 when
// the daily entry took it (a bad or future date opens today's), 0 when the game is not up yet.
EMSCRIPTEN_KEEPALIVE int lumen_open_daily(const char* date) {
  if (host) host->wake();
  return game && game->openDaily(date ? date : "") ? 1 : 0;
}
// "x y" in CSS pixels of the canvas, or "" when nothing of that name is shown.
EMSCRIPTEN_KEEPALIVE const char* lumen_where(const char* name) {
  return cssPoint(game ? game->shownAt(name) : std::nullopt);
}
// A world point (a stage document's or a solution's) in CSS pixels of the canvas.
EMSCRIPTEN_KEEPALIVE const char* lumen_world_at(float x, float y) {
  return cssPoint(game ? game->worldAt({x, y}) : std::nullopt);
}
// The buttons on screen, "name x y width height" a line, in CSS pixels of the canvas.
EMSCRIPTEN_KEEPALIVE const char* lumen_buttons() {
  const double ratio = emscripten_get_device_pixel_ratio();
  summary.clear();
  if (!game) return summary.c_str();
  std::istringstream lines(game->shownButtons());
  std::string name;
  double v[4];
  while (lines >> name >> v[0] >> v[1] >> v[2] >> v[3]) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %.2f %.2f %.2f %.2f\n", name.c_str(), v[0] / ratio, v[1] / ratio, v[2] / ratio, v[3] / ratio);
    summary += line;
  }
  return summary.c_str();
}
// The button a touch at that CSS pixel of the canvas goes to, "" for none.
EMSCRIPTEN_KEEPALIVE const char* lumen_button_at(float x, float y) {
  const double ratio = emscripten_get_device_pixel_ratio();
  summary = game ? game->buttonAt({static_cast<float>(x * ratio), static_cast<float>(y * ratio)}) : "";
  return summary.c_str();
}
// The page's sideways-phone prompt in the game's language (the page keeps its English until then).
EMSCRIPTEN_KEEPALIVE const char* lumen_turn_words() {
  const eng::i18n::Translations* tr = game ? game->translations() : nullptr;
  // TRANSLATORS: the browser page, over the paused game while a phone is held sideways.
  const char* english = N_("Turn your phone upright to play");
  summary = tr ? std::string(tr->lookup({}, english)) : std::string(english);
  return summary.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* lumen_caption(const char* name) {
  summary = game ? game->captionOf(name) : "";
  return summary.c_str();
}
// The last throw's path as "x y" world points joined by commas, exactly as the flight took it.
EMSCRIPTEN_KEEPALIVE const char* lumen_last_throw() {
  summary.clear();
  if (game)
    for (const eng::Vec3& p : game->lastThrow()) {
      if (!summary.empty()) summary += ',';
      char text[64];
      char* end = eng::shortestChars(text, text + sizeof text, p.x);
      *end++ = ' ';
      end = eng::shortestChars(end, text + sizeof text, p.y);
      summary.append(text, end);
    }
  return summary.c_str();
}
EMSCRIPTEN_KEEPALIVE int lumen_frames() { return game ? game->frames() : 0; }
// Passes of the page's loop, frames or not: none while the loop waits.
EMSCRIPTEN_KEEPALIVE int lumen_passes() { return passes; }
// Frames drawn again (an unchanged screen is left as it was).
EMSCRIPTEN_KEEPALIVE int lumen_drawn_frames() { return game ? game->drawnFrames() : 0; }
// A fold of the shown list's fingerprint: two frames that show the same list give the same.
EMSCRIPTEN_KEEPALIVE int lumen_shown_print() {
  const uint64_t p = game ? game->shownPrint() : 0;
  return static_cast<int>(static_cast<uint32_t>(p ^ (p >> 32)));
}
// A stage is on the board and the game is not paused: the page keeps the screen awake.
EMSCRIPTEN_KEEPALIVE int lumen_in_play() { return game && !game->paused() && game->shownAt("BtnHint") ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double lumen_game_time() { return game ? game->gameTime() : 0; }
// The next frame as drawn into file (and, with ?compare-software, file.software.png), in the
// page's memory file system.
EMSCRIPTEN_KEEPALIVE void lumen_screenshot(const char* file) {
  if (game) game->screenshotNextFrame(file);
  if (host) host->wake();  // a resting loop would take the shot only at its next step
}
// A link followed inside the open page (only its fragment changed) or text pasted on it.
EMSCRIPTEN_KEEPALIVE void lumen_open_fragment(const char* text) {
  if (game && text) game->launch(LaunchRequest::FromFragment(text));
  if (host) host->wake();
}
EMSCRIPTEN_KEEPALIVE void lumen_paste(const char* text) {
  if (game && text) game->paste(text);
  if (host) host->wake();
}
EMSCRIPTEN_KEEPALIVE void lumen_frame_restart() {
  if (game) game->restartFrameStats();
}
EMSCRIPTEN_KEEPALIVE const char* lumen_frame_summary() {
  summary = game ? game->frameStats().summaryText(0) : "";
  return summary.c_str();
}
}

int main() {
  lumen_keep_sdl_helpers();
  frontend::Options options;
  if (pageAsks("frame-stats")) options.frameStats = "/tmp/frame-stats.txt";
  options.stats = pageAsks("stats");
  options.compareSoftware = pageAsks("compare-software");
  options.fixedFrames = pageAsks("fixed-frames");
  if (pageAsks("stages")) options.stagesDir = "/stages";
  options.launch = LaunchRequest::FromFragment(fragment());
  options.pageAddress = pageAddress();
  options.locales = browserLanguages(options.language);
  host = new web::WebHost;  // both live as long as the page
  game = new frontend::FrontEnd(options, *host);
  // The browser gets a turn before the window, and another between the window and the game:
  // the page answers a touch in between.
  emscripten_async_call(
      [](void*) {
        if (!game->startWindow()) {
          std::fprintf(stderr, "lumenshot: the game could not start (%d)\n", game->finish());
          return;
        }
        emscripten_async_call(
            [](void*) {
              if (!game->startGame()) {
                std::fprintf(stderr, "lumenshot: the game could not start (%d)\n", game->finish());
                return;
              }
              emscripten_set_main_loop(pass, 0, 0);
            },
            nullptr, 0);
      },
      nullptr, 0);
  return 0;
}
