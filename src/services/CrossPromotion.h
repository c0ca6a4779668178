// CrossPromotion: the list of promoted games and the one video player their clips play on.
// Each show of a tile advances to the next game, so the games take turns; every tile sharing
// this component shares its player and its turn.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "services/cpStruct.h"

namespace eng {
class VideoPlayer;
class TextureImage;
class LinkOpener;
}  // namespace eng

class CrossPromotion : public eng::Component {
 public:
  // Set in the scene.
  std::vector<cpStruct> CPList;
  eng::VideoPlayer* videoPlayer = nullptr;
  int showIdx = 0;
  eng::LinkOpener* linkOpener = nullptr;  // the system's, for the tiles' taps

  // Advances to the next game and plays its clip into `icon`.
  void PlayCP(eng::TextureImage* icon);

 private:
  // False when there is nothing to show.
  bool SetCPInfo();
  eng::Routine PlayVideo(eng::TextureImage* cpIcon);
};
