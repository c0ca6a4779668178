// GCC 12 at -O3 reports a false -Wrestrict inside std::string's copy (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/frontend/RunRecorder.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <span>
#include <vector>

#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/formats/Base64.h"

namespace frontend {

namespace {
constexpr const char* kExtension = ".replay";
constexpr int kFlushFrames = 60;  // a second of play at most is lost to a crash
}  // namespace

// Paths within one folder sort by file name, so the front of the sorted list is the oldest run.
// Files go from there until both limits hold: with 22 recordings and keep 19, three are removed,
// and more if the rest still exceed maxBytes.
void pruneRecordings(const std::filesystem::path& folder, int keep, uint64_t maxBytes) {
  std::error_code ec;
  std::vector<std::pair<std::filesystem::path, uint64_t>> runs;
  uint64_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == kExtension) {
      const uint64_t size = entry.file_size(ec);
      // A file whose size cannot be read still counts towards keep, but adds nothing to the total.
      runs.emplace_back(entry.path(), ec ? 0 : size);
      total += ec ? 0 : size;
    }
  std::sort(runs.begin(), runs.end());  // names start with the local start time
  size_t left = runs.size();
  for (const auto& [path, size] : runs) {
    if (left <= static_cast<size_t>(std::max(keep, 0)) && total <= maxBytes) break;
    std::filesystem::remove(path, ec);
    --left, total -= size;
  }
}

