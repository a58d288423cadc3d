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
#include "queries/answer_text.h"
#include "queries/find_query.h"
#include "queries/square_query.h"
#include "settings/query_texts.h"
#include "text/utf8.h"

namespace queries {
namespace {

JsonValue Text(std::string text) { return JsonValue{std::move(text), JsonValue::Type::String}; }

JsonValue Number(std::string digits) { return JsonValue{std::move(digits), JsonValue::Type::Number}; }

JsonValue Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Number(text);
}

JsonValue Cp437(std::string text) { return JsonValue{std::move(text), JsonValue::Type::Cp437}; }

JsonValue Null() { return JsonValue{"", JsonValue::Type::Null}; }

JsonValue Degrees(double angle) { return Number(DecimalDegrees(angle)); }

void AddPoint(Record& record, const std::string& prefix, double latitude, double longitude) {
  // "latitude" alone, or "centreLatitude" after a prefix.
  auto key = [&](const char* lower, const char* upper) { return prefix.empty() ? std::string(lower) : prefix + upper; };
  record.emplace_back(key("latitude", "Latitude"), Degrees(latitude));
  record.emplace_back(key("longitude", "Longitude"), Degrees(longitude));
  record.emplace_back(key("latitudeDms", "LatitudeDms"), Text(DmsText(latitude, 'N', 'S')));
  record.emplace_back(key("longitudeDms", "LongitudeDms"), Text(DmsText(longitude, 'E', 'W')));
}

void AddEntry(Record& record, const EntryAnswer& entry) {
  record.emplace_back("name", Cp437(entry.name));
  record.emplace_back("kind", Number(std::to_string(entry.kind)));
  record.emplace_back("kindName", Text(settings::KindName(entry.kind)));
  record.emplace_back("locator", Text(entry.locator));
  AddPoint(record, "", entry.latitude, entry.longitude);
  record.emplace_back("province", Cp437(entry.province));
  record.emplace_back("valueLabel", entry.value ? Text(entry.valueLabel) : Null());
  record.emplace_back("value", entry.value ? Number(std::to_string(*entry.value)) : Null());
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

void AppendHex4(std::string& out, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", value);
  out += text;
}

// The string in JSON's quotes, escaped, appended where it goes.
void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          AppendHex4(out, byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

Record EntryFields(const EntryAnswer& entry) {
  Record record;
  AddEntry(record, entry);
  return record;
}

Record FindFields(const FindAnswer& find, const EntryAnswer& entry) {
  Record record = EntryFields(entry);
  record.emplace_back("match", Text(MatchName(find.match)));
  std::string also;
  for (const EntryAnswer& other : find.also) also += (also.empty() ? "" : "; ") + EntryShortName(other);
  record.emplace_back("also", also.empty() ? Null() : Text(also));
  return record;
}

Record NearFields(const NearAnswer& near) {
  Record record;
  record.emplace_back("targetLocator", Text(near.targetLocator));
  AddPoint(record, "target", near.targetLatitude, near.targetLongitude);
  AddEntry(record, near.town);
  record.emplace_back("distanceKm", Fixed(near.distanceKm, 3));
  record.emplace_back("bearingDegrees", Fixed(near.bearingDegrees, 1));
  record.emplace_back("search", Text(near.menuBox ? "menuBox" : "distance"));
  AddInComune(record, near);
  return record;
}

Record WhereFields(const WhereAnswer& where) {
  Record record;
  record.emplace_back("targetLocator", Text(where.targetLocator));
  AddPoint(record, "target", where.targetLatitude, where.targetLongitude);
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
  record.emplace_back("locator", Text(point.locator));
  AddPoint(record, "", point.latitude, point.longitude);
  if (point.showCentre) AddPoint(record, "centre", point.centreLatitude, point.centreLongitude);
  return record;
}

Record DistanceFields(const DistanceAnswer& distance) {
  Record record;
  record.emplace_back("from", Text(distance.from.locator));
  AddPoint(record, "from", distance.from.latitude, distance.from.longitude);
  record.emplace_back("to", Text(distance.to.locator));
  AddPoint(record, "to", distance.to.latitude, distance.to.longitude);
  record.emplace_back("distanceKm", Fixed(distance.course.km, 3));
  record.emplace_back("distanceMiles", Fixed(distance.course.km / geo::kKmPerMile, 3));
  record.emplace_back("bearingDegrees", Fixed(distance.course.bearingDegrees, 1));
  record.emplace_back("reverseBearingDegrees", Fixed(distance.reverseBearingDegrees, 1));
  record.emplace_back("earthRadiusKm", Fixed(geo::kEarthRadiusKm, 0));
  return record;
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
  out.reserve(512);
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
  return out + "}";
}

std::string JsonArray(const std::vector<Record>& records) {
  if (records.empty()) return "[]\n";
  std::string out = "[\n";
  for (size_t i = 0; i < records.size(); ++i) out += JsonObject(records[i]) + (i + 1 < records.size() ? ",\n" : "\n");
  return out + "]\n";
}

std::string CsvField(std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvHeader(const Record& record) {
  std::string out;
  for (size_t i = 0; i < record.size(); ++i) out += (i > 0 ? "," : "") + CsvField(record[i].first);
  return out + "\n";
}

std::string CsvRow(const Record& record) {
  std::string out;
  for (size_t i = 0; i < record.size(); ++i) {
    const JsonValue& value = record[i].second;
    out += (i > 0 ? "," : "") + CsvField(value.type == JsonValue::Type::Cp437 ? ScreenText(value.text) : value.text);
  }
  return out + "\n";
}

std::string CsvTable(const std::vector<Record>& records) {
  if (records.empty()) return "";
  std::string out = CsvHeader(records.front());
  for (const Record& record : records) out += CsvRow(record);
  return out;
}

}  // namespace queries
