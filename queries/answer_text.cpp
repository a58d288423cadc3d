// Answers as aligned text for a person to read.
#include "queries/answer_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "geo/great_circle.h"
#include "platform/cp437/cp437.h"
#include "queries/angle_print.h"
#include "queries/area_place.h"
#include "queries/square_query.h"
#include "settings/messages.h"
#include "settings/query_texts.h"
#include "text/utf8.h"

namespace queries {
namespace {

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
size_t Width(const std::string& utf8) { return text::Utf8Columns(utf8); }

std::string PadTo(std::string text, size_t width) {
  const size_t have = Width(text);
  if (have < width) text.append(width - have, ' ');
  return text;
}

std::string PadLeft(const std::string& text, size_t width) {
  const size_t have = Width(text);
  return have < width ? std::string(width - have, ' ') + text : text;
}

using Lines = std::vector<std::pair<std::string, std::string>>;

// The panel's own words for the hemispheres.
std::string HemisphereWord(double angle, bool latitude) {
  const settings::MessageId id = latitude ? (angle < 0 ? settings::MessageId::South : settings::MessageId::North)
                                          : (angle < 0 ? settings::MessageId::West : settings::MessageId::East);
  return cp437::ToUtf8(settings::MessageText(id));
}

std::string Block(const Lines& lines) {
  size_t width = 0;
  for (const auto& [label, value] : lines) width = std::max(width, Width(label));
  std::string out;
  for (const auto& [label, value] : lines) out += PadTo(label, width + 2) + value + "\n";
  return out;
}

// 41°53'45" North, with the panel's word for the hemisphere.
std::string DmsInWords(double angle, bool latitude) {
  std::string text = latitude ? DmsText(angle, 'N', 'S') : DmsText(angle, 'E', 'W');
  text.pop_back();
  return text + " " + HemisphereWord(angle, latitude);
}

std::string AngleLine(double angle, bool latitude) {
  const std::string words = DmsInWords(angle, latitude);
  return PadTo(words, std::max<size_t>(17, Width(words) + 2)) + DecimalDegrees(angle);
}

std::string PlaceLine(const std::string& locator, double latitude, double longitude) {
  return locator + "  " + DmsInWords(latitude, true) + "  " + DmsInWords(longitude, false);
}

std::string KindText(towndb::EntryKind kind) { return settings::KindName(kind) + " (" + std::to_string(kind) + ")"; }

void AddEntryLines(Lines& lines, const EntryAnswer& entry) {
  lines.emplace_back(settings::LabelText(settings::Label::Name), ScreenText(entry.name));
  lines.emplace_back(settings::LabelText(settings::Label::Kind), KindText(entry.kind));
  lines.emplace_back(settings::LabelText(settings::Label::Locator), entry.locator);
  lines.emplace_back(settings::LabelText(settings::Label::Latitude), AngleLine(entry.latitude, true));
  lines.emplace_back(settings::LabelText(settings::Label::Longitude), AngleLine(entry.longitude, false));
  lines.emplace_back(settings::LabelText(settings::Label::Province), ScreenText(entry.province));
  if (entry.value) lines.emplace_back(entry.valueLabel + ":", entry.valueText);
}

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Degrees(double value) { return Fixed(value, 1) + "\xC2\xB0"; }

std::string KmAndMiles(double km) { return Fixed(km, 1) + " km (" + Fixed(km / geo::kKmPerMile, 1) + " mi)"; }

// Decimal degrees with four decimals: about ten metres.
std::string ShortDegrees(double seconds) { return Fixed(seconds / 3600.0, 4); }

// The columns of a listed entry; the name's width is the list's.
constexpr size_t kValueWidth = 9;  // 2,617,150
std::vector<std::string> ListColumns(const EntryAnswer& entry) {
  return {ScreenText(entry.name),
          std::to_string(entry.kind),
          "(" + entry.provinceCode + ")",
          entry.locator,
          PadLeft(ShortDegrees(entry.latitude), 7),
          PadLeft(ShortDegrees(entry.longitude), 7),
          entry.value ? PadLeft(entry.valueText, kValueWidth) : std::string()};
}

std::string ListLine(const std::vector<std::string>& columns, size_t nameWidth) {
  std::string line = PadTo(columns[0], nameWidth + 1);
  for (size_t i = 1; i < columns.size(); ++i) line += " " + columns[i];
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

std::string ScreenText(std::string_view cp437Text) {
  std::string out;
  for (char c : cp437Text) {
    // The screen shows byte 0 as a blank cell.
    text::AppendUtf8(out, c == '\0' ? U' ' : cp437::ToUnicode(static_cast<uint8_t>(c)));
  }
  return out;
}

std::string SafeText(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const text::Utf8Char c = text::DecodeUtf8(utf8, i);
    if (c.status != text::Utf8Status::Valid) {
      text::AppendUtf8(out, U'\uFFFD');
      ++i;
    } else if (c.codePoint < 0x20 || c.codePoint == 0x7F) {
      text::AppendUtf8(out, c.codePoint == 0 ? U' ' : cp437::ToUnicode(static_cast<uint8_t>(c.codePoint)));
      ++i;
    } else {
      out.append(utf8.substr(i, c.length));
      i += c.length;
    }
  }
  return out;
}

std::string EntryShortName(const EntryAnswer& entry) { return ScreenText(entry.name) + " (" + entry.provinceCode + ")"; }

std::string EntryText(const EntryAnswer& entry) {
  Lines lines;
  AddEntryLines(lines, entry);
  return Block(lines);
}

std::string EntryListLine(const EntryAnswer& entry) {
  const std::vector<std::string> columns = ListColumns(entry);
  return ListLine(columns, Width(columns[0]));
}

std::string EntryListLine(const EntryAnswer& entry, size_t nameWidth) { return ListLine(ListColumns(entry), nameWidth); }

std::string EntryListText(const std::vector<EntryAnswer>& entries) {
  std::vector<std::vector<std::string>> rows;
  size_t nameWidth = 0;
  for (const EntryAnswer& entry : entries) {
    rows.push_back(ListColumns(entry));
    nameWidth = std::max(nameWidth, Width(rows.back()[0]));
  }
  std::string out;
  for (const auto& row : rows) out += ListLine(row, nameWidth) + "\n";
  return out;
}

std::string NearText(const NearAnswer& near) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Near), PlaceLine(near.targetLocator, near.targetLatitude, near.targetLongitude));
  AddEntryLines(lines, near.town);
  lines.emplace_back(settings::LabelText(settings::Label::Distance), Fixed(near.distanceKm, 1) + " km");
  lines.emplace_back(settings::LabelText(settings::Label::Bearing), Degrees(near.bearingDegrees));
  if (const std::string in = InComuneText(near); !in.empty())
    lines.emplace_back(settings::LabelText(settings::Label::InComune), in);
  return Block(lines);
}

