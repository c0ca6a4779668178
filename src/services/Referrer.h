// Referrer: finds and remembers where the install came from. The social network SDK is given
// up to findReferTimeOut seconds of real time to come up; its deferred app-link answer, when it
// names a link, marks the install as coming from Facebook, whenever that answer arrives.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/AppEvents.h"
#include "platform/engine/Component.h"
#include "services/Host.h"
#include "services/Network.h"

namespace Vornel {

class Referrer : public eng::Component {
 public:
  Host* host = nullptr;  // set by EveryDay

  bool isReferrerReady = false;
  std::vector<std::function<void()>> onReferrerReady;
  const std::string referrer = "PREF_REFERRER";
  float findReferTimeOut = 30;

  bool IsReferrerReady() const { return isReferrerReady; }
  // The stored code, if the key exists.
  std::optional<Vornel::Network> Network() const;
  // Stores the code when one is given; none changes nothing.
  void Network(std::optional<Vornel::Network> network);

  // The SDK's deferred app-link answer.
  void FetchAppLinkCallback(const eng::AppLinkResult& result);

  void Start() override;

 private:
  eng::Routine FindReferrer();
  void setReady();
  void requireHost() const;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Vornel
