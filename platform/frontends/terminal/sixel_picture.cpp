#include "platform/frontends/terminal/sixel_picture.h"

#include <algorithm>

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
  ImagePlacement image;
  int areaWidth = std::max(1, columns * cell.width);
  int areaHeight = std::max(1, (rows - 1) * cell.height);
  if (maxWidth > 0) areaWidth = std::min(areaWidth, maxWidth);
  if (maxHeight > 0) areaHeight = std::min(areaHeight, maxHeight);
  if (areaWidth * 3 <= areaHeight * 4) {
    image.width = areaWidth;
    image.height = std::max(1, areaWidth * 3 / 4);
  } else {
    image.height = areaHeight;
    image.width = std::max(1, areaHeight * 4 / 3);
  }
  const int cellWidth = std::max(1, cell.width);
  const int cellHeight = std::max(1, cell.height);
  image.column = std::max(0, (columns * cellWidth - image.width) / 2 / cellWidth);
  image.row = std::max(0, ((rows - 1) * cellHeight - image.height) / 2 / cellHeight);
  image.left = image.column * cellWidth;
  image.top = image.row * cellHeight;
  return image;
}

std::vector<uint8_t> ScaleFrame(const pc::GraphicsScreen& screen, int width, int height) {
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
    const int64_t scaled = static_cast<int64_t>(at - origin) * frame / std::max(1, size);
    return static_cast<int>(std::clamp<int64_t>(scaled, 0, std::max(0, frame - 1)));
  };
  return {map(x, image.left, image.width, frameWidth), map(y, image.top, image.height, frameHeight)};
}

FramePoint FramePointAtCell(const ImagePlacement& image, CellGeometry cell, int column, int row,
                            int frameWidth, int frameHeight) {
  return FramePointAtPixel(image, column * cell.width + cell.width / 2, row * cell.height + cell.height / 2,
                           frameWidth, frameHeight);
}

}  // namespace terminal
