// The answers come from the menu's own commands, run over the loaded menu
// form exactly as the command loop runs them; the panel's fields are then
// read back. Where a command does not say which record it showed (the
// panel has no kind, and the nearest town's name is cut), the record is
// picked out of the names file as the one whose display matches.
#include <string>
#include <string_view>
#include <vector>

#include "app/messages.h"
#include "app/options.h"
#include "app/queries/query_parts.h"
#include "app/settings.h"
#include "forms/embedded_forms.h"
#include "forms/forms.h"
#include "geo/panel.h"
#include "platform/dos/dos.h"
#include "platform/pc/virtual_pc.h"
#include "platform/text/cp437.h"
#include "platform/text/text_screen.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

constexpr const char* kNamesFile = "bruvex.xxx";
constexpr const char* kPointsFile = "bruvex.yyy";
// The nearest town's name follows this mark in the name field.
constexpr size_t kNearMarkLength = 2;

std::string Message(app::MessageId id) { return cp437::ToUtf8(app::MessageText(id)); }

std::string TrimmedField(forms::FieldNumber field) { return forms::TrimSpaces(forms::ReadField(field)); }

bool MessageShown(app::MessageId id) {
  return TrimmedField(panel::MessageField) == forms::TrimSpaces(app::MessageText(id));
}

SearchResult Result(Outcome outcome, std::string message = {}) { return SearchResult{outcome, std::move(message)}; }

// Runs a menu command as the command loop does: the message line first emptied.
void RunCommand(void (*command)()) {
  forms::WriteField(panel::MessageField, "");
  command();
}

struct PanelPoint {
  geo::ArcSeconds latitude;
  geo::ArcSeconds longitude;
};

PanelPoint ShownPoint() {
  const panel::DmsFields d = panel::ReadDmsFields();
  geo::ArcSeconds latitude = d.latDegrees * 3600 + d.latMinutes * 60 + d.latSeconds;
  geo::ArcSeconds longitude = d.lonDegrees * 3600 + d.lonMinutes * 60 + d.lonSeconds;
  if (TrimmedField(panel::NorthSouthField) == forms::TrimSpaces(app::MessageText(2))) latitude = -latitude;
  if (TrimmedField(panel::EastWestField) == forms::TrimSpaces(app::MessageText(4))) longitude = -longitude;
  return PanelPoint{latitude, longitude};
}

// The label field holds the frame bar, spaces and the words with a colon.
std::string ShownValueLabel() {
  std::string label = forms::ReadField(panel::ValueLabelField);
  for (char& c : label) {
    if (static_cast<uint8_t>(c) == 0xB3) c = ' ';
  }
  label = forms::TrimSpaces(label);
  if (!label.empty() && label.back() == ':') label.pop_back();
  return cp437::ToUtf8(label);
}

EntryAnswer ShownEntry(towndb::EntryKind kind) {
  EntryAnswer entry;
  entry.name = cp437::ToUtf8(TrimmedField(panel::TownNameField));
  entry.kind = kind;
  entry.locator = TrimmedField(panel::LocatorField);
  const PanelPoint point = ShownPoint();
  entry.latitude = point.latitude;
  entry.longitude = point.longitude;
  entry.province = cp437::ToUtf8(TrimmedField(panel::ProvinceLineField));
  entry.valueText = cp437::ToUtf8(TrimmedField(panel::ValueField));
  // Kinds without a value leave the label of whatever was shown before.
  if (!entry.valueText.empty()) {
    entry.valueLabel = ShownValueLabel();
    uint32_t value = 0;
    for (char c : entry.valueText) {
      if (c >= '0' && c <= '9') value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    entry.value = value;
  }
  return entry;
}

// What the choice from the F2 list does with a record.
void ShowOnPanel(const towndb::NameRecord& name, const towndb::PointRecord& point, towndb::EntryKind kind) {
  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, name.Name());
  panel::ShowEntry(name, point, kind);
}

// The fields that tell one shown entry from another.
std::vector<std::string> EntryFieldTexts() {
  std::vector<std::string> texts;
  for (forms::FieldNumber field :
       {panel::TownNameField, panel::LocatorField, panel::ProvinceLineField, panel::LonDegField, panel::LonMinField,
        panel::LonSecField, panel::LatDegField, panel::LatMinField, panel::LatSecField, panel::ValueField}) {
    texts.push_back(forms::ReadField(field));
  }
  return texts;
}

template <typename Keep>
std::vector<towndb::NameRecord> NamesWhere(Keep keep) {
  std::vector<towndb::NameRecord> found;
  towndb::SeekNameRecord(0);
  for (uint32_t i = 0; i < towndb::NameCount(); ++i) {
    const towndb::NameRecord record = towndb::ReadNextNameRecord();
    if (keep(record)) found.push_back(record);
  }
  return found;
}

