// PngFile: a PNG read back into RGBA pixels, for tests that look at what a program wrote.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row 0 at the top
  bool load(const std::filesystem::path& p);
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace testing_support
