// CurlHttpClient against the local HTTPS server: what goes on the wire, how each outcome is
// classed, and that an unverifiable server or a plain-http url never gets the form.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalHttpsServer.h"
#include "platform/device/HttpCurl.h"

namespace servicestest {
namespace {

// Polls every millisecond for at most 20 seconds. That is longer than the 10-second timeout set in
// trusting(), so the client's own timeout should end a stuck request first. If the limit does
// pass, the result is returned as it stands.
eng::HttpResult finish(eng::HttpRequest& request) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.poll() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.result();
}

eng::CurlHttpClient trusting(const std::filesystem::path& caFile) {
  eng::CurlHttpOptions o;
  o.caFile = caFile.string();
  o.connectTimeoutSeconds = 5;
  o.timeoutSeconds = 10;
  return eng::CurlHttpClient(o);
}

// The name covers a space, both form separators, a slash and a non-ASCII letter. The empty value
// must still be sent, as "empty=".
const eng::FormFields kForm = {{"cc", "JP"}, {"name", "a b&c=d/é"}, {"empty", ""}};

TEST(HttpsClient, PostsTheEncodedFormOverVerifiedTls) {
  LocalHttpsServer server;
  auto client = trusting(server.caFile());
  auto request = client.postForm("https://" + server.host() + "/client/access", kForm);
  EXPECT_EQ(request->result().kind, eng::HttpResult::Kind::Pending);
  const eng::HttpResult r = finish(*request);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  const auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  // A space travels as %20 and not as a plus, and the accented letter as its two UTF-8 bytes, C3
  // and A9.
  EXPECT_EQ(got[0].body, "cc=JP&name=a%20b%26c%3Dd%2F%C3%A9&empty=");
  EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_TRUE(request->poll()) << "a finished request stays finished";
}

TEST(HttpsClient, OutcomesAreClassed) {
  LocalHttpsServer server;
  // It holds its port for the whole loop, so no other process can start answering there.
  RefusingPort down;
  using Kind = eng::HttpResult::Kind;
  // A status of 0 means no HTTP answer arrived at all. serverSaw counts requests that reached the
  // /client/access handler, so the 404 case expects 0 although the server did answer it.
  struct Case {
    const char* name;
    std::string url;
    std::filesystem::path ca;
    std::vector<int> answers;
    Kind kind;
    long status;
    size_t serverSaw;
  };
  const std::string endpoint = "https://" + server.host() + "/client/access";
  // A redirect counts as Success with its own status. The server's Location points back at the
  // same endpoint, so following it would raise serverSaw to 2.
  const Case cases[] = {
      {"server error", endpoint, server.caFile(), {500}, Kind::HttpError, 500, 1},
      {"redirect, not followed", endpoint, server.caFile(), {302}, Kind::Success, 302, 1},
      {"permanent redirect", endpoint, server.caFile(), {308}, Kind::Success, 308, 1},
      {"not found", "https://" + server.host() + "/elsewhere", server.caFile(), {}, Kind::HttpError, 404, 0},
      {"unknown authority", endpoint, server.strangerCaFile(), {}, Kind::NetworkError, 0, 0},
      // Same address, but the certificate names 127.0.0.1 only.
      {"host name not in the certificate", "https://localhost:" + std::to_string(server.port()) + "/client/access",
       server.caFile(), {}, Kind::NetworkError, 0, 0},
      {"plain http", "http://" + server.host() + "/client/access", server.caFile(), {}, Kind::NetworkError, 0, 0},
      {"connection refused", "https://" + down.host() + "/client/access", server.caFile(), {}, Kind::NetworkError, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This replaces the queue, so nothing is left over from the case before.
    server.answerWith(c.answers);
    // The server keeps its requests across cases, so only the difference belongs to this one.
    const size_t before = server.requestCount();
    auto client = trusting(c.ca);
    auto request = client.postForm(c.url, kForm);
    const eng::HttpResult r = finish(*request);
    EXPECT_EQ(r.kind, c.kind) << r.error;
    EXPECT_EQ(r.status, c.status);
    if (!r.ok()) {
      EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(r.error.find("a%20b"), std::string::npos) << "errors never carry the form";
    EXPECT_EQ(server.requestCount() - before, c.serverSaw);
  }
}

}  // namespace
}  // namespace servicestest
