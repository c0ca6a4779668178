/*
 * Collects per-frame timings and turns them into median, 99th percentile and maximum. Each sample
 * enters through add(), which feeds a fixed ring of recent frames and, when recording, a full
 * history with the heap's peak. The recent summaries copy one field of the ring into a shared
 * scratch buffer and sort it there, so they are not for use from two threads at once. The report
 * at exit works from the full history instead.
 */
#include "app/frontend/FrameStats.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace frontend {

double percentileOfSorted(const std::vector<float>& sorted, double q) {
  if (sorted.empty()) return 0;
  // Nearest rank: the smallest value with at least q of the values at or below it.
  size_t rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size())));
  // With 120 values and q 0.99, the rank is ceil(118.8) = 119, so index 118. A q of 0 gives rank
  // 0, which is read as the first value.
  return sorted[rank == 0 ? 0 : rank - 1];
}

TimeSummary summarize(std::vector<float>& values) {
  TimeSummary s;
  s.frames = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  s.median = percentileOfSorted(values, 0.5);
  s.p99 = percentileOfSorted(values, 0.99);
  s.max = values.back();
  return s;
}

void FrameStats::add(const FrameSample& s) {
  ++total_;
  if (keepAll_) {
    all_.push_back(s);
    peakHeapKb_ = std::max(peakHeapKb_, heapInUseKb());
  }
  if (recent_.size() < kRecent) {
    recent_.push_back(s);
    return;
  }
  // Once full, the ring overwrites its oldest sample. Its order is then no longer by time, which
  // the summaries don't mind because they sort.
  recent_[ringNext_] = s;
  ringNext_ = (ringNext_ + 1) % kRecent;
}

TimeSummary FrameStats::recentWork() const {
  scratch_.clear();
  for (const FrameSample& s : recent_) scratch_.push_back(s.workMs);
  // Sorts the copy; sorting recent_ itself would break the ring's order.
  return summarize(scratch_);
}

TimeSummary FrameStats::recentInterval() const {
  scratch_.clear();
  for (const FrameSample& s : recent_) scratch_.push_back(s.intervalMs);
  return summarize(scratch_);
}

namespace {

std::string line(const char* label, const TimeSummary& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "# %-16s frames %zu  median %.3f ms  p99 %.3f ms  max %.3f ms\n", label, s.frames,
                s.median, s.p99, s.max);
  return buf;
}

}  // namespace

std::string FrameStats::summaryText(long peakRss) const {
  std::vector<float> work, interval, flightWork, flightInterval;
  for (const FrameSample& s : all_) {
    work.push_back(s.workMs);
    interval.push_back(s.intervalMs);
    if (s.flight) flightWork.push_back(s.workMs), flightInterval.push_back(s.intervalMs);
  }
  std::ostringstream out;
  out << line("work", summarize(work)) << line("interval", summarize(interval))
      << line("flight work", summarize(flightWork)) << line("flight interval", summarize(flightInterval));
  out << "# peak RSS " << peakRss << " KiB\n";
  // The peak stays at -1 when nothing was recorded or the allocator gave no count, and the line is
  // left out.
  if (peakHeapKb_ >= 0) out << "# peak heap " << peakHeapKb_ << " KiB\n";
  return out.str();
}

bool FrameStats::write(const std::filesystem::path& file, long peakRss) const {
  std::ofstream out(file);
  if (!out) return false;
  out << summaryText(peakRss) << "# frame work_ms interval_ms flight\n";
  char buf[96];
  for (size_t i = 0; i < all_.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%zu %.4f %.4f %d\n", i + 1, all_[i].workMs, all_[i].intervalMs, all_[i].flight ? 1 : 0);
    out << buf;
  }
  return static_cast<bool>(out);
}

long peakRssKb() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1;
  return u.ru_maxrss;  // KiB on Linux
}

long heapInUseKb() {
#if defined(__GLIBC__)
  struct mallinfo2 m = mallinfo2();
  // Ordinary blocks plus those the allocator mapped separately.
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#else
  return -1;
#endif
}

}  // namespace frontend
