// StartupScene: the scene the app opens on: the publisher's logo fading in and out over three
// seconds while the game scene loads held back, the daily access report (kept across the
// hand-over) and the cross-promotion video, started here and kept for the game scene's tiles.
#pragma once
#include "platform/engine/World.h"

namespace scene {

struct GameSceneOptions;

constexpr const char* kCrossPromotionObjectName = "CrossPromotion";
constexpr eng::Color kSplashBackground = eng::Color::bytes(246, 244, 250);
constexpr eng::Color kLogoColor = eng::Color::bytes(55, 48, 137);

// Builds the start-up scene into the current scene (inside World::Batch).
void buildStartupScene(eng::World& world, const GameSceneOptions& options);

}  // namespace scene
