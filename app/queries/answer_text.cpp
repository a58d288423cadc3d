// Answers as aligned text for a person to read.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/queries/query_parts.h"

namespace queries {
namespace {

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
size_t Width(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string PadTo(std::string text, size_t width) {
  const size_t have = Width(text);
  if (have < width) text.append(width - have, ' ');
  return text;
}

using Lines = std::vector<std::pair<std::string, std::string>>;

std::string Block(const Lines& lines) {
  size_t width = 0;
  for (const auto& [label, value] : lines) width = std::max(width, Width(label));
  std::string out;
  for (const auto& [label, value] : lines) out += PadTo(label, width + 2) + value + "\n";
  return out;
}

// 41°53'45" North, with the panel's word for the hemisphere.
std::string DmsInWords(geo::ArcSeconds angle, bool latitude) {
  std::string text = latitude ? DmsText(angle, 'N', 'S') : DmsText(angle, 'E', 'W');
  text.pop_back();
  return text + " " + HemisphereWord(angle, latitude);
}

std::string AngleLine(geo::ArcSeconds angle, bool latitude) {
  return PadTo(DmsInWords(angle, latitude), 17) + DecimalDegrees(angle);
}

std::string PlaceLine(const std::string& locator, geo::ArcSeconds latitude, geo::ArcSeconds longitude) {
  return locator + "  " + DmsInWords(latitude, true) + "  " + DmsInWords(longitude, false);
}

std::string KindText(towndb::EntryKind kind) { return KindName(kind) + " (" + std::to_string(kind) + ")"; }

void AddEntryLines(Lines& lines, const EntryAnswer& entry) {
  lines.emplace_back(LabelText(Label::Name), entry.name);
  lines.emplace_back(LabelText(Label::Kind), KindText(entry.kind));
  lines.emplace_back(LabelText(Label::Locator), entry.locator);
  lines.emplace_back(LabelText(Label::Latitude), AngleLine(entry.latitude, true));
  lines.emplace_back(LabelText(Label::Longitude), AngleLine(entry.longitude, false));
  lines.emplace_back(LabelText(Label::Province), entry.province);
  if (entry.value) lines.emplace_back(entry.valueLabel + ":", entry.valueText);
}

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string EntryText(const EntryAnswer& entry) {
  Lines lines;
  AddEntryLines(lines, entry);
  return Block(lines);
}

std::string EntryListText(const std::vector<EntryAnswer>& entries) {
  std::vector<std::vector<std::string>> rows;
  for (const EntryAnswer& entry : entries) {
    rows.push_back({entry.name, KindText(entry.kind), entry.locator, DmsText(entry.latitude, 'N', 'S'),
                    DmsText(entry.longitude, 'E', 'W'), entry.province,
                    entry.value ? entry.valueLabel + ": " + entry.valueText : std::string()});
  }
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += i + 1 < row.size() ? PadTo(row[i], widths[i] + 2) : row[i];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string NearText(const NearAnswer& near) {
  Lines lines;
  lines.emplace_back(LabelText(Label::Near), PlaceLine(near.targetLocator, near.targetLatitude, near.targetLongitude));
  AddEntryLines(lines, near.town);
  lines.emplace_back(LabelText(Label::Distance), Fixed(near.distanceKm, 1) + " km");
  return Block(lines);
}

std::string PointText(const PointAnswer& point) {
  Lines lines;
  lines.emplace_back(LabelText(Label::Locator), point.locator);
  lines.emplace_back(LabelText(Label::Latitude), AngleLine(point.latitude, true));
  lines.emplace_back(LabelText(Label::Longitude), AngleLine(point.longitude, false));
  if (point.showCentre) {
    lines.emplace_back(LabelText(Label::CentreLatitude), AngleLine(point.centreLatitude, true));
    lines.emplace_back(LabelText(Label::CentreLongitude), AngleLine(point.centreLongitude, false));
  }
  return Block(lines);
}

std::string DistanceText(const DistanceAnswer& distance) {
  Lines lines;
  lines.emplace_back(LabelText(Label::From),
                     PlaceLine(distance.from.locator, distance.from.latitude, distance.from.longitude));
  lines.emplace_back(LabelText(Label::To), PlaceLine(distance.to.locator, distance.to.latitude, distance.to.longitude));
  lines.emplace_back(LabelText(Label::Distance), Fixed(distance.course.km, 1) + " km");
  lines.emplace_back(LabelText(Label::Bearing), Fixed(distance.course.bearingDegrees, 1) + "\xC2\xB0");
  lines.emplace_back(LabelText(Label::EarthRadius), Fixed(kEarthRadiusKm, 0) + " km");
  return Block(lines);
}

}  // namespace queries