std::string NearLine(const NearAnswer& near) {
  std::string line = near.targetLocator + "  " + EntryListLine(near.town) + "  " + Fixed(near.distanceKm, 1) + " km  " +
                     Degrees(near.bearingDegrees);
  if (const std::string in = InComuneText(near); !in.empty()) line += "  " + in;
  return line;
}

std::string PointText(const PointAnswer& point) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Locator), point.locator);
  lines.emplace_back(settings::LabelText(settings::Label::Latitude), AngleLine(point.latitude, true));
  lines.emplace_back(settings::LabelText(settings::Label::Longitude), AngleLine(point.longitude, false));
  if (point.showCentre) {
    lines.emplace_back(settings::LabelText(settings::Label::CentreLatitude), AngleLine(point.centreLatitude, true));
    lines.emplace_back(settings::LabelText(settings::Label::CentreLongitude), AngleLine(point.centreLongitude, false));
  }
  return Block(lines);
}

std::string PointLine(const PointAnswer& point) {
  return point.locator + "  " + DecimalDegrees(point.centreLatitude) + "  " + DecimalDegrees(point.centreLongitude);
}

std::string DistanceText(const DistanceAnswer& distance) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::From),
                     PlaceLine(distance.from.locator, distance.from.latitude, distance.from.longitude));
  lines.emplace_back(settings::LabelText(settings::Label::To), PlaceLine(distance.to.locator, distance.to.latitude, distance.to.longitude));
  lines.emplace_back(settings::LabelText(settings::Label::Distance), KmAndMiles(distance.course.km));
  lines.emplace_back(settings::LabelText(settings::Label::Bearing), Degrees(distance.course.bearingDegrees));
  lines.emplace_back(settings::LabelText(settings::Label::ReverseBearing), Degrees(distance.reverseBearingDegrees));
  lines.emplace_back(settings::LabelText(settings::Label::EarthRadius), Fixed(geo::kEarthRadiusKm, 0) + " km");
  return Block(lines);
}

