// LocalHttpsServer: a real HTTPS server on 127.0.0.1 for the publisher tests. Each server makes
// its own certificate authority and a server certificate for 127.0.0.1 only, signed by
// it, when it starts; clients trust it only through caFile(). It answers POST /client/access
// with the statuses it is told, in turn, then 200, and keeps every request it received.
#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace servicestest {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
};

class LocalHttpsServer {
 public:
  LocalHttpsServer();
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>", as the access host setting holds it.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  // PEM file of this server's certificate authority.
  const std::filesystem::path& caFile() const { return caFile_; }
  // PEM file of an authority that signed nothing this server shows.
  const std::filesystem::path& strangerCaFile() const { return strangerCaFile_; }

  // Statuses for the next requests, in order; once used up, every answer is 200.
  void answerWith(std::vector<int> statuses);
  std::vector<ReceivedRequest> received() const;
  size_t requestCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path dir_;
  std::filesystem::path caFile_;
  std::filesystem::path strangerCaFile_;
  int port_ = 0;
  std::thread thread_;
};

// A TCP port on 127.0.0.1 that is bound but never listens, so every connection is refused and
// no other process can take the port while this lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Form body back to its fields, in order, percent escapes and '+' decoded.
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& body);
std::vector<std::string> fieldNames(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace servicestest
