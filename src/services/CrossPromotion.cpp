// CrossPromotion: turn order and clip playback.
#include "services/CrossPromotion.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/TextureImage.h"

void CrossPromotion::PlayCP(eng::TextureImage* icon) {
  if (!SetCPInfo()) return;
  StartCoroutine(PlayVideo(icon));
}

bool CrossPromotion::SetCPInfo() {
  if (CPList.empty()) return false;
  if (!videoPlayer) throw std::logic_error("CrossPromotion: videoPlayer must be set in the scene");
  const int count = static_cast<int>(CPList.size());
  // An index set out of range in the scene starts the turns over rather than reading past the list.
  showIdx = showIdx >= 0 && showIdx < count - 1 ? showIdx + 1 : 0;
  videoPlayer->setClip(CPList[static_cast<size_t>(showIdx)].clip);
  return true;
}

// One wait for a slow preparation, no second check: a clip still unprepared plays as it comes.
eng::Routine CrossPromotion::PlayVideo(eng::TextureImage* cpIcon) {
  std::weak_ptr<void> iconLife = cpIcon ? cpIcon->gameObject().lifetime() : std::weak_ptr<void>{};
  videoPlayer->Prepare();
  if (!videoPlayer->isPrepared()) co_await eng::WaitSeconds{1.0f};
  if (cpIcon && !iconLife.expired() && !cpIcon->isDestroyed()) cpIcon->setTexture(videoPlayer->texture());
  videoPlayer->Play();
}
