// PromotionTiles: the cross-promotion content: the promoted games (clips painted in code and
// their store links), the CrossPromotion object with its video player, and the tile template
// for the home and clear screens, with the spot each screen's tile is laid out at.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DataDir.h"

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

// A promoted game as a deployment configures it: its title and its store link.
struct PromotionSetting {
  std::string title;
  std::string link;
};

// The settings key of the first promoted game and of the ones after it ("promotion2"...).
constexpr const char* kPromotionKey = "promotion";
constexpr const char* kPromotionEnv = "LUMEN_PROMOTION";
constexpr int kMaxPromotions = 3;

// "Title | https://link" as a setting; nullopt (and a logged warning when the text is not
// empty) for anything else: no title, or a link a tap may not open.
std::optional<PromotionSetting> ParsePromotion(std::string_view text);
// The promoted games configured for this copy: `promotion`, `promotion2`, ... in settingsDir's
// settings.ini (the first also from LUMEN_PROMOTION). None configured: none promoted.
std::vector<PromotionSetting> PromotionSettings(const std::filesystem::path& settingsDir,
                                                const eng::EnvLookup& env = nullptr);

// The configured games in turn order, each with one of the painted clips (240 x 240 at 30
// frames a second) in turn.
std::vector<cpStruct> PromotionEntries(const std::vector<PromotionSetting>& games);

// A root object "CrossPromotion" with a looping VideoPlayer and the CrossPromotion over it
// (entries above, showIdx 0). `linkOpener` outlives the World.
CrossPromotion& BuildCrossPromotion(eng::World& world, eng::LinkOpener* linkOpener,
                                    const std::vector<PromotionSetting>& games);

// The tile: a rectangle at `spot` with the video surface (a texture image that takes touches),
// a button and a CPIcon bound to `crossPromotion`, and over it the shown game's title.
eng::Template PromotionTileTemplate(CrossPromotion& crossPromotion, const PromotionTileSpot& spot);
// Builds the tile under `uiParent`; it starts playing when it is first shown.
CPIcon& BuildPromotionTile(eng::World& world, eng::GameObject& uiParent, CrossPromotion& crossPromotion,
                           const PromotionTileSpot& spot);

}  // namespace scene
