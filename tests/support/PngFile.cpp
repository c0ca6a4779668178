/*
 * Decodes an image file through a private copy of stb_image.
 */
#include "support/PngFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace testing_support {

bool Png::load(const std::filesystem::path& p) {
  int n = 0;
  // Asking for 4 channels makes the buffer RGBA whatever the file holds.
  uint8_t* data = stbi_load(p.c_str(), &width, &height, &n, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace testing_support
