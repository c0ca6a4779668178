#include "app/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/engine/Log.h"
#include "scene/AccessReport.h"

namespace web {

extern "C" {
int lumen_daily_start(const char* date);
double lumen_daily_progress(int id);
char* lumen_daily_document(int id);
void lumen_daily_end(int id);
}

namespace {
// The daily stage made in a worker (library.js): a candidate can take longer than many frames,
// and a worker's time is none of the page's. Each job has its own worker, ended with the job.
class WorkerDailyJob final : public DailyJob {
 public:
  explicit WorkerDailyJob(const DailyDate& date) : id_(lumen_daily_start(date.text().c_str())) {}
  ~WorkerDailyJob() override { lumen_daily_end(id_); }
  WorkerDailyJob(const WorkerDailyJob&) = delete;
  WorkerDailyJob& operator=(const WorkerDailyJob&) = delete;
  bool step() override {
    if (done_) return true;
    char* text = lumen_daily_document(id_);
    if (!text) return false;
    document_ = text;
    std::free(text);
    done_ = true;
    return true;
  }
  float progress() const override { return done_ ? 1.0f : static_cast<float>(lumen_daily_progress(id_)); }
  std::string document() const override { return document_; }

 private:
  int id_;
  bool done_ = false;
  std::string document_;
};
}  // namespace

DailyJobFactory WebHost::dailyMaker() {
  return [](const DailyDate& date) -> std::unique_ptr<DailyJob> { return std::make_unique<WorkerDailyJob>(date); };
}

void WebHost::share(const std::string& text) {
  EM_ASM(
      {
        const text = UTF8ToString($0);
        const copy = () => navigator.clipboard && navigator.clipboard.writeText(text).catch(() => {});
        if (navigator.share) navigator.share({text}).catch(copy);
        else copy();
        Module.lumenShared = text;
      },
      text.c_str());
}

bool WebLinkOpener::launch(const std::string& url) {
  // noopener: the store page gets no handle on the game's tab (and window.open answers null,
  // so there is nothing to check).
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
  return true;
}

void WebHaptics::pulse(eng::HapticType type) {
  const int ms = type == eng::HapticType::Success ? 30 : 12;
  EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, ms);
}

SDL_Window* WebHost::openWindow(const frontend::Options&, int& exitCode) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "lumenshot: no video in this browser (%s)\n", SDL_GetError());
    exitCode = frontend::kExitNoDisplay;
    return nullptr;
  }
  // The page's style sizes the canvas; SDL draws it at the device pixel ratio and follows
  // later changes of that size.
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  SDL_Window* window = SDL_CreateWindow("Lumenshot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)),
                                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "lumenshot: no canvas to draw on (%s)\n", SDL_GetError());
    exitCode = frontend::kExitNoDisplay;
  }
  return window;
}

std::filesystem::path WebHost::dataDir(const frontend::Options&) {
  std::error_code ec;
  std::filesystem::create_directories(kDataDir, ec);
  stored_ = folderPrint(kDataDir);
  return kDataDir;
}

eng::LinkOpener* WebHost::linkOpener(const frontend::Options& options) {
  return options.automated() ? nullptr : &links_;
}

WebHost::Publisher::Publisher(eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events,
                              const std::filesystem::path& dataDir)
    : accessHost(scene::AccessHostSetting(kPageDir)),
      device({dataDir, "com.vornel.lumenshot", {}}),
      host{&prefs, &clock, &device, events, &http, {}} {}

void WebHost::placePublisher(eng::World& world, eng::PrefStore& prefs, eng::Clock& clock, eng::AppEvents* events,
                             const std::filesystem::path& dataDir) {
  publisher_ = std::make_unique<Publisher>(prefs, clock, events, dataDir);
  scene::PlaceEveryDay(world, publisher_->host, publisher_->accessHost);
}

bool WebHost::keepsFrame() const { return EM_ASM_INT({ return Module.lumenKeepsFrame ? 1 : 0; }) != 0; }

void WebHost::idle() { sleep(-1); }

void WebHost::rest(TimePoint until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  sleep(static_cast<int>(std::max<int64_t>(left.count(), 0)));
}

// Stopped from inside a pass, the loop asks for no further frame; an alarm (none for ms < 0)
// or the page's input listeners start it again.
void WebHost::sleep(int ms) {
  if (!asleep_) emscripten_pause_main_loop();
  asleep_ = true;
  EM_ASM(
      {
        clearTimeout(Module.lumenAlarm);
        Module.lumenAlarm = $0 >= 0 ? setTimeout(function() { Module.ccall('lumen_wake', null, [], []); }, $0) : 0;
      },
      ms);
}

void WebHost::wake() {
  if (!asleep_) return;
  asleep_ = false;
  EM_ASM({ clearTimeout(Module.lumenAlarm); });
  emscripten_resume_main_loop();  // the next animation frame runs a pass
}

// The copy to IndexedDB is one transaction (all of the folder's changes or none), so a tab
// closed during it leaves the previous copy whole; the page queues a copy asked for while one
// is under way.
void WebHost::afterFrame() {
  wake();
  const uint64_t now = folderPrint(kDataDir);
  if (now == stored_) return;
  stored_ = now;
  EM_ASM({ if (Module.lumenStore) Module.lumenStore(); });
}

uint64_t folderPrint(const std::filesystem::path& dir) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the fields
  auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  };
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    struct stat st {};
    const std::string path = it->path().string();
    if (::stat(path.c_str(), &st) != 0) continue;
    for (char c : it->path().filename().string()) mix(static_cast<unsigned char>(c));
    mix(static_cast<uint64_t>(st.st_size));
    mix(static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000ull + static_cast<uint64_t>(st.st_mtim.tv_nsec));
    mix(static_cast<uint64_t>(st.st_ino));
  }
  return h;
}

}  // namespace web
