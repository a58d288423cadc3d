#include <cstring>

#include "platform/checksum/crc32.h"
#include "towndb/towndb.h"

namespace towndb {
namespace {

// Fixed when the tables were written; see ProvinceTablesIntact.
constexpr uint32_t kProvinceTablesCrc = 0x667F5C09;

bool IsProvince(ProvinceNumber province) { return province >= 1 && province <= kProvinceCount; }
bool IsRegion(RegionNumber region) { return region >= 1 && region <= kRegionCount; }

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
  return checksum::Crc32(crc, static_cast<const uint8_t*>(data), size);
}

}  // namespace

std::string ProvinceName(ProvinceNumber province) {
  return IsProvince(province) ? ProvinceTable[province - 1].name : "";
}

std::string ProvinceCode(ProvinceNumber province) {
  return IsProvince(province) ? ProvinceTable[province - 1].code : "";
}

RegionNumber RegionOfProvince(ProvinceNumber province) {
  return IsProvince(province) ? ProvinceTable[province - 1].region : 0;
}

std::string RegionName(RegionNumber region) { return IsRegion(region) ? RegionTable[region - 1] : ""; }

std::string ProvinceLine(ProvinceNumber province) {
  if (!IsProvince(province)) return "";
  std::string name = ProvinceName(province);
  size_t first = name.find_first_not_of(' ');
  size_t last = name.find_last_not_of(' ');
  name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  return name + " (" + ProvinceCode(province) + ") " + RegionName(RegionOfProvince(province));
}

uint32_t ProvinceTablesChecksum() {
  // Read through volatile pointers so the compiler cannot fold the sum of
  // constant tables into the constant it is compared with.
  const ProvinceRow* volatile provinces = ProvinceTable;
  const char* const* volatile regions = RegionTable;
  const uint8_t separator = 0;
  uint32_t crc = 0;
  for (size_t i = 0; i < kProvinceCount; ++i) {
    const ProvinceRow& row = provinces[i];
    crc = Crc32(crc, row.code, std::strlen(row.code));
    crc = Crc32(crc, row.name, std::strlen(row.name));
    crc = Crc32(crc, &separator, 1);
    crc = Crc32(crc, &row.region, 1);
  }
  for (size_t i = 0; i < kRegionCount; ++i) {
    crc = Crc32(crc, regions[i], std::strlen(regions[i]));
    crc = Crc32(crc, &separator, 1);
  }
  return crc;
}

bool ProvinceTablesIntact() { return ProvinceTablesChecksum() == kProvinceTablesCrc; }

}  // namespace towndb
