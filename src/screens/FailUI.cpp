#include "screens/FailUI.h"

void FailUI::FailStage() { ++failCount; }
