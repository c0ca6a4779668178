// cpStruct: one promoted game: the clip shown on the tile and the store link a tap opens.
#pragma once
#include <string>

#include "platform/render/VideoClip.h"

struct cpStruct {
  eng::VideoClipPtr clip;
  std::string iOSurl;  // the only link field, used on every platform
  std::string title;   // the game's name, shown with its clip
};
