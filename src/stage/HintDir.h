// HintDir: the exact hint direction a hint arrow was built from, kept on arrows that the editor
// loads into its root so a re-save writes the stage's hints back unchanged (the arrow's own
// rotation only knows the normalised direction).
#pragma once
#include "core/StageInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "screens/HintArrow.h"

class HintDir : public eng::Component {
 public:
  HintDir() = default;
  explicit HintDir(eng::Vec3 d) : dir(d) {}
  eng::Vec3 dir{};
};

// Gives the hint arrows under root, in child order, the directions of info as written.
inline void KeepExactHints(eng::GameObject& root, const StageInfo& info) {
  size_t next = 0;
  for (const auto& ch : root.children()) {
    if (ch->isDestroyed() || !ch->GetComponent<HintArrow>()) continue;
    if (next >= info.hintDirList.size()) return;
    ch->AddComponent<HintDir>(info.hintDirList[next++]);
  }
}
