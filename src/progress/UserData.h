// UserData: the player's progress store (cursor, coins, switches, star records) over the
// preference store, plus the start-up step that loads it and sends the first analytics events.
#pragma once
#include "platform/engine/Component.h"

class UserData : public eng::Component {
 public:
  // Shared by the whole program for the whole run.
  static int cursorStage;
  static bool isOnSound;
  static bool isOnHaptic;
};
