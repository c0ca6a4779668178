// AppEventsLocal: frame-delayed initialisation and a JSON-lines log of what would be sent.
#include "platform/device/AppEventsLocal.h"

#include <cstdio>

#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/formats/FloatChars.h"

namespace eng {
namespace {

// Queues requests and answers them from onInput, and turns activations and events into JSON lines
// at once. Each line goes through append, which keeps it in sent_ and, if a log file is set,
// writes it there too. Callbacks run through deliver, so one that throws is logged and the next
// still gets its turn.
void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the test for
    // control characters below.
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Runs an answer the game handed us; what it throws must not stop the others.
template <class F>
void deliver(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log::error("AppEvents: ", what, " callback failed: ", e.what());
  } catch (...) {
    log::error("AppEvents: ", what, " callback failed");
  }
}

}  // namespace

std::string appEventJsonLine(std::string_view name, float valueToSum, const AppEventParams& params) {
  std::string out = "{\"type\":\"event\",\"name\":";
  appendJsonString(out, name);
  char num[32];
  char* end = shortestChars(num, num + sizeof num, valueToSum);
  out += ",\"valueToSum\":";
  out.append(num, end);
  out += ",\"parameters\":{";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ',';
    appendJsonString(out, params[i].first);
    out += ':';
    out += std::to_string(params[i].second);
  }
  out += "}}";
  return out;
}

AppEventsLocal::AppEventsLocal(Options options) : options_(std::move(options)) {}

void AppEventsLocal::init(InitDone onDone, HideHandler onHide) {
  // An empty handler leaves the one from an earlier init in place.
  if (onHide) onHide_ = std::move(onHide);
  inits_.push_back({options_.initFrames, std::move(onDone)});
}

void AppEventsLocal::activateApp() { append("{\"type\":\"activateApp\"}"); }

void AppEventsLocal::logAppEvent(std::string_view name, float valueToSum, const AppEventParams& params) {
  append(appEventJsonLine(name, valueToSum, params));
}

void AppEventsLocal::fetchDeferredAppLink(AppLinkHandler onResult) { linkQueries_.push_back(std::move(onResult)); }

void AppEventsLocal::showOwnScreen(bool covering) {
  if (!onHide_) return;
  deliver("hide", [&] { onHide_(!covering); });
}

void AppEventsLocal::onInput(World&) {
  // Taken out first: an answer may ask again, and that request waits for its own frames.
  std::vector<PendingInit> due;
  for (auto it = inits_.begin(); it != inits_.end();) {
    // With initFrames 2 the first call leaves 1 and the second reaches 0, which ends the attempt;
    // 0 or 1 ends it at the next call.
    if (--it->framesLeft > 0) { ++it; continue; }
    due.push_back(std::move(*it));
    it = inits_.erase(it);
  }
  std::vector<AppLinkHandler> links;
  // The swap empties the member before any handler runs, so a handler can queue a new query
  // without disturbing the loop over links.
  links.swap(linkQueries_);
  for (auto& d : due) {
    // Set before the callback, which learns the outcome by asking isInitialized.
    if (options_.initSucceeds) initialized_ = true;
    if (d.onDone) deliver("init", d.onDone);
  }
  for (auto& l : links) deliver("app link", [&] { l(AppLinkResult{}); });
}

void AppEventsLocal::append(std::string line) {
  // Recorded before the newline is added and before any file work, so a failed write still shows
  // up in sent().
  sent_.push_back(line);
  if (options_.logFile.empty()) return;
  std::string why;
  bool ok = fs::makeDirs(options_.logFile.parent_path(), 0700, why);
  line += '\n';
  ok = ok && fs::appendFile(options_.logFile, line, 0600, why);
  // Logs the first failure of a run of failures; a successful write clears the flag, so a later
  // failure is reported again.
  if (!ok && !failing_) log::error("AppEvents: cannot append to ", options_.logFile.string(), ": ", why);
  failing_ = !ok;
}

}  // namespace eng
