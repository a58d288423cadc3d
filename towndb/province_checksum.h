// The checksum of the province and region tables, shared by their writer
// (tools/tables/), which fixes it when it writes them, and by the program,
// which checks its tables against it at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/checksum/crc32.h"
#include "towndb/towndb.h"

namespace towndb {

// CRC-32 of each province's code, name, a 0 byte and region number, then
// of each region's name and a 0 byte.
inline uint32_t ChecksumOfTables(const ProvinceRow* provinces, size_t provinceCount, const char* const* regions,
                                 size_t regionCount) {
  const uint8_t separator = 0;
  auto add = [](uint32_t crc, const char* text) {
    return checksum::Crc32(crc, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
  };
  uint32_t crc = 0;
  for (size_t i = 0; i < provinceCount; ++i) {
    const ProvinceRow& row = provinces[i];
    crc = add(crc, row.code);
    crc = add(crc, row.name);
    crc = checksum::Crc32(crc, &separator, 1);
    crc = checksum::Crc32(crc, &row.region, 1);
  }
  for (size_t i = 0; i < regionCount; ++i) {
    crc = add(crc, regions[i]);
    crc = checksum::Crc32(crc, &separator, 1);
  }
  return crc;
}

}  // namespace towndb
