// Referrer: the stored install source and the timed search for the deferred app link.
#include "services/Referrer.h"

#include <stdexcept>

#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"

namespace Vornel {

// A stored source makes the referrer ready at once; otherwise a coroutine polls until the SDK is
// up or the time runs out. Ready means the search has ended, not that a source is known: the link
// answer may come later and is then written to the store.
void Referrer::Start() {
  requireHost();
  if (host->prefs->hasKey(referrer)) {
    eng::log::debug("No refer");
    setReady();
    return;
  }
  eng::log::debug("find refer");
  StartCoroutine(FindReferrer());
}

// Asks at 0, 1, ..., 30 s of real time (31 times at most) and does not wait for the answer.
eng::Routine Referrer::FindReferrer() {
  eng::log::debug("[ Invoke ] Referrer.FindReferrer");
  float countdown = findReferTimeOut;
  while (true) {
    if (host->appEvents && host->appEvents->isInitialized()) {
      host->appEvents->fetchDeferredAppLink(
          guardedAnswer(*this, alive_, "FetchAppLinkCallback",
                        [this](const eng::AppLinkResult& result) { FetchAppLinkCallback(result); }));
      break;
    }
    countdown -= 1;
    // With 30, the 30th miss leaves 0 and still waits; the 31st leaves -1 and ends the search.
    if (countdown < 0) break;
    co_await eng::WaitRealSeconds{1.0f};
  }
  setReady();
}

void Referrer::FetchAppLinkCallback(const eng::AppLinkResult& result) {
  // Without a link the key stays absent, so the next Start searches again.
  if (result.targetUrl.empty()) return;
  Network(Vornel::Network::Facebook);
}

std::optional<Vornel::Network> Referrer::Network() const {
  requireHost();
  if (!host->prefs->hasKey(referrer)) return std::nullopt;
  // A stored code outside the enum's range, such as 0 or 14, reads as none.
  return NetworkFromCode(host->prefs->getInt(referrer, 0));
}

void Referrer::Network(std::optional<Vornel::Network> network) {
  requireHost();
  if (network) host->prefs->setInt(referrer, static_cast<int32_t>(*network));
}

void Referrer::setReady() {
  isReferrerReady = true;
  for (const auto& listener : onReferrerReady) listener();
}

void Referrer::requireHost() const {
  if (!host || !host->prefs) throw std::logic_error("Referrer: the store must be set in the scene");
}

}  // namespace Vornel
