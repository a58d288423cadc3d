// A small reader of sixel images for the tests, written from the format
// alone so that it checks the encoder rather than repeats it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sixeltest {

struct Picture {
  bool valid = false;
  std::string error;
  int width = 0;   // from the raster attributes
  int height = 0;
  std::vector<int> registers;  // colour register per pixel, -1 where nothing was drawn
  std::array<std::array<int, 3>, 256> colours{};  // register -> 0..255 RGB
};

// Reads the first DCS ... q ... ST image in bytes.
Picture ReadSixel(std::string_view bytes);

// Counts the images (DCS introducers followed by 'q') in bytes.
int CountImages(std::string_view bytes);

}  // namespace sixeltest
