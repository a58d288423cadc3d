// The two data files, any bytes of any length, through every search and
// the map's scans. Input: an 8-byte header, then the names file and the
// points file, split where the header says.
//   0-1 split (modulo the remaining length), 2-3 stored latitude,
//   4-5 stored longitude, 6 radius and choices, 7 map keys.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "forms/forms.h"
#include "fuzz/support/fuzz_support.h"
#include "geo/coordinates.h"
#include "geo/panel.h"
#include "map/map_view.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace {

using fuzzsupport::kEnter;
using fuzzsupport::kEsc;

template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (const fuzzsupport::ProgramEnded&) {
    // A read past the end or a failed read: the program's documented end.
  } catch (const fuzzsupport::OutOfInput&) {
  }
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::deque<pc::KeyStroke> MapKeys(uint8_t choice) {
  static constexpr pc::KeyStroke kKeys[8] = {{'+', 0x4E}, {'-', 0x4A}, {'D', 0x20}, {'L', 0x26},
                                             {'P', 0x19}, {0, 0x48},   {0, 0x4B},   {'Z', 0x2C}};
  std::deque<pc::KeyStroke> keys;
  for (int bit = 0; bit < 8; ++bit) {
    if (choice & (1u << bit)) keys.push_back(kKeys[bit]);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint16_t splitWord = Word(data);
  const uint16_t latitude = Word(data + 2);
  const uint16_t longitude = Word(data + 4);
  const uint8_t choices = data[6];
  const uint8_t mapKeys = data[7];
  data += 8;
  size -= 8;
  const size_t split = splitWord % (size + 1);

  fuzzsupport::StartMenu();
  fuzzsupport::FuzzFrontEnd& frontEnd = fuzzsupport::FrontEnd();
  bool open = false;
  Guarded([&] {
    towndb::OpenNamesFile(fuzzsupport::MemoryFile("bruvex.xxx", data, split));
    towndb::OpenPointsFile(fuzzsupport::MemoryFile("bruvex.yyy", data + split, size - split));
    open = true;
  });
  if (open) {
    std::string name = "ROMA";
    Guarded([&] {
      if (towndb::NameCount() > 0) name = towndb::ReadNameRecord(latitude % towndb::NameCount()).Name();
    });
    Guarded([&] { towndb::FindFirstAtLatitude(latitude); });

    Guarded([&] {
      forms::WriteField(panel::TownNameField, name);
      search::LookupByName();
    });

    Guarded([&] {
      // A fragment of the chosen name; choose an entry on the first page or
      // page on with Enter to the end.
      const size_t start = (choices >> 2) % name.size();
      forms::WriteField(panel::TownNameField, name.substr(start, 1 + (choices & 3)));
      std::deque<pc::KeyStroke> keys;
      if (choices & 0x40) keys = {{'1', 0x02}, kEnter};
      frontEnd.Script(keys, kEnter, 4000);
      search::ListByFragment();
    });

    Guarded([&] { search::FindNearestTown(latitude, longitude, static_cast<uint8_t>(choices % 3)); });

    const std::string locator = geo::StoredToLocator(latitude, longitude).Text();
    Guarded([&] {
      forms::WriteField(panel::LocatorField, locator);
      search::NearestFromLocator();
    });

    Guarded([&] {
      forms::WriteField(panel::LocatorField, locator);
      frontEnd.Script(MapKeys(mapKeys), kEsc, 4);
      map::ShowMap(map::kMapByLocator);
    });
    fuzzsupport::LeaveGraphics();

    if (choices & 0x80) {
      Guarded([&] {
        frontEnd.Script({}, kEsc, 4);
        map::ShowMap(map::kDotMap);
      });
      fuzzsupport::LeaveGraphics();
    }
  }
  Guarded([] { towndb::CloseNamesFile(); });
  Guarded([] { towndb::ClosePointsFile(); });
  fuzzsupport::CloseMemoryFiles();
  return 0;
}
