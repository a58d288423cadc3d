#include "logbook/awards_print.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "logbook/provinces.h"
#include "queries/answer_records.h"
#include "settings/logbook_texts.h"

namespace logbook {
namespace {

using settings::LogPhrase;
using settings::LogSay;

constexpr size_t kWidth = 80;
constexpr size_t kNameWidth = 22;
// Where each mark of a row stands, under its heading: W/C, CW, phone,
// digital, then the nine bands.
constexpr size_t kMarkColumns[] = {28, 33, 36, 40, 45, 49, 52, 55, 58, 61, 64, 67, 70};

size_t Width(std::string_view utf8) {
  size_t width = 0;
  for (unsigned char c : utf8) width += (c & 0xC0) != 0x80;
  return width;
}

std::string Padded(std::string_view utf8, size_t width) {
  std::string text;
  size_t shown = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80 && shown == width) break;
    shown += (c & 0xC0) != 0x80;
    text += utf8[i];
  }
  return text + std::string(width - shown, ' ');
}

char Mark(bool worked, bool confirmed) { return confirmed ? 'C' : worked ? 'W' : '.'; }

std::string Bits(uint16_t worked, uint16_t confirmed, size_t bit) {
  return std::string(1, Mark((worked >> bit) & 1, (confirmed >> bit) & 1));
}

// A heading, then the words joined by spaces in lines of at most the width.
std::string Wrapped(const std::vector<std::string>& words, const std::string& heading) {
  std::string text = heading + "\n", line = " ";
  for (const std::string& word : words) {
    if (line.size() > 1 && Width(line) + 1 + Width(word) > kWidth) {
      text += line + "\n";
      line = " ";
    }
    line += " " + word;
  }
  if (line.size() > 1) text += line + "\n";
  return text;
}

std::vector<std::string> MissingCodes(const AwardTally& tally) {
  std::vector<std::string> missing;
  for (const Subdivision& subdivision : Subdivisions()) {
    const std::string code(subdivision.code);
    if (!InForceToday(code)) continue;
    const auto found = tally.provinces.find(code);
    if (found == tally.provinces.end() || !found->second.worked) missing.push_back(code);
  }
  std::sort(missing.begin(), missing.end());
  return missing;
}

std::string IstatText(uint32_t istat) {
  char text[16];
  std::snprintf(text, sizeof text, "%06u", istat);
  return text;
}

const char* kModeKeys[] = {"cw", "phone", "digital"};

std::string MarkWord(bool worked, bool confirmed) { return confirmed ? "confirmed" : worked ? "worked" : ""; }

}  // namespace

std::string AwardsText(const AwardTally& tally) {
  std::string text = LogPhrase(LogSay::AwardTitle) + "\n";
  text += LogPhrase(LogSay::AwardCounts, std::to_string(WorkedInForce(tally, false)),
                    std::to_string(WorkedInForce(tally, true))) +
          "\n\n";
  text += LogPhrase(LogSay::AwardHeading) + "\n";
  std::vector<std::string> noLonger, otherBands;
  for (const auto& [code, province] : tally.provinces) {
    if (province.otherBands) otherBands.push_back(code);
    if (!province.worked) continue;
    if (!InForceToday(code)) {
      noLonger.push_back(code + " " + Mark(province.worked, province.confirmed));
      continue;
    }
    std::string row = Padded(code, 4) + " " + Padded(ProvinceName(code), kNameWidth);
    std::vector<std::string> marks = {std::string(1, Mark(province.worked, province.confirmed))};
    for (size_t m = 0; m < kModeClasses; ++m) marks.push_back(Bits(province.modesWorked, province.modesConfirmed, m));
    for (size_t b = 0; b < kHfBands.size(); ++b) marks.push_back(Bits(province.bandsWorked, province.bandsConfirmed, b));
    for (size_t i = 0; i < marks.size(); ++i) {
      while (Width(row) < kMarkColumns[i]) row += ' ';
      row += marks[i];
    }
    text += row + "\n";
  }
  if (!noLonger.empty()) text += "\n" + Wrapped(noLonger, LogPhrase(LogSay::AwardNoLonger) + ":");
  const std::vector<std::string> missing = MissingCodes(tally);
  text += "\n";
  if (missing.empty()) text += LogPhrase(LogSay::AwardNoneMissing) + "\n";
  else text += Wrapped(missing, LogPhrase(LogSay::AwardMissing, std::to_string(missing.size())));
  if (!otherBands.empty()) text += "\n" + Wrapped(otherBands, LogPhrase(LogSay::AwardOtherBands));
  if (tally.italianWithoutProvince > 0) {
    text += "\n" + LogPhrase(LogSay::AwardNotCounted, std::to_string(tally.italianWithoutProvince)) + "\n";
  }
  text += "\n" + LogPhrase(LogSay::AwardExtract) + "\n" + LogPhrase(LogSay::AwardExtractHeading) + "\n";
  for (const auto& [code, province] : tally.provinces) {
    if (!province.hasExtract) continue;
    const ExtractLine& e = province.extract;
    text += Padded(code, 5) + Padded(e.call, 14) + Padded(e.date, 12) + Padded(e.band, 6) + Padded(e.mode, 8) +
            (e.confirmed ? "Y" : "N") + "\n";
  }
  int confirmedComuni = 0;
  for (const auto& [istat, comune] : tally.comuni) confirmedComuni += comune.confirmed;
  text += "\n" + LogPhrase(LogSay::AwardComuni, std::to_string(tally.comuni.size()), std::to_string(confirmedComuni)) + "\n";
  if (!tally.comuni.empty()) text += LogPhrase(LogSay::AwardComuniHeading) + "\n";
  for (const auto& [istat, comune] : tally.comuni) {
    text += IstatText(istat) + "  " + Mark(comune.worked, comune.confirmed) + "  " + Padded(comune.name, 70) + "\n";
  }
  // No line runs past the width: the last column's blanks go.
  std::string trimmed;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    trimmed += line + "\n";
    start = end + 1;
  }
  return trimmed;
}

