// TutorialLayout: the board markers the builder shows on the teaching stages (the swiping
// finger of the first stage and the four bobbing captions), placed in board units under a
// BoardSpace of the in-game canvas, and the tutorial panel with its spotlight on the ball.
#pragma once
#include "platform/i18n/Translations.h"
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace scene {

struct ScreenArt;

struct TutorialObjects {
  eng::GameObject* boardSpace = nullptr;
  eng::GameObject* tutorialFinger = nullptr;
  eng::GameObject* tutorialText_Bounce = nullptr;
  eng::GameObject* tutorialText_ChangeColor = nullptr;
  eng::GameObject* tutorialText_Unlock = nullptr;
  eng::GameObject* tutorialText_Laser = nullptr;
};

// Captions as the player reads them.
constexpr const char* kCaptionBounce = N_("Bank the ball\noff the walls");
constexpr const char* kCaptionChangeColor = N_("Colour boxes\nrepaint the ball");
constexpr const char* kCaptionUnlock = N_("Hit the key to\nopen its cage");
constexpr const char* kCaptionLaser = N_("Hit the battery\nto fire a laser");

// All markers hidden. firstBall: where the first stage's ball waits (world units); the finger
// swipes above it.
TutorialObjects buildTutorialObjects(eng::GameObject& canvas, const ScreenArt& art, eng::Vec2 firstBall);

// The captions' plates keep clear of the pieces under the stage root.
void keepCaptionsOff(const TutorialObjects& t, eng::GameObject& stageRoot);

// The tutorial panel (hidden): the board dimmed except a spotlight around the first stage's
// ball, a short how-to and the close button.
eng::GameObject& buildTutorialPanel(eng::GameObject& canvas, const ScreenArt& art, eng::Vec2 firstBall,
                                    std::function<void()> onClose);
// Where there is no touch screen, the how-to names the mouse and the keys as well.
void nameKeysAndMouse(eng::GameObject& tutorialPanel);

}  // namespace scene
