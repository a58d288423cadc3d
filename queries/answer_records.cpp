// Answers as records of keys and values for programs: JSON and CSV. The
// keys stay the same in every language; the texts are in the language of
// the session.
#include "queries/answer_records.h"

#include <cstdio>
#include <string>
#include <vector>

#include "geo/great_circle.h"
#include "platform/cp437/cp437.h"
#include "queries/angle_print.h"
#include "queries/number_print.h"
#include "queries/answer_text.h"
#include "queries/find_query.h"
#include "queries/square_query.h"
#include "settings/query_texts.h"
#include "text/printable.h"
#include "text/utf8.h"

namespace queries {
namespace {

JsonValue Text(std::string text) { return JsonValue{std::move(text), JsonValue::Type::String}; }

JsonValue Number(std::string digits) { return JsonValue{std::move(digits), JsonValue::Type::Number}; }

JsonValue Fixed(double value, int decimals) { return Number(FixedText(value, decimals)); }

JsonValue Cp437(std::string text) { return JsonValue{std::move(text), JsonValue::Type::Cp437}; }

JsonValue Null() { return JsonValue{"", JsonValue::Type::Null}; }

JsonValue Degrees(double angle) { return Number(DecimalDegrees(angle)); }

// The keys of a point's four fields: "latitude" alone, or after a prefix
// ("centreLatitude").
struct PointKeys {
  std::string_view latitude, longitude, latitudeDms, longitudeDms;
};
constexpr PointKeys kPointKeys{"latitude", "longitude", "latitudeDms", "longitudeDms"};
constexpr PointKeys kTargetKeys{"targetLatitude", "targetLongitude", "targetLatitudeDms", "targetLongitudeDms"};
constexpr PointKeys kCentreKeys{"centreLatitude", "centreLongitude", "centreLatitudeDms", "centreLongitudeDms"};
constexpr PointKeys kFromKeys{"fromLatitude", "fromLongitude", "fromLatitudeDms", "fromLongitudeDms"};
constexpr PointKeys kToKeys{"toLatitude", "toLongitude", "toLatitudeDms", "toLongitudeDms"};

void AddPoint(Record& record, const PointKeys& keys, double latitude, double longitude) {
  record.emplace_back(keys.latitude, Degrees(latitude));
  record.emplace_back(keys.longitude, Degrees(longitude));
  record.emplace_back(keys.latitudeDms, Text(DmsText(latitude, 'N', 'S')));
  record.emplace_back(keys.longitudeDms, Text(DmsText(longitude, 'E', 'W')));
}

// Room for the fields of the largest answer, so that none is moved.
constexpr size_t kMostFields = 32;

void AddEntry(Record& record, const EntryAnswer& entry) {
  record.emplace_back("name", Cp437(entry.name));
  record.emplace_back("kind", Number(std::to_string(entry.kind)));
  record.emplace_back("kindName", Text(settings::KindName(entry.kind)));
  record.emplace_back("locator", Text(entry.locator));
  AddPoint(record, kPointKeys, entry.latitude, entry.longitude);
  record.emplace_back("province", Cp437(entry.province));
  record.emplace_back("valueLabel", entry.value ? Text(entry.valueLabel) : Null());
  record.emplace_back("value", entry.value ? Number(std::to_string(*entry.value)) : Null());
}

// Today's province and comune, after every field the answers had before
// them, so that the columns of a CSV reader stay where they were.
void AddToday(Record& record, const EntryAnswer& entry) {
  const TodayPlace& today = entry.today;
  auto text = [](const std::string& value) { return value.empty() ? Null() : Text(value); };
  record.emplace_back("provinceCode", text(today.provinceCode));
  record.emplace_back("provinceName", text(today.provinceName));
  record.emplace_back("region", text(today.region));
  record.emplace_back("istatCode", text(today.istatCode));
  record.emplace_back("comune", text(today.comune));
}

JsonValue Boolean(bool value) { return Number(value ? "true" : "false"); }

JsonValue IstatCode(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%06u", code);
  return Text(text);
}

// The comune a point lies in, as --near gives it: null where the area file
// cannot tell, at sea or abroad.
void AddInComune(Record& record, const NearAnswer& near) {
  const bool inComune = near.place && near.place->kind == PlaceAnswer::Kind::Comune;
  record.emplace_back("inComune", inComune ? Text(near.place->comune.name) : Null());
  record.emplace_back("inProvince", inComune ? Text(near.place->comune.provinceCode) : Null());
  record.emplace_back("otherComune", near.otherComune ? Boolean(*near.otherComune) : Null());
}

}  // namespace

Record EntryFields(const EntryAnswer& entry) {
  Record record;
  record.reserve(kMostFields);
  AddEntry(record, entry);
  AddToday(record, entry);
  return record;
}

Record FindFields(const FindAnswer& find, const EntryAnswer& entry) {
  Record record;
  AddEntry(record, entry);
  record.emplace_back("match", Text(MatchName(find.match)));
  std::string also;
  for (const EntryAnswer& other : find.also) also += (also.empty() ? "" : "; ") + EntryShortName(other);
  record.emplace_back("also", also.empty() ? Null() : Text(also));
  AddToday(record, entry);
  return record;
}

Record NearFields(const NearAnswer& near) {
  Record record;
  record.reserve(kMostFields);
  record.emplace_back("targetLocator", Text(near.targetLocator));
  AddPoint(record, kTargetKeys, near.targetLatitude, near.targetLongitude);
  AddEntry(record, near.town);
  record.emplace_back("distanceKm", Fixed(near.distanceKm, 3));
  record.emplace_back("bearingDegrees", Fixed(near.bearingDegrees, 1));
  record.emplace_back("search", Text(near.menuBox ? "menuBox" : "distance"));
  AddToday(record, near.town);
  AddInComune(record, near);
  return record;
}

Record WhereFields(const WhereAnswer& where) {
  Record record;
  record.reserve(kMostFields);
  record.emplace_back("targetLocator", Text(where.targetLocator));
  AddPoint(record, kTargetKeys, where.targetLatitude, where.targetLongitude);
  record.emplace_back("comune", Text(where.comune.name));
  record.emplace_back("istatCode", IstatCode(where.comune.istat));
  record.emplace_back("provinceCode", Text(where.comune.provinceCode));
  record.emplace_back("provinceName", Text(where.comune.provinceName));
  record.emplace_back("region", Text(where.comune.region));
  record.emplace_back("nearestName", where.hasNearest ? Cp437(where.nearest.name) : Null());
  record.emplace_back("nearestDistanceKm", where.hasNearest ? Fixed(where.nearestKm, 3) : Null());
  record.emplace_back("nearestBearingDegrees", where.hasNearest ? Fixed(where.nearestBearingDegrees, 1) : Null());
  return record;
}

std::vector<Record> SquareRecords(const SquareAnswer& square) {
  std::vector<Record> records;
  auto add = [&](const ShareAnswer& share) {
    static constexpr const char* kParts[] = {"province", "comune", "sea", "abroad"};
    const bool comune = share.part == ShareAnswer::Part::Comune;
    const bool province = comune || share.part == ShareAnswer::Part::Province;
    Record record;
    record.emplace_back("locator", Text(square.locator));
    record.emplace_back("part", Text(kParts[static_cast<int>(share.part)]));
    record.emplace_back("comune", comune ? Text(share.comune.name) : Null());
    record.emplace_back("istatCode", comune ? IstatCode(share.comune.istat) : Null());
    record.emplace_back("provinceCode", province ? Text(share.comune.provinceCode) : Null());
    record.emplace_back("provinceName", province ? Text(share.comune.provinceName) : Null());
    record.emplace_back("region", province ? Text(share.comune.region) : Null());
    record.emplace_back("percent", Number(PercentText(share.tenths)));
    record.emplace_back("areaKm2", Fixed(share.areaKm2, 3));
    records.push_back(std::move(record));
  };
  for (const ShareAnswer& share : square.provinces) add(share);
  for (const ShareAnswer& share : square.comuni) add(share);
  add(square.sea);
  add(square.abroad);
  return records;
}

Record PointFields(const PointAnswer& point) {
  Record record;
  record.reserve(kMostFields);
  record.emplace_back("locator", Text(point.locator));
  AddPoint(record, kPointKeys, point.latitude, point.longitude);
  if (point.showCentre) AddPoint(record, kCentreKeys, point.centreLatitude, point.centreLongitude);
  return record;
}

Record DistanceFields(const DistanceAnswer& distance) {
  Record record;
  record.reserve(kMostFields);
  record.emplace_back("from", Text(distance.from.locator));
  AddPoint(record, kFromKeys, distance.from.latitude, distance.from.longitude);
  record.emplace_back("to", Text(distance.to.locator));
  AddPoint(record, kToKeys, distance.to.latitude, distance.to.longitude);
  record.emplace_back("distanceKm", Fixed(distance.course.km, 3));
  record.emplace_back("distanceMiles", Fixed(distance.course.km / geo::kKmPerMile, 3));
  record.emplace_back("bearingDegrees", Fixed(distance.course.bearingDegrees, 1));
  record.emplace_back("reverseBearingDegrees", Fixed(distance.reverseBearingDegrees, 1));
  record.emplace_back("earthRadiusKm", Fixed(geo::kEarthRadiusKm, 0));
  return record;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  size_t i = 0;
  while (i < utf8.size()) {
    // A run of plain ASCII at once.
    size_t run = i;
    while (run < utf8.size()) {
      const auto byte = static_cast<unsigned char>(utf8[run]);
      if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') break;
      ++run;
    }
    out.append(utf8.substr(i, run - i));
    i = run;
    if (i == utf8.size()) break;
    const text::Utf8Char c = text::DecodeUtf8(utf8, i);
    if (c.status != text::Utf8Status::Valid) {
      // What is not UTF-8 never reaches the output.
      text::AppendUtf8(out, U'\uFFFD');
    } else if (c.codePoint == U'"') {
      out += "\\\"";
    } else if (c.codePoint == U'\\') {
      out += "\\\\";
    } else if (text::IsControlCharacter(c.codePoint)) {
      text::AppendControlEscape(out, c.codePoint);
    } else {
      out.append(utf8.substr(i, c.length));
    }
    i += c.length;
  }
  out += '"';
}

std::string JsonString(std::string_view utf8) {
  std::string out;
  AppendJsonString(out, utf8);
  return out;
}

std::string JsonCp437String(std::string_view cp437Text) {
  std::string utf8;
  for (char c : cp437Text) {
    const auto byte = static_cast<uint8_t>(c);
    // Control bytes stay control characters, for JsonString to escape.
    if (byte < 0x20) {
      utf8 += c;
    } else {
      text::AppendUtf8(utf8, cp437::ToUnicode(byte));
    }
  }
  return JsonString(utf8);
}

std::string JsonObject(const Record& record) {
  std::string out = "{";
  for (size_t i = 0; i < record.size(); ++i) {
    const auto& [key, value] = record[i];
    if (i > 0) out += ',';
    AppendJsonString(out, key);
    out += ':';
    switch (value.type) {
      case JsonValue::Type::String:
        AppendJsonString(out, value.text);
        break;
      case JsonValue::Type::Cp437:
        out += JsonCp437String(value.text);
        break;
      case JsonValue::Type::Number:
        out += value.text;
        break;
      case JsonValue::Type::Null:
        out += "null";
        break;
    }
  }
  out += '}';
  return out;
}

std::string JsonArray(const std::vector<Record>& records) {
  if (records.empty()) return "[]\n";
  std::string out = "[\n";
  for (size_t i = 0; i < records.size(); ++i) out += JsonObject(records[i]) + (i + 1 < records.size() ? ",\n" : "\n");
  return out + "]\n";
}

void AppendCsvField(std::string& out, std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(utf8);
    return;
  }
  out += '"';
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvField(std::string_view utf8) {
  std::string out;
  AppendCsvField(out, utf8);
  return out;
}

std::string CsvHeader(const Record& record) {
  std::string out;
  for (size_t i = 0; i < record.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, record[i].first);
  }
  return out + "\n";
}

std::string CsvRow(const Record& record) {
  std::string out;
  for (size_t i = 0; i < record.size(); ++i) {
    const JsonValue& value = record[i].second;
    if (i > 0) out += ',';
    AppendCsvField(out, value.type == JsonValue::Type::Cp437 ? ScreenText(value.text) : value.text);
  }
  out += '\n';
  return out;
}

std::string CsvTable(const std::vector<Record>& records) {
  if (records.empty()) return "";
  std::string out = CsvHeader(records.front());
  for (const Record& record : records) out += CsvRow(record);
  return out;
}

}  // namespace queries
