// ScreenArt: the pictures of the in-game canvas, the fail screen, the tutorials and the board
// background, drawn in code from signed distances (white with soft alpha edges, tinted where
// they are used). The game ships no image files.
#pragma once
#include <vector>

#include "platform/render/Picture.h"

namespace scene {

struct ScreenArt {
  eng::PicturePtr iconHome;     // a house
  eng::PicturePtr iconHint;     // a light bulb
  eng::PicturePtr iconSkip;     // fast forward
  eng::PicturePtr iconRetry;    // a circular arrow
  eng::PicturePtr finger;       // a pointing hand, tip at the top centre
  eng::PicturePtr ripple;       // the touch ring under the fingertip
  eng::PicturePtr wipe;         // the transition masks: a disc
  eng::PicturePtr panel;        // rounded panel, sliced
  eng::PicturePtr pill;         // capsule button, sliced
  eng::PicturePtr vignette;     // dark edges, clear centre
  eng::PicturePtr logo;         // the publisher's mark on the splash
  std::vector<eng::PicturePtr> chapterBackgrounds;  // five board themes, chapters 0 to 4
};

// Draws every picture; the scene builds the set once and shares it among the objects.
ScreenArt buildScreenArt();
// The splash logo alone, for the start-up scene.
eng::PicturePtr buildLogo();

}  // namespace scene