std::string DistanceLine(const DistanceAnswer& distance) {
  return distance.from.locator + "  " + distance.to.locator + "  " + Fixed(distance.course.km, 1) + " km  " +
         Fixed(distance.course.km / geo::kKmPerMile, 1) + " mi  " + Degrees(distance.course.bearingDegrees) + "  " +
         Degrees(distance.reverseBearingDegrees);
}

std::string InComuneText(const NearAnswer& near) {
  if (!near.place) return "";
  const PlaceAnswer& place = *near.place;
  if (place.kind != PlaceAnswer::Kind::Comune) return OffItalyText(place, near.targetLocator);
  std::string text = place.comune.name + " (" + place.comune.provinceCode + ")";
  if (near.otherComune.value_or(false)) text += ", " + settings::Phrase(settings::Say::AnotherComune);
  return text;
}

namespace {

std::string IstatText(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%06u", code);
  return text;
}

std::string ProvinceAndRegion(const ComuneAnswer& comune) {
  return comune.provinceName + " (" + comune.provinceCode + "), " + comune.region;
}

std::string CornersText(const SquareAnswer& square) {
  const double north = square.southSeconds + square.heightSeconds, east = square.westSeconds + square.widthSeconds;
  return DmsText(square.southSeconds, 'N', 'S') + " " + DmsText(square.westSeconds, 'E', 'W') + " - " +
         DmsText(north, 'N', 'S') + " " + DmsText(east, 'E', 'W');
}

// "  12.3%", right-aligned to "100.0%".
std::string PercentColumn(int tenths) { return PadLeft(PercentText(tenths) + "%", 6); }

}  // namespace

std::string WhereText(const WhereAnswer& where) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Point),
                     PlaceLine(where.targetLocator, where.targetLatitude, where.targetLongitude));
  lines.emplace_back(settings::LabelText(settings::Label::Comune), where.comune.name);
  lines.emplace_back(settings::LabelText(settings::Label::IstatCode), IstatText(where.comune.istat));
  lines.emplace_back(settings::LabelText(settings::Label::Province), ProvinceAndRegion(where.comune));
  if (where.hasNearest) {
    lines.emplace_back(settings::LabelText(settings::Label::NearestSeat), EntryShortName(where.nearest));
    lines.emplace_back(settings::LabelText(settings::Label::Distance), Fixed(where.nearestKm, 1) + " km");
    lines.emplace_back(settings::LabelText(settings::Label::Bearing), Degrees(where.nearestBearingDegrees));
  }
  return Block(lines);
}

std::string WhereLine(const WhereAnswer& where) {
  std::string line = where.targetLocator + "  " + where.comune.name + " (" + where.comune.provinceCode + ") " +
                     IstatText(where.comune.istat) + " " + where.comune.region;
  if (where.hasNearest)
    line += "  " + EntryShortName(where.nearest) + " " + Fixed(where.nearestKm, 1) + " km " +
            Degrees(where.nearestBearingDegrees);
  return line;
}

std::string SquareText(const SquareAnswer& square) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Square), square.locator + "  " + CornersText(square));
  lines.emplace_back(settings::LabelText(settings::Label::CellArea), Fixed(square.cellKm2, 1) + " km\xC2\xB2");
  auto list = [&](settings::Label label, const std::vector<ShareAnswer>& shares, bool comuni) {
    std::string name = settings::LabelText(label);
    for (const ShareAnswer& share : shares) {
      const ComuneAnswer& c = share.comune;
      const std::string what = comuni ? c.name + " (" + c.provinceCode + ") " + IstatText(c.istat)
                                      : c.provinceCode + "  " + c.provinceName + ", " + c.region;
      lines.emplace_back(name, PercentColumn(share.tenths) + "  " + what);
      name.clear();
    }
  };
  list(settings::Label::Provinces, square.provinces, false);
  list(settings::Label::Comuni, square.comuni, true);
  // The sea and abroad when they count in the totals.
  if (square.sea.tenths > 0) lines.emplace_back(settings::LabelText(settings::Label::Sea), PercentColumn(square.sea.tenths));
  if (square.abroad.tenths > 0)
    lines.emplace_back(settings::LabelText(settings::Label::Abroad), PercentColumn(square.abroad.tenths));
  return Block(lines);
}

}  // namespace queries
