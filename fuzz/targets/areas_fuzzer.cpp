// The area file, any bytes of any length: its index, then a point located,
// a cell's cover and a window's borders on it, and the tile decoder on its
// own. Input: an 8-byte header, then the file.
//   0-1 latitude, 2-3 longitude of the point (1/65536 of the grid from its
//   south-west corner, when the index reads), 4 cell size (bits 0-1: a
//   locator of 4 to 10 characters), 5 with the comuni's borders (bit 0),
//   6-7 pixels of the map's window.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>

#include "geography/areas/areas.h"

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
  if (inputSize < 8) return 0;
  const uint8_t* data = input + 8;
  const size_t size = inputSize - 8;
  areas::AreaReader reader;
  reader.source.size = size;
  reader.source.read = [data, size](uint64_t offset, void* out, size_t n) {
    if (offset > size || n > size - offset) return false;
    if (n != 0) std::memcpy(out, data + offset, n);
    return true;
  };
  std::string fault;
  if (areas::ReadAreaIndex(reader.source, reader.index, fault)) {
    const areas::Level& level = reader.index.levels[0];
    const double south = level.originY / 1e5, west = level.originX / 1e5;
    const double side = level.tileSide;
    const double height = side * level.rows / 1e5, width = side * level.columns / 1e5;
    const double latitude = south + height * Word(input) / 65536.0;
    const double longitude = west + width * Word(input + 2) / 65536.0;
    areas::Place place;
    areas::LocatePoint(reader, latitude, longitude, place, fault);
    const double cellWidth[4] = {2, 2.0 / 24, 2.0 / 240, 2.0 / 5760};
    const double w = cellWidth[input[4] & 3];
    const areas::DegreeBox cell{std::floor(latitude / (w / 2)) * (w / 2), std::floor(longitude / w) * w,
                                std::floor(latitude / (w / 2)) * (w / 2) + w / 2, std::floor(longitude / w) * w + w};
    areas::Cover cover;
    areas::CoverOfCell(reader, cell, cover, fault);
    areas::Borders borders;
    const double pixels = 1 + Word(input + 6) % 512;
    areas::BordersInWindow(reader, cell, w * 1e5 / pixels, (input[5] & 1) != 0, borders, fault);
  }
  areas::Level level;
  level.originX = 0;
  level.originY = 0;
  level.tileSide = 12500;
  level.columns = 1;
  level.rows = 1;
  areas::TileContent content;
  areas::DecodeTile(data, size, level, 0, 100, content, fault);
  return 0;
}
