// keyStruct: the data of a key; it opens every prison with an equal pairing number.
#pragma once
#include <cstdint>

#include "core/ColorType.h"

struct keyStruct {
  ColorType thisColor = ColorType::red;
  int32_t pairPrisonIndex = 0;

  bool operator==(const keyStruct&) const = default;
};
