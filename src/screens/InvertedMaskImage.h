// InvertedMaskImage: the game's image kind for masks, drawn with the plain image's material but
// the stencil test set to not-equal, so under a stencil mask it covers only what lies outside
// the mask's shape. The platform image does exactly that; the game adds nothing.
#pragma once
#include "platform/ui/InvertedMaskImage.h"

using InvertedMaskImage = eng::InvertedMaskImage;
