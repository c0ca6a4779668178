/*
 * Takes a code from launch or paste to a running stage. Update holds launch requests until
 * homeShowing agrees, Open decodes and hands over to the flow, and Record and Best keep the grade
 * under the digest that Open computed.
 */
#include "stage/SharedStage.h"

#include <algorithm>

#include "platform/device/PrefStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "screens/UIFlowManager.h"
#include "stage/StageCode.h"

void SharedStage::Update() {
  if (noteLeft_ > 0) {
    noteLeft_ -= world().time().unscaledDeltaTime;
    if (noteLeft_ <= 0 && noteBand) noteBand->SetActive(false);
  }
  // A launch's code waits for the home screen (after the logo), then opens once.
  if (!pendingCode.empty() && homeShowing()) {
    // Emptied before Open runs, so a refused code is not tried again on the next frame. An
    // accepted one sets playing_, which keeps a pending daily waiting until home shows again.
    const std::string code = std::move(pendingCode);
    pendingCode.clear();
    Open(code);
  }
  if (!pendingDaily.empty() && homeShowing()) {
    const std::string date = std::move(pendingDaily);
    pendingDaily.clear();
    if (openDaily) openDaily(date);
  }
}

bool SharedStage::homeShowing() const {
  // Open relies on this null check when it uses flow.
  if (playing_ || !flow || !home || !mainCanvas) return false;
  for (const eng::GameObject* c : covers)
    if (c && c->activeInHierarchy()) return false;
  return mainCanvas->activeInHierarchy() && home->activeInHierarchy();
}

bool SharedStage::Open(std::string_view text) {
  if (!homeShowing()) return false;
  StageCode::Decoded d = StageCode::Decode(StageCode::FromPaste(text));
  if (!d) {
    eng::log::warn("shared stage refused: ", StageCode::Message(d.fault), " (", d.detail, ")");
    ShowNote(StageCode::Message(d.fault));
    return false;
  }
  // State changes only past this point, and all of it is set before the flow navigates.
  stage_ = std::move(d.stage);
  digest_ = StageCode::Digest(stage_);
  playing_ = true;
  if (noteBand) noteBand->SetActive(false);
  flow->NaviHomeToSharedStage();
  return true;
}

void SharedStage::ShowNote(std::string_view text) {
  message_ = std::string(text);
  noteLeft_ = kNoteSeconds;
  if (note) note->setText(message_);
  if (noteBand) noteBand->SetActive(true);
}

void SharedStage::Record(int stars) {
  if (!prefs || digest_.empty()) return;
  const std::string key = std::string(kBestKeyPrefix) + digest_;
  const int grade = std::clamp(stars, 0, 3);
  // The default of -1 lets a first grade of 0 be stored; afterwards only a higher grade replaces
  // it.
  if (grade > prefs->getInt(key, -1)) prefs->setInt(key, grade);
}

int SharedStage::Best() const {
  if (!prefs || digest_.empty()) return -1;
  return prefs->getInt(std::string(kBestKeyPrefix) + digest_, -1);
}
