/*
 * Posts a form through Emscripten's fetch and turns the outcome into an eng::HttpResult that the
 * caller polls for. postForm hands back either an already finished refusal or a FetchRequest,
 * whose constructor starts the transfer. The browser later calls answered, which finds its request
 * through userData, sorts the status and stores the result with finish; poll and result just read
 * what is stored.
 */
#include "app/web/FetchHttp.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>


namespace web {

namespace {

class FetchRequest final : public eng::HttpRequest {
 public:
  FetchRequest(const std::string& url, std::string body) : body_(std::move(body)) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = kHeaders;
    // The fetch gets a pointer into body_, not a copy, so the text stays a member for as long as
    // the transfer may read it.
    attr.requestData = body_.data();
    attr.requestDataSize = body_.size();
    attr.userData = this;
    attr.onsuccess = &FetchRequest::answered;
    attr.onerror = &FetchRequest::answered;
    fetch_ = emscripten_fetch(&attr, url.c_str());
    if (!fetch_) finish({eng::HttpResult::Kind::NetworkError, 0, "the browser refused to start the request"});
  }
  ~FetchRequest() override {
    if (fetch_) emscripten_fetch_close(fetch_);  // aborts one still under way; no callback follows
  }
  FetchRequest(const FetchRequest&) = delete;
  FetchRequest& operator=(const FetchRequest&) = delete;

  bool poll() override { return result_.kind != eng::HttpResult::Kind::Pending; }
  const eng::HttpResult& result() const override { return result_; }

 private:
  static constexpr const char* kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

  static void answered(emscripten_fetch_t* fetch) {
    auto* self = static_cast<FetchRequest*>(fetch->userData);
    const long status = fetch->status;
    eng::HttpResult r;
    // 204 counts as success, 404 becomes an HttpError reading "HTTP 404", and 0 means no HTTP
    // status ever arrived.
    if (status >= 200 && status < 300) r = {eng::HttpResult::Kind::Success, status, {}};
    else if (status == 0) r = {eng::HttpResult::Kind::NetworkError, 0, "no answer (offline, refused, or not allowed for this page)"};
    else r = {eng::HttpResult::Kind::HttpError, status, "HTTP " + std::to_string(status)};
    // Cleared so the destructor does not close this fetch again; the status was copied above
    // because closing releases the fetch.
    self->fetch_ = nullptr;
    emscripten_fetch_close(fetch);
    self->finish(std::move(r));
  }
  void finish(eng::HttpResult r) { result_ = std::move(r); }

  std::string body_;
  emscripten_fetch_t* fetch_ = nullptr;
  eng::HttpResult result_;
};

}  // namespace

std::unique_ptr<eng::HttpRequest> FetchHttpClient::postForm(const std::string& url, const eng::FormFields& fields) {
  if (!eng::isHttpsUrl(url))
    return std::make_unique<eng::FinishedHttpRequest>(eng::HttpResult{eng::HttpResult::Kind::NetworkError, 0, "refused: not an https url"});
  return std::make_unique<FetchRequest>(url, eng::encodeForm(fields));
}

}  // namespace web
