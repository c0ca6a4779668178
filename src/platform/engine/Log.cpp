/*
 * Filters messages by a process-wide minimum level, then hands each to the newest living
 * CaptureSink or, with none, to stderr. A capture adds itself to a shared list and lowers the
 * level to Debug; its destructor leaves the list and restores the level it saved.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng::log {
namespace {

Level levelFromEnv() {
  const char* v = std::getenv("LUMEN_LOG");
  if (!v) return Level::Info;
  if (std::strcmp(v, "debug") == 0) return Level::Debug;
  if (std::strcmp(v, "warn") == 0) return Level::Warn;
  if (std::strcmp(v, "error") == 0) return Level::Error;
  return Level::Info;
}

std::atomic<int> g_min{static_cast<int>(levelFromEnv())};
std::mutex g_sinkMutex;
std::vector<CaptureSink*> g_captures;

}  // namespace

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
  }
  return "?";
}

void setMinLevel(Level level) { g_min = static_cast<int>(level); }
Level minLevel() { return static_cast<Level>(g_min.load()); }

void write(Level level, std::string_view message) {
  if (static_cast<int>(level) < g_min.load()) return;
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (!g_captures.empty()) {
    CaptureSink* sink = g_captures.back();
    // Lock order is g_sinkMutex, then the sink's own; readers such as lines() take only the
    // second, so the two cannot deadlock.
    std::lock_guard<std::mutex> l2(sink->mutex_);
    sink->lines_.push_back({level, std::string(message)});
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

CaptureSink::CaptureSink() : savedMin_(minLevel()) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_captures.push_back(this);
  setMinLevel(Level::Debug);
}

CaptureSink::~CaptureSink() {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  std::erase(g_captures, this);
  // Nested captures need to end innermost first: an outer one ending early would put back, say,
  // Info and cut off the inner one's debug lines.
  setMinLevel(savedMin_);
}

std::vector<Line> CaptureSink::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

bool CaptureSink::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t CaptureSink::count(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  // Counts lines, not occurrences: a line holding the fragment twice adds one.
  for (const Line& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void CaptureSink::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace eng::log
