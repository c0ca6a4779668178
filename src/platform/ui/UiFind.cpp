/*
 * Recursive depth-first walks over the object tree that end at the first match and pass over an
 * inactive child with everything below it.
 */
#include "platform/ui/UiFind.h"

namespace eng {

const GameObject* findShown(const GameObject& o, std::string_view name) {
  if (!o.activeSelf()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& ch : o.children())
    if (const GameObject* hit = findShown(*ch, name)) return hit;
  return nullptr;
}

// Only children are tested for being active, so an inactive o still yields its own text.
const Text* firstText(const GameObject& o) {
  if (const auto* t = o.GetComponent<Text>()) return t;
  for (const auto& ch : o.children())
    if (ch->activeSelf())
      if (const Text* t = firstText(*ch)) return t;
  return nullptr;
}

bool hasCaption(const GameObject& o, std::string_view label) {
  if (const auto* t = o.GetComponent<Text>(); t && t->text() == label) return true;
  for (const auto& ch : o.children())
    if (ch->activeSelf() && hasCaption(*ch, label)) return true;
  return false;
}

}  // namespace eng
