// UiFind: looking up what the screens show by name or caption, for the hosts and harnesses
// that drive them from outside (scripts, tests, the browser page).
#pragma once
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace eng {

// The first object named so in o's active subtree (o itself first), depth first.
const GameObject* findShown(const GameObject& o, std::string_view name);
// o's own text, else the first one below it through active children.
const Text* firstText(const GameObject& o);
// Whether o or an active object below it shows exactly label.
bool hasCaption(const GameObject& o, std::string_view label);

}  // namespace eng
