// objType: the kind of a placed piece. Stored as its integer value; values outside 0..5 can come
// from a document and are kept (the builder turns them into a colour bar).
#pragma once
#include <cstdint>

enum class objType : int32_t {
  star = 0,  // the light bulb, not the star grade
  box = 1,       // colour bar
  triangle = 2,  // colour box
  prison = 3,
  key = 4,
  batery = 5,
};
