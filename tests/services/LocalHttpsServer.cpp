// LocalHttpsServer: certificates from libcrypto, cpp-httplib's SSLServer on a thread.
#include "LocalHttpsServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>

namespace servicestest {
namespace {

// These deleters let unique_ptr release OpenSSL objects through the library's own functions, also
// when check() throws halfway through the setup.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key newKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation");
  return key;
}

// For a self-signed certificate, issuer and cert are the same object. The context lets values such
// as "hash" be worked out from the certificate itself. X509_add_ext stores a copy, so the
// extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Signed by issuer/issuerKey, or by itself when issuer is null.
Cert newCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey) {
  Cert cert(X509_new());
  check(cert != nullptr, "allocation");
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starting an hour in the past keeps the certificate valid for a clock that runs slightly
  // behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an issuer the certificate names itself, so its subject has to be filled in before this
  // point.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (!issuer) {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    // The identifier is a hash of the public key, so the key must already be set.
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // This address is the only name a client can match. Reaching the same port under a host name
    // fails verification.
    addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
  }
  // Signing comes last because the signature covers the fields and extensions set above. X509_sign
  // returns the signature's size, or 0 on failure.
  check(X509_sign(cert.get(), issuer ? issuerKey : key, EVP_sha256()) > 0, "signing");
  return cert;
}

void writePem(const std::filesystem::path& file, X509* cert) {
  FILE* out = std::fopen(file.c_str(), "w");
  check(out != nullptr, "CA file");
  const bool ok = PEM_write_X509(out, cert) == 1;
  // The file is closed before the result is checked, so a failed write doesn't leak the handle.
  std::fclose(out);
  check(ok, "CA file write");
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes form encoding: a plus becomes a space and %C3 becomes 12 * 16 + 3 = 195. A percent sign
// without two hex digits after it, as in "%zz" or a final "%4", is kept as it is.
std::string decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

// The mutex guards statuses and received, which the server's threads and the test's thread both
// use. Members are destroyed in reverse order, so the server goes before the certificates and keys
// it was built from.
struct LocalHttpsServer::Impl {
  Key caKey, serverKey, strangerKey;
  Cert ca, serverCert, stranger;
  std::unique_ptr<httplib::SSLServer> server;
  mutable std::mutex mutex;
  std::deque<int> statuses;
  std::vector<ReceivedRequest> received;
};

LocalHttpsServer::LocalHttpsServer() : impl_(std::make_unique<Impl>()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumen-https-XXXXXX").string();
  // mkdtemp writes the real name over the X's, so it needs a writable buffer, and pattern holds
  // the folder's path afterwards.
  check(mkdtemp(pattern.data()) != nullptr, "temporary folder");
  dir_ = pattern;

  impl_->caKey = newKey();
  impl_->ca = newCert(impl_->caKey.get(), "Lumenshot Test Authority", 1, nullptr, nullptr);
  impl_->serverKey = newKey();
  // The test authority signs this one, so a client given ca.pem accepts it, while one given
  // stranger.pem finds no path to a known authority.
  impl_->serverCert = newCert(impl_->serverKey.get(), "127.0.0.1", 2, impl_->ca.get(), impl_->caKey.get());
  impl_->strangerKey = newKey();
  impl_->stranger = newCert(impl_->strangerKey.get(), "Lumenshot Stranger Authority", 3, nullptr, nullptr);
  caFile_ = dir_ / "ca.pem";
  strangerCaFile_ = dir_ / "stranger.pem";
  writePem(caFile_, impl_->ca.get());
  writePem(strangerCaFile_, impl_->stranger.get());

  impl_->server = std::make_unique<httplib::SSLServer>(impl_->serverCert.get(), impl_->serverKey.get());
  check(impl_->server->is_valid(), "server context");
  // The handler and the thread keep this raw pointer. The Impl stays at one heap address, and the
  // destructor ends the thread before releasing it.
  Impl* impl = impl_.get();
  impl_->server->Post("/client/access", [impl](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(impl->mutex);
    impl->received.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
    int status = 200;
    // Each request uses up one queued status, and an empty queue means 200. After
    // answerWith({500}) the first request gets 500 and the next 200.
    if (!impl->statuses.empty()) {
      status = impl->statuses.front();
      impl->statuses.pop_front();
    }
    res.status = status;
    // Somewhere to go, so a client that followed redirects would be seen asking again.
    if (status >= 300 && status < 400) res.set_header("Location", "/client/access");
    res.set_content(status == 200 ? "ok" : "no", "text/plain");
  });
  // Binding happens here and not on the thread, so the port is known when the constructor returns
  // and a failed bind throws to the test.
  port_ = impl_->server->bind_to_any_port("127.0.0.1");
  check(port_ > 0, "bind");
  thread_ = std::thread([impl] { impl->server->listen_after_bind(); });
}

LocalHttpsServer::~LocalHttpsServer() {
  // stop() is a no-op until the accept loop runs, so wait for it first.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl_->server->is_running() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl_->server->stop();
  // The thread works on the server inside Impl, so it must have finished before the members are
  // destroyed.
  if (thread_.joinable()) thread_.join();
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void LocalHttpsServer::answerWith(std::vector<int> statuses) {
  std::lock_guard lock(impl_->mutex);
  impl_->statuses.assign(statuses.begin(), statuses.end());
}

std::vector<ReceivedRequest> LocalHttpsServer::received() const {
  // The copy is made under the lock, so the caller can read it while the server goes on adding
  // requests.
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

size_t LocalHttpsServer::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received.size();
}

RefusingPort::RefusingPort() {
  // The socket is bound but never listens, so connections to it are refused, and holding it open
  // keeps the port from being given to anyone else.
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  check(fd_ >= 0, "socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, and getsockname below reads back which it was.
  addr.sin_port = 0;
  check(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
  socklen_t len = sizeof addr;
  check(getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0, "getsockname");
  port_ = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}

// Splits on the separators before decoding, so an encoded %26 or %3D stays inside its value.
// "cc=JP&empty=" gives (cc, JP) and (empty, ""). A field without an equals sign gets an empty
// value, and a trailing ampersand adds no pair.
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string_view rest = body;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
    const size_t eq = pair.find('=');
    out.emplace_back(decode(pair.substr(0, eq)), eq == std::string_view::npos ? "" : decode(pair.substr(eq + 1)));
  }
  return out;
}

// Order and duplicates are kept, so a test can compare the exact sequence that was sent.
std::vector<std::string> fieldNames(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<std::string> out;
  for (const auto& f : fields) out.push_back(f.first);
  return out;
}

}  // namespace servicestest
