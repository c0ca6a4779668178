// HttpCurl: the HTTPS client over libcurl's multi interface. Each poll() does whatever socket
// work is ready and returns at once (name lookups run in libcurl's own resolver), so the frame
// loop drives a request without a thread of ours and without ever blocking on the network.
//
// Only https is spoken, redirects are not followed, and the server's certificate and host name
// are always verified: against the system's trusted certificates, or against `caFile` (a PEM
// bundle, what the tests' own authority is passed in as). There is no switch to turn checks off.
#pragma once
#include <string>

#include "platform/device/Http.h"

namespace eng {

struct CurlHttpOptions {
  std::string caFile;               // empty: the system's trusted certificates
  long connectTimeoutSeconds = 10;  // name lookup, TCP and TLS handshake
  long timeoutSeconds = 30;         // the whole exchange
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  std::unique_ptr<HttpRequest> postForm(const std::string& url, const FormFields& fields) override;

 private:
  CurlHttpOptions options_;
};

}  // namespace eng
