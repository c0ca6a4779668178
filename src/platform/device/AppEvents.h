// AppEvents: the social network's app-events SDK as the game uses it: initialise (completion
// arrives later, on the main thread), report an app activation, log a named event with a value
// to sum and integer parameters, and fetch the deferred app link of an install.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Parameters in the order they were inserted; the game's values are 32-bit integers.
using AppEventParams = std::vector<std::pair<std::string, int32_t>>;

struct AppLinkResult {
  std::string targetUrl;  // empty when the install came from no link
  std::string error;      // empty on success
};

class AppEvents {
 public:
  using InitDone = std::function<void()>;
  // Told true when the game is shown again, false while the SDK's own screens cover it.
  using HideHandler = std::function<void(bool isGameShown)>;
  using AppLinkHandler = std::function<void(const AppLinkResult&)>;

  virtual ~AppEvents() = default;
  virtual bool isInitialized() const = 0;
  // Starts initialising; `onDone` runs once when the attempt ends, whether it worked or not
  // (ask isInitialized). `onHide` may be empty.
  virtual void init(InitDone onDone, HideHandler onHide = {}) = 0;
  virtual void activateApp() = 0;
  virtual void logAppEvent(std::string_view name, float valueToSum, const AppEventParams& params) = 0;
  virtual void fetchDeferredAppLink(AppLinkHandler onResult) = 0;
};

}  // namespace eng
