// Http: the form-encoded POST the publisher's daily report needs, behind an interface so tests
// talk to a local server. A request never blocks: the caller polls it once a frame (a routine's
// WaitUntil) until its result is in, so the frame loop keeps running while the network works.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Field names and values in the order they go on the wire.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpResult {
  // Success: the server answered 2xx, or 3xx (redirects are never followed; the request reached
  // the server). HttpError: any other status. NetworkError: no answer at all.
  enum class Kind { Pending, Success, NetworkError, HttpError };
  Kind kind = Kind::Pending;
  long status = 0;    // HTTP status when an answer came, else 0
  std::string error;  // what went wrong, for the log; never holds the form
  bool ok() const { return kind == Kind::Success; }
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Moves the exchange on without waiting; true once the result is in (and from then on).
  virtual bool poll() = 0;
  // Kind::Pending until poll() has returned true.
  virtual const HttpResult& result() const = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a POST of `fields` as application/x-www-form-urlencoded. Never null: a request that
  // cannot start comes back already finished with its error.
  virtual std::unique_ptr<HttpRequest> postForm(const std::string& url, const FormFields& fields) = 0;
};

// Whether url starts with "https://" (the scheme in any case) and has something after it.
bool isHttpsUrl(std::string_view url);

// name=value pairs joined by '&', each side percent-encoded (letters, digits and -._~ kept,
// everything else as %XX, spaces included), in the given order.
std::string encodeForm(const FormFields& fields);

// A request that is over before it began (refused url, no client).
class FinishedHttpRequest final : public HttpRequest {
 public:
  explicit FinishedHttpRequest(HttpResult result) : result_(std::move(result)) {}
  bool poll() override { return true; }
  const HttpResult& result() const override { return result_; }

 private:
  HttpResult result_;
};

}  // namespace eng
