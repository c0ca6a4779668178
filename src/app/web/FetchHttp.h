// FetchHttp: the daily report's form POST through the browser's own HTTPS (Emscripten's fetch
// API over XMLHttpRequest). The answer arrives on the main thread between frames; the report's
// routine polls for it as it does on the desktop. The endpoint must allow the page's origin
// (CORS), or the browser hands back a network error.
#pragma once
#include <memory>
#include <string>

#include "platform/device/Http.h"

namespace web {

class FetchHttpClient final : public eng::HttpClient {
 public:
  std::unique_ptr<eng::HttpRequest> postForm(const std::string& url, const eng::FormFields& fields) override;
};

}  // namespace web
