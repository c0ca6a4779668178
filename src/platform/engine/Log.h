// Log: one process-wide log with levels and swappable sinks.
// The game's few lines are debug lines; the host adds errors for failed callbacks.
// Tests install a CaptureSink and read what was written.
#pragma once
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3 };

const char* levelName(Level level);

// Lines below this level are dropped before reaching any sink. Default: Info, or what
// LUMEN_LOG (debug|info|warn|error) says.
void setMinLevel(Level level);
Level minLevel();

void write(Level level, std::string_view message);

template <class... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
template <class... Args> void debug(const Args&... a) { if (minLevel() <= Level::Debug) write(Level::Debug, concat(a...)); }
template <class... Args> void info(const Args&... a) { if (minLevel() <= Level::Info) write(Level::Info, concat(a...)); }
template <class... Args> void warn(const Args&... a) { if (minLevel() <= Level::Warn) write(Level::Warn, concat(a...)); }
template <class... Args> void error(const Args&... a) { write(Level::Error, concat(a...)); }

struct Line {
  Level level;
  std::string text;
};

// While alive, receives every line (including debug ones) instead of stderr.
// Nested captures stack; the innermost one receives.
class CaptureSink {
 public:
  CaptureSink();
  ~CaptureSink();
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;

  std::vector<Line> lines() const;
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear();

 private:
  friend void write(Level, std::string_view);
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  Level savedMin_;
};

}  // namespace eng::log
