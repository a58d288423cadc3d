// The geography file, any bytes of any length: its index, every level's
// tiles inside a box, the tile decoder on its own, and maps drawn with
// the file as the program's. Input: an 8-byte header, then the file.
//   0-1 box latitude, 2-3 box longitude (the box spans 4096 seconds from
//   there), 4-5 map centre latitude, 6 map centre longitude (high byte),
//   7 zoom-out steps (bits 0-2), the file as the head of a sparse one of
//   3 GiB, zeros after the input (bit 5), a map (bit 6) and the dot map
//   (bit 7) drawn with the file as the program's.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "settings/settings.h"
#include "geography/water.h"
#include "forms/forms.h"
#include "fuzz/support/fuzz_support.h"
#include "geo/coordinates.h"
#include "menu/panel/panel.h"
#include "map/map_view.h"
#include "geography/geography.h"

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint64_t kSparseSize = uint64_t{3} << 30;

void ReadEverything(const uint8_t* data, size_t size, const geography::GeoBox& box, bool sparse) {
  geography::ByteSource source;
  source.size = sparse ? kSparseSize : size;
  source.read = [data, size, sparse](uint64_t offset, void* out, size_t n) {
    const uint64_t whole = sparse ? kSparseSize : size;
    if (offset > whole || n > whole - offset) return false;
    // Nothing may ask for much more than a tile's worth at once.
    if (n > (size_t{8} << 20)) __builtin_trap();
    if (n != 0) std::memset(out, 0, n);
    if (offset < size && n != 0) std::memcpy(out, data + offset, std::min<uint64_t>(n, size - offset));
    return true;
  };
  geography::Index index;
  std::string fault;
  if (geography::ReadIndex(source, index, fault)) {
    for (size_t level = 0; level < index.levels.size(); ++level) {
      geography::Lines lines;
      if (geography::ReadLines(source, index, level, box, lines, fault)) {
        std::vector<std::vector<double>> water;
        geography::WaterOnParallels(index, level, lines,
                                    {double(box.latLow), 37.5, 64, double(box.lonLow), double(box.lonHigh)}, water);
      }
      geography::Lines all;
      geography::ReadLines(source, index, level, {0, 65535, 0, 65535}, all, fault);
    }
    geography::ChooseLevel(index, box.latHigh - box.latLow);
  }
  geography::Lines lines;
  geography::DecodeTile(data, size, {0, 0}, 65535, lines, fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int32_t boxLat = Word(data), boxLon = Word(data + 2);
  const uint16_t latitude = Word(data + 4);
  const uint16_t longitude = static_cast<uint16_t>(data[6] << 8);
  const uint8_t choices = data[7];
  data += 8;
  size -= 8;
  ReadEverything(data, size, {boxLat, boxLat + 4096, boxLon, boxLon + 4096}, (choices & 0x20) != 0);
  if ((choices & 0xC0) == 0) return 0;

  fuzzsupport::StartMenu();
  fuzzsupport::FuzzFrontEnd& frontEnd = fuzzsupport::FrontEnd();
  geography::ResetGeography(fuzzsupport::MemoryFile("bruvex.geo", data, size));
  settings::Current().GeographyLayer = true;
  try {
    forms::WriteField(panel::LocatorField, geo::StoredToLocator(latitude, longitude).Text());
    std::deque<pc::KeyStroke> keys;
    for (int i = 0; i < (choices & 7); ++i) keys.push_back({'X', 0x2D});
    if (choices & 0x40) {
      frontEnd.Script(keys, fuzzsupport::kEsc, 4);
      map::ShowMap(map::kMapByLocator);
    }
    if (choices & 0x80) {
      frontEnd.Script({}, fuzzsupport::kEsc, 4);
      map::ShowMap(map::kDotMap);
    }
  } catch (const fuzzsupport::ProgramEnded&) {
    // The geography file must never end the program.
    __builtin_trap();
  } catch (const fuzzsupport::OutOfInput&) {
  }
  fuzzsupport::LeaveGraphics();
  geography::ResetGeography();
  fuzzsupport::CloseMemoryFiles();
  return 0;
}
