#include <cstring>

#include "towndb/scramble_keys.h"
#include "towndb/towndb.h"

namespace towndb {
namespace {

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// The key stream of one record, byte by byte: a block is unscrambled by a
// plain XOR against it, record after record.
struct NameKeys {
  uint8_t bytes[kNameRecordSize] = {};
  constexpr NameKeys() { ApplyNameKeyStream(bytes, kNameRecordSize); }
};
constexpr NameKeys kNameKeys;

}  // namespace

EntryValue ValueOf(EntryKind kind, uint16_t storedValue) {
  switch (kind) {
    case 1:
    case 2:
    case 9:
      return EntryValue{ValueKind::Population, static_cast<uint32_t>(storedValue) * 50u};
    case 3:
      return EntryValue{ValueKind::Area, storedValue};
    case 4:
    case 5:
      return EntryValue{ValueKind::Altitude, storedValue};
    default:
      return EntryValue{};
  }
}

void UnscrambleNameBlock(uint8_t* records, uint32_t count) {
  static_assert(kNameRecordSize % 8 == 0);
  for (uint32_t r = 0; r < count; ++r) {
    uint8_t* record = records + static_cast<size_t>(r) * kNameRecordSize;
    // Eight bytes at a time: the same XOR, byte for byte.
    for (size_t i = 0; i < kNameRecordSize; i += 8) {
      uint64_t word, key;
      std::memcpy(&word, record + i, 8);
      std::memcpy(&key, kNameKeys.bytes + i, 8);
      word ^= key;
      std::memcpy(record + i, &word, 8);
    }
  }
}

NameRecord UnscrambleNameRecord(const uint8_t raw[kNameRecordSize]) {
  uint8_t plain[kNameRecordSize];
  std::memcpy(plain, raw, kNameRecordSize);
  UnscrambleNameBlock(plain, 1);
  return NameRecordFromPlain(plain);
}

NameRecord NameRecordFromPlain(const uint8_t plain[kNameRecordSize]) {
  NameRecord record;
  record.province = plain[0];
  record.pointIndex = Word(plain + 1);
  record.kind = plain[3];
  record.nameLength = plain[4];
  std::memcpy(record.name, plain + kNameOffset, kNameCapacity);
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
