// The CRC-32 taken eight bytes a step gives what one byte a step gives, at
// every length and alignment, and the check value of the standard.
#include "platform/checksum/crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

uint32_t BitByBit(uint32_t crc, const uint8_t* bytes, size_t size) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(Crc32, CheckValueOfTheStandard) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(checksum::Crc32(0, digits, sizeof digits), 0xCBF43926u);
  static_assert(checksum::Crc32(0, nullptr, 0) == 0);
}

TEST(Crc32, SameAsBitByBitAtEveryLengthOffsetAndContinuation) {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(300);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t size = 0; offset + size <= bytes.size(); size += 1 + size / 16) {
      const uint32_t whole = checksum::Crc32(0, bytes.data() + offset, size);
      ASSERT_EQ(whole, BitByBit(0, bytes.data() + offset, size)) << offset << "+" << size;
      const size_t half = size / 3;
      ASSERT_EQ(checksum::Crc32(checksum::Crc32(0, bytes.data() + offset, half), bytes.data() + offset + half,
                                size - half),
                whole);
    }
  }
}

}  // namespace