uint64_t freeRoomOf(const std::filesystem::path& folder) {
  struct statvfs st {};
  // An unknown amount becomes the largest value, so the callers' "less than" tests pass and
  // recording goes ahead.
  if (::statvfs(folder.c_str(), &st) != 0) return UINT64_MAX;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

bool RunRecorder::open(const std::filesystem::path& dataDir, const std::string& stamp, const RunStart& start) {
  close();
  const std::filesystem::path folder = dataDir / kFolder;
  std::error_code ec;
  std::string why;
  if (!eng::fs::makeDirs(folder, 0700, why)) {
    eng::log::warn("frontend: cannot record this run in ", folder.string(), " (", why, "); playing unrecorded");
    return false;
  }
  // Makes space for the run about to start: one place in the count, and a full kMaxBytes in the
  // total, so the folder stays within its limit even if this run grows to its cap.
  pruneRecordings(folder, kKeep - 1, kMaxTotalBytes - kMaxBytes);
  reserve_ = storeReserve(start.prefs.size());
  written_ = lines_ = sinceCheck_ = 0;
  if (!freeRoom_) freeRoom_ = freeRoomOf;
  // Base64 turns 3 bytes into 4, and 4096 covers the other opening lines. With 3000 bytes of
  // preferences the reserve is 1048576 + 9000, and 4000 + 4096 more must be free.
  if (const uint64_t room = freeRoom_(folder); room < reserve_ + start.prefs.size() * 4 / 3 + 4096) {
    eng::log::warn("frontend: not recording this run: ", folder.string(), " has ", room / 1024,
                   " KiB free, which the progress store needs; playing unrecorded");
    return false;
  }
  // Two runs in one second get their own files.
  for (int n = 0; n < 100 && !file_; ++n) {
    path_ = folder / ("run-" + stamp + (n ? "-" + std::to_string(n) : "") + kExtension);
    if (std::filesystem::exists(path_, ec)) continue;
    // O_EXCL makes the open fail if the name was taken after the check above; the loop then tries
    // the next number.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);  // private, never an old file
    // Once fdopen succeeds the stream owns fd, and fclose releases both; only on failure is fd
    // closed here.
    if (fd >= 0 && !(file_ = ::fdopen(fd, "w"))) ::close(fd);
  }
  if (!file_) {
    eng::log::warn("frontend: cannot record this run in ", folder.string(), "; playing unrecorded");
    return false;
  }
  line("# Lumenshot run, played back by: lumenshot --replay %s [--fast]\n", path_.filename().c_str());
  line("version %s\n", start.version.c_str());
  line("catalogue %s\n", start.catalogue.c_str());
  line("seed %llu\n", static_cast<unsigned long long>(start.seed));
  line("clock %lld %d\n", static_cast<long long>(start.clockMicros), start.utcOffsetSeconds);
  const auto* bytes = reinterpret_cast<const uint8_t*>(start.prefs.data());
  // The encoded string is a temporary that lives until the end of this statement, long enough for
  // line to format it.
  line("prefs %s\n", start.prefs.empty() ? "-" : eng::base64::encode(std::span(bytes, start.prefs.size())).c_str());
  screen(start.screenWidth, start.screenHeight);
  std::fflush(file_);
  return true;
}

void RunRecorder::line(const char* fmt, ...) {
  if (!file_) return;
  va_list args;
  va_start(args, fmt);
  va_list probe;
  // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real write.
  va_copy(probe, args);
  const int size = std::vsnprintf(nullptr, 0, fmt, probe);
  va_end(probe);
  // The size is checked before writing, so no line is cut short by a cap. When roomFor refuses, it
  // has already closed the file.
  if (size >= 0 && roomFor(static_cast<uint64_t>(size))) {
    if (std::vfprintf(file_, fmt, args) < 0 || std::ferror(file_)) stop("it could not be written");
    written_ += static_cast<uint64_t>(size);
    sinceCheck_ += static_cast<uint64_t>(size);
    ++lines_;
  }
  va_end(args);
}

// Checks the disk every 64 KiB written (and at the first line), the size caps at every line.
bool RunRecorder::roomFor(uint64_t bytes) {
  if (written_ + bytes > kMaxBytes || lines_ >= kMaxLines) {
    stop("it reached the " + std::to_string(kMaxBytes >> 20) + " MiB or " + std::to_string(kMaxLines) +
         " lines a recording may hold");
    return false;
  }
  if (lines_ == 0 || sinceCheck_ + bytes >= (uint64_t{64} << 10)) {
    // The caller adds this line's size afterwards: at 65500 bytes since the last check, a 40-byte
    // line reaches 65536, the disk is probed, and the count restarts at 40.
    sinceCheck_ = 0;
    if (freeRoom_(path_.parent_path()) < reserve_ + bytes) {
      stop("the disk is nearly full, and the progress store comes first");
      return false;
    }
  }
  return true;
}

// Closing clears file_, so later events return at the top of line and the callers need no check of
// their own.
void RunRecorder::stop(const std::string& why) {
  if (!file_) return;
  eng::log::warn("frontend: stopped recording ", path_.string(), " after ", written_, " bytes: ", why,
                 "; the game goes on unrecorded");
  close();
}

void RunRecorder::finger(int id, PointerKind kind, eng::Vec2 p) {
  const char* phase = kind == PointerKind::Down ? "down" : kind == PointerKind::Move ? "move" : "up";
  // Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001.
  line("finger %d %s %.9g %.9g\n", id, phase, p.x, p.y);
}

void RunRecorder::scroll(eng::Vec2 p, float screenPoints) { line("scroll %.9g %.9g %.9g\n", p.x, p.y, screenPoints); }

void RunRecorder::screen(int width, int height) { line("screen %d %d\n", width, height); }
void RunRecorder::pause() { line("pause\n"); }
void RunRecorder::resume(int64_t micros) { line("resume %lld\n", static_cast<long long>(micros)); }

void RunRecorder::frame(float dt) {
  line("frame %.9g\n", dt);
  // file_ is tested again because writing the frame line may itself have stopped the recording.
  if (file_ && ++sinceFlush_ >= kFlushFrames) {
    sinceFlush_ = 0;
    // Writes are buffered, so a disk error may first show up at this flush.
    if (std::fflush(file_) != 0) stop("it could not be written");
  }
}

// Safe to repeat: open, stop and the destructor all call it, and path_ keeps naming the last file.
void RunRecorder::close() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace frontend
