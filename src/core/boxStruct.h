// boxStruct: the data of a colour bar (box) or a colour box (triangle).
#pragma once
#include "core/ColorType.h"

struct boxStruct {
  ColorType thisColor = ColorType::red;
  float sizeX = 0;  // drawn width of a bar; written but unused for a colour box
  bool isNonColorBox = false;

  bool operator==(const boxStruct&) const = default;
};
