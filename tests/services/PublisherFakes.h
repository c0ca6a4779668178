// PublisherFakes: the platform pieces the publisher's report talks to, as tests need them: a
// device whose advertising answer comes when the test says, an SDK that comes up when told and
// answers the app-link query on demand, and an HTTP client that lets each real request finish
// before the frame goes on, so world time stays a pure count of frames ("sped up" real time).
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/AppEvents.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/Http.h"
#include "platform/engine/World.h"

namespace servicestest {

class FakeDevice final : public eng::DeviceFacts {
 public:
  bool hasAdvertisingId = false;  // a desktop has none
  std::string deviceId = "device-1";
  std::string appId = "com.vornel.lumenshot";
  std::string region = "JP";
  std::vector<AdvertisingIdHandler> pending;

  bool requestAdvertisingId(AdvertisingIdHandler onAnswer) override {
    if (!hasAdvertisingId) return false;
    pending.push_back(std::move(onAnswer));
    return true;
  }
  std::string deviceUniqueIdentifier() override { return deviceId; }
  std::string applicationIdentifier() const override { return appId; }
  std::string regionCode() const override { return region; }

  void answer(const std::string& adId, bool tracking) {
    auto due = std::move(pending);
    pending.clear();
    for (auto& h : due) h(adId, tracking, "");
  }
};

class FakeSdk final : public eng::AppEvents {
 public:
  bool initialized = true;
  mutable int initializedChecks = 0;
  std::vector<double> fetchTimes;  // world real time of each app-link query
  std::vector<AppLinkHandler> linkQueries;
  eng::World* world = nullptr;

  bool isInitialized() const override {
    ++initializedChecks;
    return initialized;
  }
  void init(InitDone, HideHandler) override {}
  void activateApp() override {}
  void logAppEvent(std::string_view, float, const eng::AppEventParams&) override {}
  void fetchDeferredAppLink(AppLinkHandler onResult) override {
    fetchTimes.push_back(world ? world->time().realtimeSinceStartup : 0);
    linkQueries.push_back(std::move(onResult));
  }
  void answerLinks(const std::string& targetUrl) {
    auto due = std::move(linkQueries);
    linkQueries.clear();
    for (auto& h : due) h(eng::AppLinkResult{targetUrl, ""});
  }
};

// Wraps a real client: notes the world's real time at every attempt, and makes the first poll
// of each request wait (in wall time) for its outcome, so an attempt costs one frame.
class SettlingHttp final : public eng::HttpClient {
 public:
  explicit SettlingHttp(eng::HttpClient& inner) : inner_(inner) {}
  eng::World* world = nullptr;
  std::vector<double> attemptTimes;
  std::vector<eng::HttpResult> results;

  std::unique_ptr<eng::HttpRequest> postForm(const std::string& url, const eng::FormFields& fields) override {
    attemptTimes.push_back(world ? world->time().realtimeSinceStartup : 0);
    return std::make_unique<Settled>(inner_.postForm(url, fields), results);
  }

 private:
  class Settled final : public eng::HttpRequest {
   public:
    Settled(std::unique_ptr<eng::HttpRequest> inner, std::vector<eng::HttpResult>& log)
        : inner_(std::move(inner)), log_(log) {}
    bool poll() override {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!inner_->poll()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (!logged_) log_.push_back(inner_->result());
      logged_ = true;
      return true;
    }
    const eng::HttpResult& result() const override { return inner_->result(); }

   private:
    std::unique_ptr<eng::HttpRequest> inner_;
    std::vector<eng::HttpResult>& log_;
    bool logged_ = false;
  };
  eng::HttpClient& inner_;
};

}  // namespace servicestest
