// InGameLayout: the in-game canvas (top bar with the home button, the stage title, the hint
// and skip buttons), the fail screen, the board markers of the tutorials, the tutorial panel
// and the in-game and fail transition masks.
#pragma once
#include "platform/i18n/Translations.h"
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "scene/TutorialLayout.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class UIFlowManager;
class FailUI;
class InGameUI;

namespace scene {

struct ScreenArt;

// The menu's backdrop colour, also the camera's in the menu and the colour of the masks that
// lead back to it.
constexpr eng::Color kMenuColor = eng::Color::bytes(55, 48, 137, 255);

constexpr const char* kFailTitle = N_("FAILED");
constexpr const char* kFailSubtitle = N_("OUT OF BALLS");
// The card behind the fail screen's words.
constexpr eng::Color kFailCardColor{0.07f, 0.03f, 0.16f, 0.92f};

struct InGameLayout {
  eng::GameObject* playCanvas = nullptr;
  InGameUI* inGameUI = nullptr;
  eng::Button* btnHome = nullptr;
  eng::Button* btnHint = nullptr;
  eng::Button* btnSkip = nullptr;
  eng::Text* upperUI_Text = nullptr;  // the stage title
  eng::Text* text1 = nullptr;         // the catalogue index, a hidden developer label
  TutorialObjects tutorials;
  eng::GameObject* tutorialPannel = nullptr;
  FailUI* failUI = nullptr;
  eng::Button* btnRetryAtFail = nullptr;
  eng::Button* btnHomeAtFail = nullptr;
  eng::Image* maskImgFail = nullptr;
  eng::Image* maskImgInGame = nullptr;
};

// Builds the canvas hidden, as the menu is where the game starts. inputManager: the aiming
// object the fail screen switches; firstBall: where the first stage's ball waits (world
// units), for the tutorials. addClearScreen builds the clear screen under the canvas, drawn
// over the fail screen and under the in-game mask.
InGameLayout buildInGameLayout(eng::World& world, UIFlowManager& flow, const ScreenArt& art,
                               eng::GameObject* inputManager, eng::Vec2 firstBall,
                               const std::function<void(eng::GameObject&)>& addClearScreen);

// The buttons whose size follows the screen's width (BtnScaleSetter's list).
std::vector<eng::RectTransform*> inGameScaledButtons(const InGameLayout& layout);

// A mask disc centred on `centre` (anchored position in parent), hidden; sized whenever it
// shows so that grown to grownScale it just covers the screen.
eng::Image& buildWipeMask(eng::GameObject& parent, const char* name, const ScreenArt& art, eng::Vec2 anchor,
                          eng::Vec2 centre, float diameter, eng::Color color, float grownScale = 32.0f);

}  // namespace scene