std::string AwardsJson(const AwardTally& tally) {
  using queries::JsonString;
  std::string json = "{\n  \"worked\": " + std::to_string(WorkedInForce(tally, false)) +
                     ",\n  \"confirmed\": " + std::to_string(WorkedInForce(tally, true)) + ",\n  \"inForce\": 107";
  json += ",\n  \"withoutProvince\": " + std::to_string(tally.italianWithoutProvince) + ",\n  \"provinces\": [";
  bool first = true;
  for (const auto& [code, province] : tally.provinces) {
    json += std::string(first ? "\n" : ",\n") + "    {\"code\": " + JsonString(code) + ", \"name\": " +
            JsonString(ProvinceName(code)) + ", \"inForce\": " + (InForceToday(code) ? "true" : "false") +
            ", \"worked\": " + (province.worked ? "true" : "false") +
            ", \"confirmed\": " + (province.confirmed ? "true" : "false") + ", \"modes\": {";
    for (size_t m = 0; m < kModeClasses; ++m) {
      const std::string word = MarkWord((province.modesWorked >> m) & 1, (province.modesConfirmed >> m) & 1);
      json += std::string(m ? ", " : "") + JsonString(kModeKeys[m]) + ": " + (word.empty() ? "null" : JsonString(word));
    }
    json += "}, \"bands\": {";
    for (size_t b = 0; b < kHfBands.size(); ++b) {
      std::string band(kHfBands[b]);
      band.back() = 'm';
      const std::string word = MarkWord((province.bandsWorked >> b) & 1, (province.bandsConfirmed >> b) & 1);
      json += std::string(b ? ", " : "") + JsonString(band) + ": " + (word.empty() ? "null" : JsonString(word));
    }
    json += std::string("}, \"otherBands\": ") + (province.otherBands ? "true" : "false") + "}";
    first = false;
  }
  json += "\n  ],\n  \"missing\": [";
  first = true;
  for (const std::string& code : MissingCodes(tally)) {
    json += (first ? "" : ", ") + JsonString(code);
    first = false;
  }
  json += "],\n  \"extract\": [";
  first = true;
  for (const auto& [code, province] : tally.provinces) {
    if (!province.hasExtract) continue;
    const ExtractLine& e = province.extract;
    json += std::string(first ? "\n" : ",\n") + "    {\"code\": " + JsonString(code) + ", \"call\": " +
            JsonString(e.call) + ", \"date\": " + JsonString(e.date) + ", \"band\": " + JsonString(e.band) +
            ", \"mode\": " + JsonString(e.mode) + ", \"confirmed\": " + (e.confirmed ? "true" : "false") + "}";
    first = false;
  }
  json += "\n  ],\n  \"comuni\": [";
  first = true;
  for (const auto& [istat, comune] : tally.comuni) {
    json += std::string(first ? "\n" : ",\n") + "    {\"istat\": " + JsonString(IstatText(istat)) + ", \"name\": " +
            JsonString(comune.name) + ", \"worked\": true, \"confirmed\": " + (comune.confirmed ? "true" : "false") +
            "}";
    first = false;
  }
  json += "\n  ]\n}\n";
  return json;
}

std::string AwardsCsv(const AwardTally& tally) {
  using queries::CsvField;
  std::string csv = "kind,code,name,inForce,worked,confirmed,cw,phone,digital";
  for (std::string_view band : kHfBands) {
    std::string name(band);
    name.back() = 'm';
    csv += "," + name;
  }
  csv += ",otherBands\n";
  for (const auto& [code, province] : tally.provinces) {
    csv += "province," + CsvField(code) + "," + CsvField(ProvinceName(code)) + "," +
           (InForceToday(code) ? "yes" : "no") + "," + (province.worked ? "yes" : "no") + "," +
           (province.confirmed ? "yes" : "no");
    for (size_t m = 0; m < kModeClasses; ++m) {
      csv += "," + MarkWord((province.modesWorked >> m) & 1, (province.modesConfirmed >> m) & 1);
    }
    for (size_t b = 0; b < kHfBands.size(); ++b) {
      csv += "," + MarkWord((province.bandsWorked >> b) & 1, (province.bandsConfirmed >> b) & 1);
    }
    csv += std::string(",") + (province.otherBands ? "yes" : "no") + "\n";
  }
  for (const auto& [istat, comune] : tally.comuni) {
    csv += "comune," + IstatText(istat) + "," + CsvField(comune.name) + ",yes,yes," +
           (comune.confirmed ? "yes" : "no") + std::string(kHfBands.size() + 4, ',') + "\n";
  }
  return csv;
}

}  // namespace logbook