// The stored form of a point, when it lies where stored points can be.
std::optional<geo::StoredPoint> StoredInRange(geo::ArcSeconds latitude, geo::ArcSeconds longitude) {
  if (latitude < 0 || longitude < 0) return std::nullopt;
  const geo::Dms lat = geo::SecondsToDms(latitude);
  const geo::Dms lon = geo::SecondsToDms(longitude);
  const geo::StoredPoint stored =
      geo::DmsToStored(lat.degrees, lat.minutes, lat.seconds, lon.degrees, lon.minutes, lon.seconds);
  // Outside the range the 16-bit stored form wraps round to another place.
  const geo::StoredDms back = geo::StoredToDms(stored.latitude, stored.longitude);
  const bool same = back.latDegrees == lat.degrees && back.latMinutes == lat.minutes &&
                    back.latSeconds == lat.seconds && back.lonDegrees == lon.degrees &&
                    back.lonMinutes == lon.minutes && back.lonSeconds == lon.seconds;
  if (!same || lat.degrees > 90 || lon.degrees > 180) return std::nullopt;
  return stored;
}

std::string NoTownNear(const std::string& where) { return "no town near " + where; }

bool IsTownKind(towndb::EntryKind kind) { return kind == 1 || kind == 2 || kind == 3; }

// After F3 or F4: the town the panel shows, as its own entry.
SearchResult ReadNearest(geo::StoredPoint target, NearAnswer& answer) {
  const std::string shownName = forms::ReadField(panel::TownNameField);
  answer.targetLocator = TrimmedField(panel::LocatorField);
  const PanelPoint point = ShownPoint();
  answer.targetLatitude = point.latitude;
  answer.targetLongitude = point.longitude;
  if (forms::TrimSpaces(shownName).empty()) return Result(Outcome::NotFound, NoTownNear(answer.targetLocator));

  const std::string provinceLine = forms::ReadField(panel::ProvinceLineField);
  const std::string value = forms::ReadField(panel::ValueField);
  const std::string namePart = shownName.substr(kNearMarkLength);
  const std::vector<towndb::NameRecord> named = NamesWhere([&](const towndb::NameRecord& record) {
    return IsTownKind(record.kind) && record.Name().compare(0, namePart.size(), namePart) == 0;
  });

  // Of the records that display as the panel does, the nearest by the
  // search's own measure; two at the same distance go by the points file.
  const float scale = search::LongitudeScale(target.latitude);
  bool haveBest = false;
  double bestDistance = 0;
  towndb::NameRecord bestName;
  towndb::PointRecord bestPoint;
  for (const towndb::NameRecord& record : named) {
    const towndb::PointRecord candidate = towndb::ReadPointRecord(record.pointIndex);
    ShowOnPanel(record, candidate, candidate.kind);
    if (forms::ReadField(panel::ProvinceLineField) != provinceLine || forms::ReadField(panel::ValueField) != value) {
      continue;
    }
    const double north = static_cast<double>(target.latitude) - candidate.latitude;
    const double east = (static_cast<double>(target.longitude) - candidate.longitude) * scale;
    const double distance = north * north + east * east;
    if (!haveBest || distance < bestDistance ||
        (distance == bestDistance && record.pointIndex < bestName.pointIndex)) {
      haveBest = true;
      bestDistance = distance;
      bestName = record;
      bestPoint = candidate;
    }
  }
  if (!haveBest) return Result(Outcome::NotFound, NoTownNear(answer.targetLocator));
  ShowOnPanel(bestName, bestPoint, bestPoint.kind);
  answer.town = ShownEntry(bestPoint.kind);
  const Course course = GreatCircle(answer.targetLatitude / 3600.0, answer.targetLongitude / 3600.0,
                                    answer.town.latitude / 3600.0, answer.town.longitude / 3600.0);
  answer.distanceKm = course.km;
  return Result(Outcome::Found);
}

}  // namespace

void StartMenuSession(const std::vector<std::string>& optionWords) {
  pc::ResetMachine();
  textscreen::InitTextScreen();
  forms::InitFormRuntime();
  dos::SetCommandLine(optionWords);
  app::ParseOptions();
  if (app::CountryCode == 0) app::QueryCountry();
  app::EntrySet = 0;
  forms::LoadMenuForm();
  panel::ClearPanel();
}

std::string OpenDataFiles() {
  const std::string names = dos::FindDataFile(kNamesFile);
  if (names.empty()) return towndb::DataFileNotFound(kNamesFile);
  const std::string points = dos::FindDataFile(kPointsFile);
  if (points.empty()) return towndb::DataFileNotFound(kPointsFile);
  towndb::OpenNamesFile(names);
  towndb::OpenPointsFile(points);
  // A damaged file ends the query as it ends the menu.
  towndb::RequireUsableRecordCounts();
  return "";
}

