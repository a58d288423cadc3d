#include <cstring>

#include "towndb/scramble_keys.h"
#include "towndb/towndb.h"

namespace towndb {
namespace {

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

NameRecord UnscrambleNameRecord(const uint8_t raw[kNameRecordSize]) {
  uint8_t plain[kNameRecordSize];
  std::memcpy(plain, raw, kNameRecordSize);
  ApplyNameKeyStream(plain, kNameRecordSize);
  NameRecord record;
  record.province = plain[0];
  record.pointIndex = Word(plain + 1);
  record.kind = plain[3];
  record.nameLength = plain[4];
  std::memcpy(record.name, plain + 5, kNameCapacity);
  if (record.nameLength < kNameCapacity) {
    std::memset(record.name + record.nameLength, ' ', kNameCapacity - record.nameLength);
  }
  return record;
}

PointRecord UnscramblePointRecord(const uint8_t raw[kPointRecordSize]) {
  uint8_t plain[kPointRecordSize];
  std::memcpy(plain, raw, kPointRecordSize);
  ApplyPointMasks(plain);
  PointRecord record;
  record.latitude = Word(plain + 0);
  record.longitude = Word(plain + 2);
  record.nameIndex = Word(plain + 4);
  record.kind = plain[6];
  record.value = Word(plain + 7);
  return record;
}

}  // namespace towndb
