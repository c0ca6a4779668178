// PromotionTiles: the cross-promotion content: the promoted games (clips painted in code and
// their store links), the CrossPromotion object with its video player, and the tile template
// for the home and clear screens, with the spot each screen's tile is laid out at.
#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "services/cpStruct.h"

namespace eng {
class LinkOpener;
}
class CrossPromotion;
class CPIcon;

namespace scene {

// Where a tile sits in its UI parent (a full-screen panel of the 1242 x 2208 canvas).
struct PromotionTileSpot {
  eng::Vec2 anchorMin;
  eng::Vec2 anchorMax;
  eng::Vec2 pivot;
  eng::Vec2 anchoredPosition;
  eng::Vec2 size;
};

// Home screen: bottom-right corner, clear of the centred play button.
PromotionTileSpot HomePromotionSpot();
// Clear screen: top-right corner, above the caption's resting height and the rising buttons.
PromotionTileSpot ClearPromotionSpot();

// The promoted games in turn order; every clip is 240 x 240 at 30 frames a second.
std::vector<cpStruct> PromotionEntries();

// A root object "CrossPromotion" with a looping VideoPlayer and the CrossPromotion over it
// (entries above, showIdx 0). `linkOpener` outlives the World.
CrossPromotion& BuildCrossPromotion(eng::World& world, eng::LinkOpener* linkOpener);

// The tile: a rectangle at `spot` with the video surface (a texture image that takes touches),
// a button and a CPIcon bound to `crossPromotion`.
eng::Template PromotionTileTemplate(CrossPromotion& crossPromotion, const PromotionTileSpot& spot);
// Builds the tile under `uiParent`; it starts playing when it is first shown.
CPIcon& BuildPromotionTile(eng::World& world, eng::GameObject& uiParent, CrossPromotion& crossPromotion,
                           const PromotionTileSpot& spot);

}  // namespace scene
