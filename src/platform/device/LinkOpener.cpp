// LinkOpener: the https-only check and the shell-free launch of the system opener.
#include "platform/device/LinkOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"

// POSIX leaves this declaration to the program. It has to stand outside namespace eng, or it would
// name a different variable.
extern char** environ;

namespace eng {
namespace {

constexpr size_t kMaxLink = 2048;

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool startsWithHttps(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
    if (c != scheme[i]) return false;
  }
  return true;
}

// label(.label)*, each label letters, digits and inner hyphens.
bool validHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  size_t labelStart = 0;
  // The loop runs one step past the end so that the last label is checked as if a dot followed.
  // For "a.b" the labels close at i = 1 and i = 3; "a." closes an empty label at i = 2 and is
  // refused.
  for (size_t i = 0; i <= host.size(); ++i) {
    // The bounds test comes first because host[i] must not be read when i equals the size.
    if (i < host.size() && host[i] != '.') {
      if (!isAlnum(host[i]) && host[i] != '-') return false;
      continue;
    }
    const std::string_view label = host.substr(labelStart, i - labelStart);
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    labelStart = i + 1;
  }
  return true;
}

bool validPort(std::string_view port) {
  // An empty port is refused, so a colon after the host has to be followed by digits.
  if (port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// Kept to what store and web links need; spaces, quotes, $ ` ; | < > ( ) \ * ! and the like,
// which the opener script or a shell could read as syntax, stay out.
bool validRestChar(char c) {
  if (isAlnum(c)) return true;
  // '&' and '=' separate query parameters; the link is one argv element, so no shell sees it.
  constexpr std::string_view allowed = "-._~/?#=&+,:@%";
  return allowed.find(c) != std::string_view::npos;
}

bool validRest(std::string_view rest) {
  for (size_t i = 0; i < rest.size(); ++i) {
    if (!validRestChar(rest[i])) return false;
    if (rest[i] != '%') continue;
    // Both hex digits must exist before they are read. "%4" has size 2, so 0 + 2 >= 2 refuses it;
    // "%41" passes and i skips its two digits.
    if (i + 2 >= rest.size() || !isHex(rest[i + 1]) || !isHex(rest[i + 2])) return false;
    i += 2;
  }
  return true;
}

// A refused link may hold anything; the log line gets a short, printable copy.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return out;
}

}  // namespace

// An empty answer means the link is accepted. The reasons are string literals, so the returned
// view stays valid after url is gone.
std::string_view linkRefusal(std::string_view url) {
  if (url.empty()) return "empty link";
  if (url.size() > kMaxLink) return "link too long";
  if (!startsWithHttps(url)) return "not an https link";
  const std::string_view afterScheme = url.substr(8);
  const size_t authorityEnd = afterScheme.find_first_of("/?#");
  const std::string_view authority = afterScheme.substr(0, authorityEnd);
  const std::string_view rest =
      authorityEnd == std::string_view::npos ? std::string_view{} : afterScheme.substr(authorityEnd);
  // Looks at the authority alone, so '@' later in the link is still allowed. Tested before the
  // colon split, otherwise "user:pw@host" would be reported as a bad port.
  if (authority.find('@') != std::string_view::npos) return "user name in link";
  const size_t colon = authority.find(':');
  // Without a colon, substr takes the whole authority as the host.
  if (!validHost(authority.substr(0, colon))) return "bad host";
  if (colon != std::string_view::npos && !validPort(authority.substr(colon + 1))) return "bad port";
  if (!validRest(rest)) return "character not allowed in link";
  return {};
}

// Callers enter here, so launch() receives a link that linkRefusal has accepted.
bool LinkOpener::open(std::string_view url) {
  const std::string_view why = linkRefusal(url);
  if (!why.empty()) {
    log::warn("link refused (", why, "): ", printable(url));
    return false;
  }
  return launch(std::string(url));
}

SystemLinkOpener::~SystemLinkOpener() { reap(); }

void SystemLinkOpener::reap() {
  // With WNOHANG, waitpid returns 0 while the child still runs, and that pid is kept. A pid means
  // it has ended and is now collected; -1 means there is nothing to wait for. Both are dropped
  // from the list.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SystemLinkOpener::launch(const std::string& url) {
  // Collects openers that ended since the last launch, so they do not pile up as zombies while the
  // game runs.
  reap();
  // argv needs writable char pointers, so both strings are copied into locals that outlive the
  // spawn call.
  std::string program = program_;
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  // Searches PATH for the program. The error number is the return value, not errno, so err is what
  // strerror gets.
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    log::error("link opener: cannot start ", program_, ": ", std::strerror(err));
    return false;
  }
  // True means the opener was started; its exit status is not looked at. The pid is kept for a
  // later reap().
  children_.push_back(pid);
  return true;
}

}  // namespace eng
