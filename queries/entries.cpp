// The session a query runs in, and the answers of --list and --near: the
// searches return records, and the answers are made from those records as
// the result panel shows them.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "settings/messages.h"
#include "settings/options.h"
#include "queries/name_rule.h"
#include "queries/query_parts.h"
#include "settings/settings.h"
#include "app/startup.h"
#include "forms/forms.h"
#include "menu/panel/panel.h"
#include "platform/dos/dos.h"
#include "platform/pc/virtual_pc.h"
#include "platform/cp437/cp437.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

constexpr double kStoredSpan = 65535;
constexpr uint8_t kMenuRadius = 2;

struct NameSource {
  std::vector<towndb::NameRecord> records;
  search::NameTable table;
  search::LooseIndex loose;  // of the records held in memory
};

NameSource& Source() {
  static NameSource source;
  return source;
}

std::string Message(settings::MessageId id) { return cp437::ToUtf8(settings::MessageText(id)); }

SearchResult Result(Outcome outcome, std::string message = {}) { return SearchResult{outcome, std::move(message)}; }

// The panel's label without the frame bar, the spaces and the colon.
std::string ValueLabel(settings::MessageId id) {
  std::string label = settings::MessageText(id);
  for (char& c : label) {
    if (static_cast<uint8_t>(c) == 0xB3) c = ' ';
  }
  label = text::TrimSpaces(label);
  if (!label.empty() && label.back() == ':') label.pop_back();
  return cp437::ToUtf8(label);
}

// Stored points run from 35N and 5E for 65535 arc-seconds; beyond, the
// 16-bit stored form would wrap round to another place.
bool InStoredRange(double latitudeSeconds, double longitudeSeconds) {
  const double north = latitudeSeconds - geo::kStoredLatitudeOrigin;
  const double east = longitudeSeconds - geo::kStoredLongitudeOrigin;
  return north >= 0 && north <= kStoredSpan && east >= 0 && east <= kStoredSpan;
}

std::string PlaceText(double latitude, double longitude) {
  return DmsText(latitude, 'N', 'S') + " " + DmsText(longitude, 'E', 'W');
}

SearchResult NotNear(const std::string& where) {
  return Result(Outcome::NotFound, Phrase(Say::NoTownNear, where) + " " + Phrase(Say::OutsideData));
}

void Describe(NearAnswer& answer, const towndb::PointRecord& point) {
  const towndb::NameRecord name = towndb::ReadNameRecord(point.nameIndex);
  // As F3 and F4 show it: the value of the point record's kind.
  answer.town = EntryOf(name, point, point.kind);
  const Course course = GreatCircle(answer.targetLatitude / 3600.0, answer.targetLongitude / 3600.0,
                                    answer.town.latitude / 3600.0, answer.town.longitude / 3600.0);
  answer.distanceKm = course.km;
  answer.bearingDegrees = course.bearingDegrees;
}

// The menu's own search over its 5 x 5 subsquares, as F3 or F4 run it.
SearchResult NearInMenuBox(geo::StoredPoint target, NearAnswer& answer) {
  answer.menuBox = true;
  const search::PointMatch match = search::FindNearestInBox(target.latitude, target.longitude, kMenuRadius);
  if (!match.found) return Result(Outcome::NotFound, Phrase(Say::NoTownNear, answer.targetLocator));
  Describe(answer, match.point);
  return Result(Outcome::Found);
}

SearchResult NearByDistance(NearAnswer& answer) {
  const search::DistanceMatch match = search::FindNearestByDistance(answer.targetLatitude, answer.targetLongitude);
  if (!match.found) return Result(Outcome::NotFound, Phrase(Say::NoTownNear, answer.targetLocator));
  Describe(answer, match.point);
  return Result(Outcome::Found);
}

}  // namespace

EntryAnswer EntryOf(const towndb::NameRecord& name, const towndb::PointRecord& point, towndb::EntryKind kind) {
  EntryAnswer entry;
  entry.name = text::TrimSpaces(name.Name());
  entry.kind = kind;
  entry.locator = geo::StoredToLocator(point.latitude, point.longitude).Text();
  entry.latitude = point.latitude + geo::kStoredLatitudeOrigin;
  entry.longitude = point.longitude + geo::kStoredLongitudeOrigin;
  entry.province = text::TrimSpaces(towndb::ProvinceLine(name.province));
  entry.provinceCode = towndb::ProvinceCode(name.province);
  const panel::ShownValue shown = panel::ValueOf(kind, point.value);
  if (shown.shown) {
    entry.valueLabel = ValueLabel(shown.labelMessage);
    entry.valueText = cp437::ToUtf8(text::TrimSpaces(text::FormatThousands(shown.amount, settings::ThousandsSeparator())));
    entry.value = shown.amount;
  }
  return entry;
}

void StartMenuSession(const std::vector<std::string>& optionWords) {
  pc::ResetMachine();
  dos::SetCommandLine(optionWords);
  app::StartScreen();
  app::ReadOptions();
  settings::Current().EntrySet = 0;
  app::LoadMenu();
  app::ClearPanel();
}

std::string OpenDataFiles() {
  auto missing = [](const char* file, Say what) {
    std::string installed;
    for (const std::string& directory : dos::InstalledDataDirectories()) {
      installed += (installed.empty() ? "" : ", ") + directory;
    }
    return Phrase(Say::MissingFile, Phrase(what) + " " + file, installed);
  };
  const std::string names = dos::FindDataFile(towndb::kNamesFileName);
  if (names.empty()) return missing(towndb::kNamesFileName, Say::NamesFileWord);
  const std::string points = dos::FindDataFile(towndb::kPointsFileName);
  if (points.empty()) return missing(towndb::kPointsFileName, Say::PointsFileWord);
  towndb::OpenNamesFile(names);
  towndb::OpenPointsFile(points);
  // A damaged file ends the query as it ends the menu.
  app::CheckRecordCounts();
  Source().records.clear();
  Source().loose = search::LooseIndex{};
  Source().table = search::NamesFile();
  return "";
}

