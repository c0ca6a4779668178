// PrefFlush: commits the preference store once at the end of every frame that changed it, so a
// stage clear that writes dozens of keys costs one atomic file replace, not dozens.
#pragma once
#include "platform/device/PrefStore.h"
#include "platform/engine/System.h"

namespace eng {

class PrefFlush final : public System {
 public:
  explicit PrefFlush(PrefStore& store) : store_(store) {}
  void onEndOfFrame(World&) override {
    if (store_.pending()) store_.flush();
  }

 private:
  PrefStore& store_;
};

}  // namespace eng
