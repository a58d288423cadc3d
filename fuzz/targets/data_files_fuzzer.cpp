// The two data files, any bytes, through every reader and search without
// drawing: start-up's count check, F1's bisection, F2's list, F3 and F4's
// nearest town, and the queries' searches. Input: a 12-byte header, then
// the names file and the points file, split where the header says. The
// files hold the records given repeated up to the counts of the header, so
// that counts up to 65535 are reached by short inputs.
//   0-1 split (modulo the remaining length), 2-3 names count, 4-5 points
//   count (0: the records given), 6-7 stored latitude, 8-9 stored
//   longitude, 10 the fragment (bits 0-5) and whether F2 chooses (bit 6),
//   11 the radius (bits 0-1), the pages F2 lists (2), the names held in
//   memory (4), the queries' menu box (5, 6), the query's way in (7).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/startup.h"
#include "forms/forms.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/memory_data_files.h"
#include "geo/coordinates.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "queries/find_query.h"
#include "queries/list_query.h"
#include "queries/near_query.h"
#include "queries/session.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace {

using fuzzsupport::Guarded;
using fuzzsupport::kEnter;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void TypeCentre(const std::string& locator) {
  const geo::LocatorCentre centre = geo::LocatorToCoordinates(geo::MakeLocator(locator));
  forms::WriteField(panel::LatDegField, std::to_string(centre.latitude.degrees));
  forms::WriteField(panel::LatMinField, std::to_string(centre.latitude.minutes));
  forms::WriteField(panel::LatSecField, std::to_string(centre.latitude.seconds));
  forms::WriteField(panel::LonDegField, std::to_string(centre.longitude.degrees));
  forms::WriteField(panel::LonMinField, std::to_string(centre.longitude.minutes));
  forms::WriteField(panel::LonSecField, std::to_string(centre.longitude.seconds));
}

struct Choices {
  std::string name;
  std::string fragment;
  uint16_t latitude, longitude;
  bool chooseFromList, namesInMemory, queryMenuBox, pointMenuBox;
  uint8_t pagesListed;
  uint8_t radius;
};

// The scans read every record; on files of hundreds of records they would
// take the fuzzer's time without reaching anything new, their loops being
// the same at every count. The bisections run at any count.
constexpr uint32_t kMostRecordsScanned = 256;

bool Scanned() {
  return towndb::NameCount() <= kMostRecordsScanned && towndb::PointCount() <= kMostRecordsScanned;
}

// The menu's commands as the command loop runs them.
bool MenuSearches(const Choices& c) {
  return Guarded([&] {
    forms::WriteField(panel::TownNameField, c.name);
    commands::LookupByName();
  }) && Guarded([&] {
    if (!Scanned()) return;
    // Page on with Enter a few times, then choose the first entry of the
    // page (or, with a bad choice, page on to the end of a short list).
    forms::WriteField(panel::TownNameField, c.fragment);
    std::deque<pc::KeyStroke> keys(c.pagesListed, kEnter);
    keys.push_back({c.chooseFromList ? uint8_t{'1'} : uint8_t{'0'}, 0x02});
    keys.push_back(kEnter);
    fuzzsupport::FrontEnd().Script(keys, {'1', 0x02}, 8);
    commands::ListByFragment();
  }) && Guarded([&] {
    towndb::FindFirstAtLatitude(c.latitude);
    commands::FindNearestTown(c.latitude, c.longitude, c.radius);
    const std::string locator = geo::StoredToLocator(c.latitude, c.longitude).Text();
    forms::WriteField(panel::LocatorField, locator);
    commands::NearestFromLocator();
    TypeCentre(locator);
    commands::NearestFromCoordinates();
  });
}

bool QuerySearches(const Choices& c) {
  return Guarded([&] {
    if (!Scanned()) return;
    if (c.namesInMemory) queries::HoldNamesInMemory();
    const std::string name = text::TrimSpaces(c.name);
    queries::FindAnswer found;
    queries::FindByName(name, found);
    std::vector<queries::EntryAnswer> listed;
    queries::ListByFragment(c.fragment, listed);
    queries::NearAnswer near;
    queries::NearLocator(geo::StoredToLocator(c.latitude, c.longitude).Text(), c.queryMenuBox, near);
    // Stored points begin at 35N 5E.
    queries::NearAnswer point;
    queries::NearPoint(c.latitude + geo::kStoredLatitudeOrigin, c.longitude + geo::kStoredLongitudeOrigin, c.pointMenuBox, point);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 12;
  if (size < kHeader) return 0;
  const uint16_t splitWord = Word(data);
  const uint16_t nameCount = Word(data + 2);
  const uint16_t pointCount = Word(data + 4);
  const uint16_t latitude = Word(data + 6);
  const uint16_t longitude = Word(data + 8);
  const uint8_t choices = data[10];
  const uint8_t more = data[11];
  data += kHeader;
  size -= kHeader;
  const size_t split = splitWord % (size + 1);
  const bool queryWay = more & 0x80;

  fuzzsupport::StartMenu();
  fuzzsupport::SetNamesImage(data, split, nameCount);
  fuzzsupport::SetPointsImage(data + split, size - split, pointCount);
  fuzzsupport::PlaceDataFiles(true, true);
  bool open = false;
  Choices c{};
  const bool running = Guarded([&] {
    if (queryWay) {
      open = queries::OpenDataFiles().empty();
    } else {
      app::OpenDataFiles();
      app::CheckRecordCounts();
      open = true;
    }
    if (open) c.name = towndb::ReadNameRecord(latitude % towndb::NameCount()).Name();
  });
  if (running && open) {
    // A fragment of the chosen name.
    c.fragment = c.name.substr((choices >> 2 & 15) % c.name.size(), 1 + (choices & 3));
    c.latitude = latitude;
    c.longitude = longitude;
    c.chooseFromList = choices & 0x40;
    c.pagesListed = static_cast<uint8_t>(more >> 2 & 1);
    c.namesInMemory = more & 0x10;
    c.queryMenuBox = more & 0x20;
    c.pointMenuBox = more & 0x40;
    c.radius = static_cast<uint8_t>((more & 3) % 3);
    if (MenuSearches(c) && queryWay) QuerySearches(c);
  }
  if (queryWay) Guarded([] { queries::CloseDataFiles(); });
  fuzzsupport::EndProgram();
  fuzzsupport::ClearDataImages();
  return 0;
}
