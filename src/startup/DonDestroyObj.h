// DonDestroyObj: keeps its object alive when the next scene replaces this one.
#pragma once
#include "platform/engine/Component.h"

class DonDestroyObj : public eng::Component {
 public:
  void Awake() override;
};
