#include "towndb/province_checksum.h"
#include "towndb/towndb.h"

namespace towndb {
namespace {

bool IsProvince(ProvinceNumber province) { return province >= 1 && province <= kProvinceCount; }
bool IsRegion(RegionNumber region) { return region >= 1 && region <= kRegionCount; }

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
  return ChecksumOfTables(provinces, kProvinceCount, regions, kRegionCount);
}

bool ProvinceTablesIntact() { return ProvinceTablesChecksum() == kProvinceTablesCrc; }

}  // namespace towndb
