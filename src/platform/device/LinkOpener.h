// LinkOpener: opens a web link (a store page) with the system. Only plain https links are let
// through; anything else (other schemes, user names, spaces, quotes, shell metacharacters,
// bytes outside printable ASCII) is refused with a log line, whichever opener is in use.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace eng {

// Why url may not be opened, or an empty view when it may: "https://" (scheme in any case),
// a host of dot-separated letters/digits/hyphens with an optional port, then an optional
// path/query/fragment of letters, digits and - . _ ~ / ? # = & + , : @ and %XX escapes.
std::string_view linkRefusal(std::string_view url);
inline bool isOpenableLink(std::string_view url) { return linkRefusal(url).empty(); }

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Checks url, then hands it to the system. False when refused or when launching failed.
  bool open(std::string_view url);

 protected:
  virtual bool launch(const std::string& url) = 0;
};

// The desktop opener: starts program (xdg-open) directly, without a shell, with the link as
// its one argument, and does not wait for it; finished children are reaped on later calls.
class SystemLinkOpener : public LinkOpener {
 public:
  explicit SystemLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~SystemLinkOpener() override;

 protected:
  bool launch(const std::string& url) override;

 private:
  void reap();
  std::string program_;
  std::vector<pid_t> children_;
};

// Test double: remembers every link that passed the check.
class RecordingLinkOpener : public LinkOpener {
 public:
  std::vector<std::string> opened;

 protected:
  bool launch(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

}  // namespace eng
