#include "tests/platform/frontends/terminal/sixel_reader.h"

#include <cctype>

namespace sixeltest {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Number(std::string_view text, size_t& at) {
  int value = 0;
  while (at < text.size() && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
  return value;
}

// Numbers separated by ';' from at on.
std::vector<int> Numbers(std::string_view text, size_t& at) {
  std::vector<int> values{Number(text, at)};
  while (at < text.size() && text[at] == ';') {
    ++at;
    values.push_back(Number(text, at));
  }
  return values;
}

int Percent(int value) { return (value * 255 + 50) / 100; }

}  // namespace

int CountImages(std::string_view bytes) {
  int count = 0;
  for (size_t at = bytes.find("\x1bP"); at != std::string_view::npos; at = bytes.find("\x1bP", at + 2)) {
    size_t i = at + 2;
    while (i < bytes.size() && (IsDigit(bytes[i]) || bytes[i] == ';')) ++i;
    if (i < bytes.size() && bytes[i] == 'q') ++count;
  }
  return count;
}

Picture ReadSixel(std::string_view bytes) {
  Picture picture;
  size_t at = bytes.find("\x1bP");
  if (at == std::string_view::npos) {
    picture.error = "no DCS";
    return picture;
  }
  at += 2;
  while (at < bytes.size() && (IsDigit(bytes[at]) || bytes[at] == ';')) ++at;
  if (at >= bytes.size() || bytes[at] != 'q') {
    picture.error = "no q after DCS";
    return picture;
  }
  ++at;
  if (at < bytes.size() && bytes[at] == '"') {
    ++at;
    const std::vector<int> raster = Numbers(bytes, at);
    if (raster.size() != 4) {
      picture.error = "raster attributes without a size";
      return picture;
    }
    picture.width = raster[2];
    picture.height = raster[3];
  }
  if (picture.width <= 0 || picture.height <= 0) {
    picture.error = "no image size";
    return picture;
  }
  picture.registers.assign(static_cast<size_t>(picture.width) * picture.height, -1);
  int colour = 0;
  int x = 0;
  int band = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\x1b') {
      picture.valid = at + 1 < bytes.size() && bytes[at + 1] == '\\';
      if (!picture.valid) picture.error = "ESC without the string terminator";
      return picture;
    }
    ++at;
    int repeat = 1;
    char data = c;
    if (c == '#') {
      const std::vector<int> values = Numbers(bytes, at);
      colour = values[0];
      if (colour < 0 || colour > 255) {
        picture.error = "colour register out of range";
        return picture;
      }
      if (values.size() == 5) {
        if (values[1] != 2) {
          picture.error = "colour not given in RGB";
          return picture;
        }
        picture.colours[static_cast<size_t>(colour)] = {Percent(values[2]), Percent(values[3]),
                                                         Percent(values[4])};
      }
      continue;
    }
    if (c == '$') {
      x = 0;
      continue;
    }
    if (c == '-') {
      x = 0;
      band += 6;
      continue;
    }
    if (c == '!') {
      repeat = Number(bytes, at);
      if (at >= bytes.size()) break;
      data = bytes[at++];
    }
    if (data < '?' || data > '~') {
      if (std::isspace(static_cast<unsigned char>(data))) continue;
      picture.error = std::string("unexpected byte ") + std::to_string(static_cast<int>(data));
      return picture;
    }
    const int bits = data - '?';
    for (int r = 0; r < repeat; ++r, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        const int y = band + bit;
        if ((bits & (1 << bit)) == 0) continue;
        if (x >= picture.width || y >= picture.height) {
          picture.error = "a pixel outside the image";
          return picture;
        }
        picture.registers[static_cast<size_t>(y) * picture.width + x] = colour;
      }
    }
  }
  picture.error = "no string terminator";
  return picture;
}

}  // namespace sixeltest
