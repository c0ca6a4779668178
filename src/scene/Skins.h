// Skins: the ball skins a player can buy with coins, in the order the skin panel shows them:
// name, price and look. Skin 0 is the plain ball every player starts with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "play/BallSkin.h"

namespace scene {

struct Skin {
  std::string name;
  int32_t price = 0;
  BallSkinLook look;
};

// The ball's face pictures are made at kSkinFacePixels across, to cover the ball's disc.
constexpr int kSkinFacePixels = 128;

std::vector<Skin> buildSkins();

}  // namespace scene