void CloseDataFiles() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

std::optional<geo::Locator> ReadLocator(std::string_view text) {
  const std::string typed = forms::UpperCaseCopy(cp437::FromUtf8(text));
  if (typed.size() != 6 || !geo::IsValidLocator(typed)) return std::nullopt;
  return geo::MakeLocator(typed);
}

SearchResult FindByName(std::string_view utf8Name, EntryAnswer& answer) {
  const std::string typed = cp437::FromUtf8(utf8Name);
  if (forms::TrimSpaces(typed).empty()) return Result(Outcome::Malformed, Message(7));
  // The name field would cut a longer text to a name that was not asked for.
  if (typed.size() > towndb::kNameCapacity) return Result(Outcome::NotFound, Message(8));

  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, typed);
  RunCommand(search::LookupByName);
  if (MessageShown(8)) return Result(Outcome::NotFound, Message(8));
  if (MessageShown(7)) return Result(Outcome::Malformed, Message(7));
  SearchResult result = Result(Outcome::Found, MessageShown(9) ? Message(9) : std::string());

  answer = ShownEntry(0);
  const std::vector<std::string> shown = EntryFieldTexts();
  const std::string key = forms::ReadField(panel::TownNameField);
  const std::vector<towndb::NameRecord> named =
      NamesWhere([&](const towndb::NameRecord& record) { return record.Name() == key; });
  for (const towndb::NameRecord& record : named) {
    const towndb::PointRecord point = towndb::ReadPointRecord(record.pointIndex);
    ShowOnPanel(record, point, point.kind);
    if (EntryFieldTexts() == shown) {
      answer.kind = point.kind;
      break;
    }
  }
  return result;
}

SearchResult ListByFragment(std::string_view utf8Fragment, std::vector<EntryAnswer>& answers) {
  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, cp437::FromUtf8(utf8Fragment));
  // The fragment as F2 takes it from the field.
  const std::string fragment = forms::TrimSpaces(forms::UpperCaseCopy(forms::ReadField(panel::TownNameField)));
  if (fragment.empty()) return Result(Outcome::Malformed, Message(7));

  const std::vector<towndb::NameRecord> matches = NamesWhere(
      [&](const towndb::NameRecord& record) { return record.Name().find(fragment) != std::string::npos; });
  for (const towndb::NameRecord& record : matches) {
    const towndb::PointRecord point = towndb::ReadPointRecord(record.pointIndex);
    ShowOnPanel(record, point, record.kind);
    answers.push_back(ShownEntry(record.kind));
  }
  if (answers.empty()) return Result(Outcome::NotFound, Message(8));
  return Result(Outcome::Found);
}

SearchResult NearLocator(std::string_view locatorText, NearAnswer& answer) {
  const std::optional<geo::Locator> locator = ReadLocator(locatorText);
  if (!locator) return Result(Outcome::Malformed, Message(5));
  const geo::LocatorCentre centre = geo::LocatorToCoordinates(*locator);
  const std::optional<geo::StoredPoint> target =
      StoredInRange(DmsToSeconds(centre.latitude), DmsToSeconds(centre.longitude));
  if (!target) return Result(Outcome::NotFound, NoTownNear(locator->Text()));

  panel::ClearPanel();
  forms::WriteField(panel::LocatorField, locator->Text());
  RunCommand(search::NearestFromLocator);
  if (MessageShown(5)) return Result(Outcome::Malformed, Message(5));
  return ReadNearest(*target, answer);
}

SearchResult NearPoint(geo::ArcSeconds latitude, geo::ArcSeconds longitude, NearAnswer& answer) {
  const std::string where = DmsText(latitude, 'N', 'S') + " " + DmsText(longitude, 'E', 'W');
  const std::optional<geo::StoredPoint> target = StoredInRange(latitude, longitude);
  if (!target) return Result(Outcome::NotFound, NoTownNear(where));

  const geo::Dms lat = geo::SecondsToDms(latitude);
  const geo::Dms lon = geo::SecondsToDms(longitude);
  panel::ClearPanel();
  forms::WriteField(panel::LatDegField, std::to_string(lat.degrees));
  forms::WriteField(panel::LatMinField, std::to_string(lat.minutes));
  forms::WriteField(panel::LatSecField, std::to_string(lat.seconds));
  forms::WriteField(panel::LonDegField, std::to_string(lon.degrees));
  forms::WriteField(panel::LonMinField, std::to_string(lon.minutes));
  forms::WriteField(panel::LonSecField, std::to_string(lon.seconds));
  RunCommand(search::NearestFromCoordinates);
  if (MessageShown(6)) return Result(Outcome::Malformed, Message(6));
  SearchResult result = ReadNearest(*target, answer);
  if (result.outcome == Outcome::NotFound) result.message = NoTownNear(where);
  return result;
}

}  // namespace queries
