// FrameStats: the front-end's frame timings: what the F3 read-out shows and what --frame-stats
// writes at exit. Per frame: the work time (input, world tick, drawing, until the picture is
// handed to the window) and the interval since the previous frame (work plus vsync or pacing),
// and whether a ball was in flight, so a flight's frames can be told from idle ones.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

struct FrameSample {
  float workMs = 0;
  float intervalMs = 0;
  bool flight = false;
};

struct TimeSummary {
  size_t frames = 0;
  double median = 0, p99 = 0, max = 0;  // milliseconds
};

// Nearest-rank percentile (q in 0..1) of values sorted ascending; 0 for none.
double percentileOfSorted(const std::vector<float>& sorted, double q);
// Sorts values in place and summarises them.
TimeSummary summarize(std::vector<float>& values);

class FrameStats {
 public:
  // Keeps every frame when recording (--frame-stats); the read-out needs only the recent ones.
  explicit FrameStats(bool keepAll) : keepAll_(keepAll) {
    recent_.reserve(kRecent);
    scratch_.reserve(kRecent);
  }

  // Recording also samples the heap in use after each frame, for its peak.
  void add(const FrameSample& s);
  long peakHeapKb() const { return peakHeapKb_; }
  // Over the last frames (up to kRecent): for the read-out; allocates nothing.
  TimeSummary recentWork() const;
  TimeSummary recentInterval() const;
  size_t count() const { return total_; }

  // Writes a summary (all frames, flight frames, peak memory and heap) as comment lines, then one line
  // per frame: "index work_ms interval_ms flight". False when the file cannot be written.
  bool write(const std::filesystem::path& file, long peakRssKb) const;
  std::string summaryText(long peakRssKb) const;

  static constexpr size_t kRecent = 120;

 private:
  bool keepAll_;
  size_t total_ = 0;
  std::vector<FrameSample> all_;
  std::vector<FrameSample> recent_;  // ring of the last kRecent
  size_t ringNext_ = 0;
  long peakHeapKb_ = -1;
  mutable std::vector<float> scratch_;
};

// Peak resident memory of this process in KiB (getrusage), -1 when unknown.
long peakRssKb();
// Heap bytes in use now, in KiB, by the allocator's own count (the graphics driver's included),
// -1 when the allocator cannot say.
long heapInUseKb();

}  // namespace frontend