void CloseDataFiles() {
  Source().records.clear();
  Source().loose = search::LooseIndex{};
  Source().table = search::NameTable{};
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

void HoldNamesInMemory() {
  NameSource& source = Source();
  source.records = search::ReadAllNames();
  source.table = search::NameTable{source.records.data(), static_cast<uint32_t>(source.records.size())};
  source.loose = search::BuildLooseIndex(source.table);
}

const search::NameTable& Names() { return Source().table; }

std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes) {
  const NameSource& source = Source();
  if (!source.records.empty()) return search::FindLooseKey(source.loose, key);
  return search::FindLooseKey(source.table, key, probes);
}

std::string ListedFragment(std::string_view utf8Fragment) {
  std::string fragment = FoldName(utf8Fragment);
  if (fragment.size() > towndb::kNameCapacity) fragment.resize(towndb::kNameCapacity);
  return fragment;
}

SearchResult EachListedEntry(std::string_view utf8Fragment, const std::function<void(const EntryAnswer&)>& visit) {
  const std::string fragment = ListedFragment(utf8Fragment);
  if (fragment.empty()) return Result(Outcome::Malformed, Message(settings::MessageId::MissingTownName));
  bool any = false;
  search::ForEachFragmentMatch(Names(), fragment, [&](uint16_t, const towndb::NameRecord& name) {
    any = true;
    // As a choice from F2's list shows it: the value of the name record's kind.
    visit(EntryOf(name, towndb::ReadPointRecord(name.pointIndex), name.kind));
  });
  if (!any) return Result(Outcome::NotFound, Message(settings::MessageId::TownNotFound));
  return Result(Outcome::Found);
}

size_t WidestListedName(std::string_view utf8Fragment) {
  const std::string fragment = ListedFragment(utf8Fragment);
  size_t widest = 0;
  if (fragment.empty()) return widest;
  // A code page 437 name is as wide as it has characters.
  search::ForEachFragmentMatch(Names(), fragment, [&](uint16_t, const towndb::NameRecord& name) {
    widest = std::max(widest, text::TrimSpaces(name.Name()).size());
  });
  return widest;
}

SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers) {
  return EachListedEntry(utf8Fragment, [&](const EntryAnswer& entry) { answers.push_back(entry); });
}

SearchResult NearLocator(std::string_view locatorText, bool menuBox, NearAnswer& answer) {
  const std::optional<LocatorCell> cell = ReadLongLocator(locatorText);
  if (!cell) return Result(Outcome::Malformed, Phrase(Say::NotALocator, std::string(locatorText)));
  answer.targetLocator = cell->text;
  if (menuBox) {
    if (cell->text.size() != 6) return Result(Outcome::Malformed, Phrase(Say::MenuBoxLocator));
    const geo::LocatorCentre centre = geo::LocatorToCoordinates(geo::MakeLocator(cell->text));
    answer.targetLatitude = DmsToSeconds(centre.latitude);
    answer.targetLongitude = DmsToSeconds(centre.longitude);
    if (!InStoredRange(answer.targetLatitude, answer.targetLongitude)) return NotNear(cell->text);
    return NearInMenuBox(geo::StoredPoint{centre.storedLatitude, centre.storedLongitude}, answer);
  }
  answer.targetLatitude = cell->CentreLatitude();
  answer.targetLongitude = cell->CentreLongitude();
  if (!InStoredRange(answer.targetLatitude, answer.targetLongitude)) return NotNear(cell->text);
  return NearByDistance(answer);
}

SearchResult NearPoint(double latitudeSeconds, double longitudeSeconds, bool menuBox, NearAnswer& answer) {
  const std::string where = PlaceText(latitudeSeconds, longitudeSeconds);
  if (menuBox) {
    // The menu's coordinate fields hold whole seconds.
    const auto latitude = static_cast<geo::ArcSeconds>(std::llround(latitudeSeconds));
    const auto longitude = static_cast<geo::ArcSeconds>(std::llround(longitudeSeconds));
    answer.targetLatitude = latitude;
    answer.targetLongitude = longitude;
    if (!InStoredRange(latitude, longitude)) return NotNear(where);
    const geo::Dms lat = geo::SecondsToDms(latitude);
    const geo::Dms lon = geo::SecondsToDms(longitude);
    answer.targetLocator = geo::DmsToLocator(lat, lon).Text();
    const geo::StoredPoint target = geo::DmsToStored(lat.degrees, lat.minutes, lat.seconds, lon.degrees,
                                                     lon.minutes, lon.seconds);
    SearchResult result = NearInMenuBox(target, answer);
    if (result.outcome == Outcome::NotFound) result.message = Phrase(Say::NoTownNear, where);
    return result;
  }
  answer.targetLatitude = latitudeSeconds;
  answer.targetLongitude = longitudeSeconds;
  if (!InStoredRange(latitudeSeconds, longitudeSeconds)) return NotNear(where);
  answer.targetLocator = LocatorOfPoint(latitudeSeconds, longitudeSeconds, 6).text;
  SearchResult result = NearByDistance(answer);
  if (result.outcome == Outcome::NotFound) result.message = Phrase(Say::NoTownNear, where);
  return result;
}

}  // namespace queries
