// Accessor: daily rule, form fields in their fixed order, POST with retries.
#include "services/Accessor.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/device/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"
#include "services/Identifier.h"
#include "services/Referrer.h"

namespace Vornel {

bool Accessor::IsHostAndPort(std::string_view text) {
  std::string_view host = text, port;
  if (size_t colon = text.rfind(':'); colon != std::string_view::npos) host = text.substr(0, colon), port = text.substr(colon + 1);
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
  size_t label = 0;
  char before = '.';
  for (char c : host) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c == '.') {
      if (before == '-' || before == '.') return false;
      label = 0;
    } else if (alnum || (c == '-' && before != '.')) {
      if (++label > 63) return false;
    } else {
      return false;
    }
    before = c;
  }
  if (before == '-') return false;
  if (text.find(':') == std::string_view::npos) return true;
  if (port.empty() || port.size() > 5 || port.front() == '0') return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

std::string Accessor::AccessUrl(std::string_view accessHost) {
  // An empty host gives an empty url, which CreateFormAndPost takes as reporting being switched
  // off.
  if (accessHost.empty()) return {};
  return "https://" + std::string(accessHost) + "/client/access";
}

std::string Accessor::ShortDateText(int64_t utcMicros) {
  using namespace std::chrono;
  // Days are cut in UTC, whatever the device's time zone. floor rounds down even for negative
  // values: 86399999999 gives 1970-01-01, 86400000000 gives 1970-01-02, and -1 gives 1969-12-31.
  const sys_days day = floor<days>(sys_time<microseconds>(microseconds(utcMicros)));
  const year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

std::string Accessor::CountryCode() const {
  requireHost();
  return host->device->regionCode();
}

void Accessor::Access() {
  if (!DidAccessToday()) CreateFormAndPost();
}

bool Accessor::DidAccessToday() const {
  requireHost();
  // The default "new" can never equal a date, so an install with nothing stored counts as not yet
  // reported.
  return host->prefs->getString(lastAccess, "new") == today();
}

void Accessor::CreateFormAndPost() {
  requireHost();
  if (url.empty()) {
    eng::log::warn("access report skipped: no endpoint host set (LUMEN_ACCESS_HOST or access_host in settings.ini)");
    return;
  }
  if (const std::string_view why = eng::linkRefusal(url); !why.empty()) {
    eng::log::error("access report skipped: endpoint refused (", why, ")");
    return;
  }
  // Only a host: a path, query or user part in the setting would choose where reports go.
  constexpr std::string_view kScheme = "https://", kPath = "/client/access";
  const std::string_view u = url;
  if (!u.starts_with(kScheme) || !u.ends_with(kPath) ||
      !IsHostAndPort(u.substr(kScheme.size(), u.size() - kScheme.size() - kPath.size()))) {
    eng::log::error("access report skipped: endpoint refused (the host setting is not a host name with an optional "
                    ":PORT from 1 to 65535)");
    return;
  }
  StartCoroutine(Post(CreateForm(), retryCount));
}

eng::FormFields Accessor::CreateForm() {
  if (!identifier || !referrer) throw std::logic_error("Accessor: identifier and referrer must be set by EveryDay");
  eng::FormFields form;
  form.emplace_back("cc", CountryCode());
  form.emplace_back("platform", Platform());
  form.emplace_back("package_name", host->device->applicationIdentifier());
  form.emplace_back("cuid", identifier->CustomUser());
  form.emplace_back("idfv", identifier->ForVendor());
  // The advertising identifier is left out entirely, not sent empty, when tracking is off.
  if (identifier->TrackingEnabled()) form.emplace_back("idfa", identifier->ForAdvertising());
  if (referrer->Network() == Network::Facebook) form.emplace_back("network", NetworkName(Network::Facebook));
  return form;
}

// Retries as a loop rather than a routine per attempt: the same waits and attempts, one frame.
// Log lines carry outcomes only, never the form: it holds the player's identifiers.
eng::Routine Accessor::Post(eng::FormFields form, int retries) {
  posting_ = true;
  while (true) {
    ++attempts_;
    // The form lives in the routine's own frame, so each attempt can send the same fields again
    // after the caller has returned.
    std::unique_ptr<eng::HttpRequest> request = host->http->postForm(url, form);
    // The raw pointer stays valid through the wait because request, which owns the object, lives
    // in the suspended frame until this pass of the loop ends.
    eng::HttpRequest* pending = request.get();
    co_await eng::WaitUntil{[pending] { return pending->poll(); }};
    const eng::HttpResult& result = request->result();
    if (result.ok()) {
      // Stored only on success, so a failed report leaves the day open for another try. The date
      // is read now, not at the start: a post that crosses UTC midnight counts for the day it was
      // delivered.
      host->prefs->setString(lastAccess, today());
      if (result.status >= 300) {
        eng::log::info("access report delivered; the endpoint answered ", result.status, " (a redirect, not followed)");
      } else {
        eng::log::debug("access report sent");
      }
      break;
    }
    // retries counts the attempts after the first: 2 allows three posts with a one second wait
    // between them, and 0 gives up after one.
    if (retries < 1) {
      eng::log::error("access report not sent after ", attempts_, " attempts (", result.error,
                      "); the next start tries again");
      break;
    }
    eng::log::debug("access report attempt ", attempts_, " failed (", result.error, ")");
    co_await eng::WaitRealSeconds{1.0f};
    --retries;
  }
  posting_ = false;
}

// Does not check host itself; DidAccessToday and CreateFormAndPost call requireHost before
// anything gets here.
std::string Accessor::today() const { return ShortDateText(host->clock->nowUtcMicros()); }

void Accessor::requireHost() const {
  if (!host || !host->prefs || !host->clock || !host->device || !host->http) {
    throw std::logic_error("Accessor: the store, clock, device facts and http client must be set in the scene");
  }
}

}  // namespace Vornel
