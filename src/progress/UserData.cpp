// UserData: the player's progress store. The statics stay at their zero values until the start step.
#include "progress/UserData.h"

int UserData::cursorStage = 0;
bool UserData::isOnSound = false;
bool UserData::isOnHaptic = false;
