// The keys that scramble the two data files, shared by the reader and by the
// tool that writes the files. Changing a value here makes every data file
// written before unreadable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace towndb {

// Name records: a running XOR key stream over the 40 bytes.
constexpr uint8_t kNameKeyStart = 0xA7;
constexpr uint8_t kNameKeyAddend = 0x3B;

// Point records: one mask per field. The value field shares the latitude's.
constexpr uint16_t kPointMaskA = 0x5C93;  // longitude
constexpr uint16_t kPointMaskB = 0xE2D6;  // latitude and value
constexpr uint16_t kPointMaskC = 0x1B4F;  // nameIndex
constexpr uint8_t kPointMaskD = 0x6D;     // kind

// The key stream is its own inverse: it scrambles a plain record and
// unscrambles a stored one.
constexpr void ApplyNameKeyStream(uint8_t* bytes, size_t size) {
  uint8_t key = kNameKeyStart;
  for (size_t i = 0; i < size; ++i) {
    bytes[i] ^= key;
    key = static_cast<uint8_t>(key + kNameKeyAddend);
  }
}

// The masks applied byte by byte to the 9 stored bytes (little-endian
// fields at offsets 0, 2, 4, 6 and 7); also its own inverse.
inline void ApplyPointMasks(uint8_t* bytes) {
  const uint16_t wordMasks[4] = {kPointMaskB, kPointMaskA, kPointMaskC, kPointMaskB};
  const size_t wordOffsets[4] = {0, 2, 4, 7};
  for (size_t i = 0; i < 4; ++i) {
    bytes[wordOffsets[i]] ^= static_cast<uint8_t>(wordMasks[i] & 0xFF);
    bytes[wordOffsets[i] + 1] ^= static_cast<uint8_t>(wordMasks[i] >> 8);
  }
  bytes[6] ^= kPointMaskD;
}

}  // namespace towndb
