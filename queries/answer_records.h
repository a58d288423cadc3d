// Answers as records of keys and values, written as JSON objects or CSV
// rows.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "queries/answers.h"

namespace queries {

struct JsonValue {
  std::string text;  // UTF-8, or code page 437 for Type::Cp437
  enum class Type { String, Number, Null, Cp437 } type = Type::String;
};
// The keys are the program's own words, written in the program.
using Record = std::vector<std::pair<std::string_view, JsonValue>>;

Record EntryFields(const EntryAnswer& entry);
Record FindFields(const FindAnswer& find, const EntryAnswer& entry);
Record NearFields(const NearAnswer& near);
Record PointFields(const PointAnswer& point);
Record DistanceFields(const DistanceAnswer& distance);
Record WhereFields(const WhereAnswer& where);
// One record a share: the provinces, the comuni, then the sea and abroad.
std::vector<Record> SquareRecords(const SquareAnswer& square);

std::string JsonString(std::string_view utf8);
void AppendJsonString(std::string& out, std::string_view utf8);
// Code page 437 as a JSON string: control bytes escaped, the rest in UTF-8.
std::string JsonCp437String(std::string_view cp437Text);
std::string JsonObject(const Record& record);
// An array of objects, one a line.
std::string JsonArray(const std::vector<Record>& records);
std::string CsvField(std::string_view utf8);
void AppendCsvField(std::string& out, std::string_view utf8);
std::string CsvHeader(const Record& record);
std::string CsvRow(const Record& record);
// A header line of the keys, then one row per record.
std::string CsvTable(const std::vector<Record>& records);

}  // namespace queries
