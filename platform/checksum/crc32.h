// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320) by a table
// of 256 entries made at compile time: one lookup a byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace checksum {

namespace detail {
constexpr std::array<uint32_t, 256> MakeCrc32Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    table[n] = c;
  }
  return table;
}
inline constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();
}  // namespace detail

// Continues crc over the bytes; start with 0.
constexpr uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t size) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ detail::kCrc32Table[(crc ^ bytes[i]) & 0xFF];
  return ~crc;
}

}  // namespace checksum
