#include "platform/frontends/terminal/sixel_picture.h"

#include <algorithm>
#include <cstdint>

namespace terminal {
namespace {

// The first source index of each destination index, plus the end.
std::vector<int> SourceStarts(int source, int destination) {
  std::vector<int> starts(static_cast<size_t>(destination) + 1);
  for (int i = 0; i <= destination; ++i) {
    starts[static_cast<size_t>(i)] =
        static_cast<int>(static_cast<int64_t>(i) * source / destination);
  }
  return starts;
}

}  // namespace

ImagePlacement PlaceImage(int columns, int rows, CellGeometry cell, int maxWidth, int maxHeight) {
  constexpr int64_t kSide = kLargestImageSide;
  const int64_t cellWidth = std::clamp<int64_t>(cell.width, 1, kSide);
  const int64_t cellHeight = std::clamp<int64_t>(cell.height, 1, kSide);
  const int64_t textWidth = std::max<int64_t>(columns, 0) * cellWidth;
  const int64_t textHeight = std::max<int64_t>(int64_t{rows} - 1, 0) * cellHeight;
  int64_t areaWidth = std::clamp<int64_t>(textWidth, 1, kSide);
  int64_t areaHeight = std::clamp<int64_t>(textHeight, 1, kSide);
  if (maxWidth > 0) areaWidth = std::min<int64_t>(areaWidth, maxWidth);
  if (maxHeight > 0) areaHeight = std::min<int64_t>(areaHeight, maxHeight);
  int64_t width = 0;
  int64_t height = 0;
  if (areaWidth * 3 <= areaHeight * 4) {
    width = areaWidth;
    height = std::max<int64_t>(1, areaWidth * 3 / 4);
  } else {
    height = areaHeight;
    width = std::max<int64_t>(1, areaHeight * 4 / 3);
  }
  ImagePlacement image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const int64_t column = std::max<int64_t>(0, (textWidth - width) / 2 / cellWidth);
  const int64_t row = std::max<int64_t>(0, (textHeight - height) / 2 / cellHeight);
  // The corner stays where a cursor can be put, and the pixels in an int.
  image.column = static_cast<int>(std::min<int64_t>(column, std::min<int64_t>(65535, INT32_MAX / cellWidth)));
  image.row = static_cast<int>(std::min<int64_t>(row, std::min<int64_t>(65535, INT32_MAX / cellHeight)));
  image.left = static_cast<int>(image.column * cellWidth);
  image.top = static_cast<int>(image.row * cellHeight);
  return image;
}

std::vector<uint8_t> ScaleFrame(const pc::GraphicsScreen& screen, int width, int height) {
  if (width < 1 || height < 1 || width > kLargestImageSide || height > kLargestImageSide) return {};
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (screen.width == 0 || screen.height == 0 ||
      screen.pixels.size() < static_cast<size_t>(screen.width) * screen.height) {
    return out;
  }
  const std::vector<int> xs = SourceStarts(screen.width, width);
  const std::vector<int> ys = SourceStarts(screen.height, height);
  for (int y = 0; y < height; ++y) {
    const int y0 = ys[static_cast<size_t>(y)];
    const int y1 = std::max(y0 + 1, ys[static_cast<size_t>(y) + 1]);
    for (int x = 0; x < width; ++x) {
      const int x0 = xs[static_cast<size_t>(x)];
      const int x1 = std::max(x0 + 1, xs[static_cast<size_t>(x) + 1]);
      uint8_t chosen = 0;
      for (int sy = y0; sy < y1 && chosen == 0; ++sy) {
        const uint8_t* row = screen.pixels.data() + static_cast<size_t>(sy) * screen.width;
        for (int sx = x0; sx < x1 && chosen == 0; ++sx) chosen = row[sx];
      }
      out[static_cast<size_t>(y) * width + x] = chosen;
    }
  }
  return out;
}

FramePoint FramePointAtPixel(const ImagePlacement& image, int x, int y, int frameWidth, int frameHeight) {
  const auto map = [](int at, int origin, int size, int frame) {
    const int64_t scaled = (int64_t{at} - origin) * frame / std::max(1, size);
    return static_cast<int>(std::clamp<int64_t>(scaled, 0, std::max(0, frame - 1)));
  };
  return {map(x, image.left, image.width, frameWidth), map(y, image.top, image.height, frameHeight)};
}

FramePoint FramePointAtCell(const ImagePlacement& image, CellGeometry cell, int column, int row,
                            int frameWidth, int frameHeight) {
  const auto centre = [](int64_t at, int size) {
    return static_cast<int>(std::clamp<int64_t>(at * size + size / 2, INT32_MIN, INT32_MAX));
  };
  return FramePointAtPixel(image, centre(column, cell.width), centre(row, cell.height), frameWidth, frameHeight);
}

}  // namespace terminal
