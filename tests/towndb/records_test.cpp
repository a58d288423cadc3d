#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "towndb/scramble_keys.h"
#include "towndb/towndb.h"

namespace {

using towndb::kNameRecordSize;
using towndb::kPointRecordSize;

// A stored name record built by hand: the plain layout, then the key stream
// computed here byte by byte.
std::array<uint8_t, kNameRecordSize> StoredName(uint8_t province, uint16_t pointIndex, uint8_t kind,
                                                uint8_t nameLength, const std::string& nameBytes) {
  std::array<uint8_t, kNameRecordSize> bytes{};
  bytes[0] = province;
  bytes[1] = static_cast<uint8_t>(pointIndex & 0xFF);
  bytes[2] = static_cast<uint8_t>(pointIndex >> 8);
  bytes[3] = kind;
  bytes[4] = nameLength;
  std::memset(bytes.data() + 5, 'X', 35);  // leftovers that must not show
  std::memcpy(bytes.data() + 5, nameBytes.data(), std::min<size_t>(nameBytes.size(), 35));
  for (size_t i = 0; i < kNameRecordSize; ++i) {
    bytes[i] ^= static_cast<uint8_t>(towndb::kNameKeyStart + i * towndb::kNameKeyAddend);
  }
  return bytes;
}

TEST(NameRecords, KeyStreamStartsAtTheStartValueAndAddsTheAddend) {
  uint8_t bytes[kNameRecordSize] = {};
  towndb::ApplyNameKeyStream(bytes, kNameRecordSize);
  EXPECT_EQ(bytes[0], towndb::kNameKeyStart);
  for (size_t i = 1; i < kNameRecordSize; ++i) {
    EXPECT_EQ(static_cast<uint8_t>(bytes[i] - bytes[i - 1]), towndb::kNameKeyAddend) << i;
  }
  towndb::ApplyNameKeyStream(bytes, kNameRecordSize);
  for (uint8_t b : bytes) EXPECT_EQ(b, 0);
}

TEST(NameRecords, FieldsComeFromTheirOffsetsAndTheNameIsSpaceFilled) {
  auto stored = StoredName(58, 0x1234, 2, 4, "ROMA");
  towndb::NameRecord r = towndb::UnscrambleNameRecord(stored.data());
  EXPECT_EQ(r.province, 58);
  EXPECT_EQ(r.pointIndex, 0x1234);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.nameLength, 4);
  EXPECT_EQ(r.Name(), "ROMA" + std::string(31, ' '));
}

TEST(NameRecords, NameLengthDecidesWhatIsKept) {
  const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";  // 35
  struct Case {
    uint8_t length;
    std::string expected;
  } cases[] = {
      {0, std::string(35, ' ')},
      {1, "A" + std::string(34, ' ')},
      {34, full.substr(0, 34) + " "},
      {35, full},
      // A damaged length above 35 leaves the stored name as it is.
      {36, full},
      {255, full},
  };
  for (const Case& c : cases) {
    auto stored = StoredName(1, 0, 6, c.length, full);
    towndb::NameRecord r = towndb::UnscrambleNameRecord(stored.data());
    EXPECT_EQ(r.Name(), c.expected) << int(c.length);
    EXPECT_EQ(r.nameLength, c.length);
  }
}

TEST(PointRecords, EachFieldHasItsOwnMaskAndTheValueSharesTheLatitudes) {
  const uint16_t latitude = 0x5432, longitude = 0x0F1E, nameIndex = 0x7FFF, value = 0xBEEF;
  const uint8_t kind = 9;
  auto put = [](uint8_t* at, uint16_t word) {
    at[0] = static_cast<uint8_t>(word & 0xFF);
    at[1] = static_cast<uint8_t>(word >> 8);
  };
  uint8_t stored[kPointRecordSize];
  put(stored + 0, latitude ^ towndb::kPointMaskB);
  put(stored + 2, longitude ^ towndb::kPointMaskA);
  put(stored + 4, nameIndex ^ towndb::kPointMaskC);
  stored[6] = kind ^ towndb::kPointMaskD;
  put(stored + 7, value ^ towndb::kPointMaskB);
  towndb::PointRecord r = towndb::UnscramblePointRecord(stored);
  EXPECT_EQ(r.latitude, latitude);
  EXPECT_EQ(r.longitude, longitude);
  EXPECT_EQ(r.nameIndex, nameIndex);
  EXPECT_EQ(r.kind, kind);
  EXPECT_EQ(r.value, value);
}

TEST(PointRecords, MasksAreTheirOwnInverse) {
  uint8_t bytes[kPointRecordSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  uint8_t copy[kPointRecordSize];
  std::memcpy(copy, bytes, sizeof bytes);
  towndb::ApplyPointMasks(bytes);
  EXPECT_NE(std::memcmp(bytes, copy, sizeof bytes), 0);
  towndb::ApplyPointMasks(bytes);
  EXPECT_EQ(std::memcmp(bytes, copy, sizeof bytes), 0);
}

}  // namespace
