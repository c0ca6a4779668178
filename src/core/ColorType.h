// ColorType: the colour of balls and pieces. Stage documents store the integer value, so the
// numbers are part of the file format; any int32 read from a document is kept as is.
#pragma once
#include <cstdint>

enum class ColorType : int32_t {
  red = 0,
  yellow = 1,
  blue = 2,
  nonColor = 3,  // colourless, drawn white
  rainBow = 4,   // lights bulbs of every colour
};
