// Accessor: the once-a-day rule, the report's form and its POST, retried up to retryCount times
// one second of real time apart. The day is the UTC date; a day counts as reported only after
// a POST succeeded on it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device/Http.h"
#include "platform/engine/Component.h"
#include "services/Host.h"

namespace Vornel {

class Identifier;
class Referrer;

class Accessor : public eng::Component {
 public:
  Host* host = nullptr;            // set by EveryDay
  Identifier* identifier = nullptr;  // set by EveryDay
  Referrer* referrer = nullptr;      // set by EveryDay

  int retryCount = 10;
  // The endpoint, from the host's accessUrl; empty when no host is configured, and then no
  // report is made.
  std::string url;
  const std::string lastAccess = "PREF_LAST_ACCESS_DATE";

  std::string CountryCode() const;
  std::string Platform() const { return "android"; }
  // Reports unless already done today.
  void Access();
  bool DidAccessToday() const;
  void CreateFormAndPost();

  // "https://" + host + "/client/access", or "" for an empty host.
  static std::string AccessUrl(std::string_view accessHost);
  // host[:port]: a DNS name or IPv4 address, the port 1 to 65535, nothing else.
  static bool IsHostAndPort(std::string_view text);
  // The UTC date of an instant as the stored text, "2021-03-10".
  static std::string ShortDateText(int64_t utcMicros);

  // Attempts started this run (the first and its retries), for the desktop overlay and tests.
  int attemptsMade() const { return attempts_; }
  bool posting() const { return posting_; }

 private:
  eng::FormFields CreateForm();
  eng::Routine Post(eng::FormFields form, int retries);
  std::string today() const;
  void requireHost() const;

  int attempts_ = 0;
  bool posting_ = false;
};

}  // namespace Vornel
