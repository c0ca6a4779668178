// AtomicFile: temp file + fsync + rename + folder fsync, and plain whole-file reads.
#include "platform/device/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::fs {
namespace {

// Replaces, appends to, reads and sets the mode of files through raw POSIX descriptors, and
// creates folders. A replacement is written in full under a temporary name and only then renamed
// into place, while appending works on the file itself. Checks on an existing file are made on the
// open descriptor rather than on its path, so they hold for the very file that is then used.
// Failures come back as a return value with a readable reason in why, built from errno before
// another call can change it.
std::string errnoText(const char* what, const std::filesystem::path& p, int err) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}

// stat follows links, so a link to a folder counts as a folder.
bool isDirectory(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// write may take only part of the data, so the loop drops what was taken and goes on with the
// rest. A result of zero counts as failure, or the loop could spin for ever.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int fsyncRetry(int fd) {
  int rc;
  do rc = ::fsync(fd); while (rc != 0 && errno == EINTR);
  return rc;
}

// Makes the rename itself durable. Some file systems cannot sync a folder (EINVAL); the rename
// has still happened, so that is no failure.
bool syncDir(const std::filesystem::path& dir, std::string& why) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) { why = errnoText("cannot open folder", dir, errno); return false; }
  bool ok = fsyncRetry(fd) == 0 || errno == EINVAL;
  if (!ok) why = errnoText("cannot sync folder", dir, errno);
  ::close(fd);
  return ok;
}

// The open file is a plain one (not a FIFO, device or folder planted in its place), and has
// exactly `mode`.
bool plainWithMode(int fd, const std::filesystem::path& file, mode_t mode, std::string& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = file.string() + " is not a plain file";
    return false;
  }
  // 07777 takes in the set-id and sticky bits as well as the permissions. A file created with mode
  // 0666 under umask 022 arrives as 0644, and fchmod, which ignores the umask, brings it to 0666.
  if ((st.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0) return true;
  why = errnoText("cannot set mode of", file, errno);
  return false;
}

}  // namespace

bool makeDirs(const std::filesystem::path& dir, mode_t mode, std::string& why) {
  if (dir.empty()) { why = "no folder given"; return false; }
  std::filesystem::path prefix;
  for (const auto& part : dir.lexically_normal()) {
    prefix /= part;
    if (part.empty() || part == "/" || part == ".") continue;
    // Creating first and asking questions afterwards leaves no gap between a check and the mkdir,
    // so a folder that another process makes meanwhile is accepted too. For "/a/b" the prefixes
    // tried are "/a" and "/a/b".
    if (::mkdir(prefix.c_str(), mode) == 0) continue;
    // Saved because the stat inside isDirectory may overwrite errno.
    int err = errno;
    if (err == EEXIST && isDirectory(prefix)) continue;
    why = err == EEXIST ? prefix.string() + " exists and is not a folder"
                        : errnoText("cannot create folder", prefix, err);
    return false;
  }
  return true;
}

bool replaceFile(const std::filesystem::path& file, std::string_view content, mode_t mode,
                 bool exactMode, std::string& why, bool syncFolder) {
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  // The temp stays in the target's own folder because rename cannot cross file systems.
  std::filesystem::path temp = file;
  temp += ".tmp";
  // Created afresh: a link or a second name planted as the temp must not redirect the write.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) { why = errnoText("cannot remove", temp, errno); return false; }
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) { why = errnoText("cannot create", temp, errno); return false; }
  bool ok = true;
  if (exactMode && ::fchmod(fd, mode) != 0) { why = errnoText("cannot set mode of", temp, errno); ok = false; }
  if (ok && !writeAll(fd, content)) { why = errnoText("cannot write", temp, errno); ok = false; }
  // The content must reach the disk before the rename; otherwise a crash could leave the final
  // name on an empty or partial file.
  if (ok && fsyncRetry(fd) != 0) { why = errnoText("cannot sync", temp, errno); ok = false; }
  // The descriptor is closed whatever happened before, but a close error is reported only when
  // nothing failed earlier, so why keeps the first cause.
  if (::close(fd) != 0 && ok) { why = errnoText("cannot close", temp, errno); ok = false; }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    why = errnoText("cannot rename over", file, errno);
    ok = false;
  }
  if (!ok) { ::unlink(temp.c_str()); return false; }
  // The rename has already happened here, so false from syncDir means the new content is in place
  // but its name may not survive a crash.
  return !syncFolder || syncDir(dir, why);
}

bool appendFile(const std::filesystem::path& file, std::string_view data, mode_t mode, std::string& why) {
  // O_NONBLOCK: a FIFO planted in the file's place fails the check below instead of blocking.
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    why = errno == ELOOP ? file.string() + " is a symbolic link; not writing through it"
                         : errnoText("cannot open", file, errno);
    return false;
  }
  // This comes before the first write, so a refused file receives no data. Nothing is synced
  // afterwards, so a crash can lose recent appends, and a failed write can leave part of data in
  // the file.
  bool ok = plainWithMode(fd, file, mode, why);
  if (ok && !writeAll(fd, data)) { why = errnoText("cannot write", file, errno); ok = false; }
  if (::close(fd) != 0 && ok) { why = errnoText("cannot close", file, errno); ok = false; }
  return ok;
}

// Without O_CREAT a missing file is an error, and the read-only open means the caller needs read
// permission on the file.
bool makePrivate(const std::filesystem::path& file, mode_t mode, std::string& why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) { why = errnoText("cannot open", file, errno); return false; }
  bool ok = plainWithMode(fd, file, mode, why);
  ::close(fd);
  return ok;
}

ReadStatus readFile(const std::filesystem::path& file, std::string& out, std::string& why, size_t maxBytes,
                    bool plainOnly) {
  out.clear();
  // Non-blocking open: a FIFO planted in a file's place must not hang the caller.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (plainOnly ? O_NOFOLLOW : 0));
  if (fd < 0) {
    // ENOTDIR: a file stands where a parent folder should be, so this file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    why = errno == ELOOP && plainOnly ? file.string() + " is a link, which is not followed"
                                      : errnoText("cannot open", file, errno);
    return ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) { why = errnoText("cannot read", file, errno); ::close(fd); return ReadStatus::Failed; }
  if (S_ISDIR(st.st_mode)) { why = file.string() + " is a folder, not a file"; ::close(fd); return ReadStatus::Failed; }
  if (plainOnly && !S_ISREG(st.st_mode)) { why = file.string() + " is not a plain file"; ::close(fd); return ReadStatus::Failed; }
  auto tooLarge = [&] {
    why = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    out.clear();
    return ReadStatus::TooLarge;
  };
  if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLarge();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(st.st_mode)) out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) { why = errnoText("cannot read", file, errno); ::close(fd); return ReadStatus::Failed; }
    if (n == 0) break;
    // Catches what the size check above cannot: devices, and files that grow while being read.
    // Subtracting cannot overflow even with a cap of SIZE_MAX, since out never exceeds the cap.
    // With a cap of 20000, a first read of 16384 leaves room for 3616 more.
    if (static_cast<size_t>(n) > maxBytes - out.size()) return tooLarge();
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadStatus::Ok;
}

}  // namespace eng::fs
