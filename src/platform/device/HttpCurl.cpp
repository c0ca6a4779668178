// HttpCurl: one multi handle per request, polled from the frame loop.
#include "platform/device/HttpCurl.h"

#include <curl/curl.h>

#include <mutex>

namespace eng {
namespace {

// The answer's body is not looked at; dropping it keeps memory flat whatever the server sends.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

// The status stays 0 for network errors, as HttpResult promises when no answer came.
HttpResult failure(HttpResult::Kind kind, std::string error, long status = 0) {
  HttpResult r;
  r.kind = kind;
  r.status = status;
  r.error = std::move(error);
  return r;
}

// One POST from start to end. The constructor queues the transfer, poll() drives it, and each
// outcome goes through finish(), which stores the result and sets finished_.
class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(const std::string& url, const FormFields& fields, const CurlHttpOptions& options)
      : body_(encodeForm(fields)) {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) {
      // A failed start ends in the finished state instead of throwing, so the first poll() returns
      // true and the caller reads the error like that of a failed transfer.
      finish(failure(HttpResult::Kind::NetworkError, "libcurl could not start a request"));
      return;
    }
    configure(url, options);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      finish(failure(HttpResult::Kind::NetworkError, "libcurl could not queue the request"));
    }
  }
  ~CurlRequest() override {
    // The easy handle must leave the multi handle before either is cleaned up. The tests for null
    // cover a constructor that got just one of the two.
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
  }
  // A copy would free the same handles twice, and libcurl holds pointers into this object's
  // errorBuffer_ and body_.
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  bool poll() override {
    // This also protects the calls below: after a failed start multi_ may be null.
    if (finished_) return true;
    int running = 0;
    // Performs the work that is ready and returns without waiting. The running count is not used;
    // completion is taken from the message queue, which also carries the transfer's result code.
    const CURLMcode mc = curl_multi_perform(multi_, &running);
    if (mc != CURLM_OK) {
      finish(failure(HttpResult::Kind::NetworkError, curl_multi_strerror(mc)));
      return true;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) finishTransfer(msg->data.result);
    }
    return finished_;
  }
  const HttpResult& result() const override { return result_; }

 private:
  void configure(const std::string& url, const CurlHttpOptions& options) {
    // libcurl writes to this buffer during the transfer, so it has to be a member and not a local.
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // With following off, a 3xx status arrives in finishTransfer as an ordinary completed
    // exchange.
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate matches the host name in the url.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT, options.timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts; signals act on the whole process, not
    // just this request.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // libcurl reads the body in place, so body_ lives as long as the request.
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.c_str());
    // The explicit length spares libcurl from measuring the body with strlen.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, discardBody);
  }

  void finishTransfer(CURLcode code) {
    if (code != CURLE_OK) {
      // The buffer holds the more detailed message but can be empty, in which case the generic
      // text for the code is used.
      std::string why = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
      finish(failure(HttpResult::Kind::NetworkError, std::move(why)));
      return;
    }
    // CURLE_OK means the exchange completed, whatever the server thought of it: a 404 comes here
    // too and becomes HttpError with status 404, while a 302 becomes Success.
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A redirect is not followed, but the request did reach the server: it counts as delivered.
    if (status >= 200 && status < 400) {
      HttpResult ok;
      ok.kind = HttpResult::Kind::Success;
      ok.status = status;
      finish(std::move(ok));
      return;
    }
    finish(failure(HttpResult::Kind::HttpError, "HTTP status " + std::to_string(status), status));
  }

  void finish(HttpResult r) {
    result_ = std::move(r);
    finished_ = true;
  }

  std::string body_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  HttpResult result_;
  bool finished_ = false;
};

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : options_(std::move(options)) {
  // Global setup has to come before the first handle is made. The flag is shared by all clients,
  // so creating several still initialises libcurl once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<HttpRequest> CurlHttpClient::postForm(const std::string& url, const FormFields& fields) {
  // Refused before any curl handle exists; the caller gets a request that is already finished and
  // can poll it as usual.
  if (!isHttpsUrl(url)) {
    return std::make_unique<FinishedHttpRequest>(failure(HttpResult::Kind::NetworkError, "refused: not an https url"));
  }
  return std::make_unique<CurlRequest>(url, fields, options_);
}

}  // namespace eng
