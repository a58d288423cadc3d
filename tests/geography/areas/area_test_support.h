// The committed area file read into memory, and the CSV fixtures beside
// these tests.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "geo/locator.h"
#include "geography/areas/areas.h"

namespace areatest {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A reader over bytes kept by the caller.
inline areas::ByteSource MemorySource(const std::vector<uint8_t>& bytes) {
  areas::ByteSource source;
  source.size = bytes.size();
  source.read = [&bytes](uint64_t offset, void* out, size_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    std::memcpy(out, bytes.data() + offset, size);
    return true;
  };
  return source;
}

// The real file, read once for the whole test program.
inline areas::AreaReader& RealAreas() {
  static const std::vector<uint8_t> bytes = ReadBytes(BRUVEX_AREA_FILE);
  static areas::AreaReader reader = [] {
    areas::AreaReader r;
    r.source = MemorySource(bytes);
    std::string fault;
    if (!areas::ReadAreaIndex(r.source, r.index, fault)) r.index = areas::AreaIndex{};
    return r;
  }();
  return reader;
}

// Rows of a CSV without quoted commas (the fixtures), header skipped.
inline std::vector<std::vector<std::string>> ReadRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The box of a locator's cell, as the queries read the locator.
inline std::optional<areas::DegreeBox> CellOf(std::string_view locator) {
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(locator);
  if (!cell) return std::nullopt;
  return areas::BoxOfCell(*cell);
}

inline std::string IstatText(uint32_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%06u", code);
  return text;
}

}  // namespace areatest
