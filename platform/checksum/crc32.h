// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320) by tables
// made at compile time, eight bytes a step (slicing by eight): a start
// checks the embedded tables with it, so its speed is a start's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace checksum {

namespace detail {
using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;
constexpr Crc32Tables MakeCrc32Tables() {
  Crc32Tables tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    tables[0][n] = c;
  }
  // tables[k][n]: the CRC of byte n followed by k zero bytes.
  for (size_t k = 1; k < 8; ++k) {
    for (uint32_t n = 0; n < 256; ++n) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
  }
  return tables;
}
inline constexpr Crc32Tables kCrc32Tables = MakeCrc32Tables();
}  // namespace detail

// Continues crc over the bytes; start with 0.
constexpr uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t size) {
  const auto& t = detail::kCrc32Tables;
  crc = ~crc;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const uint32_t low = crc ^ (uint32_t{bytes[i]} | uint32_t{bytes[i + 1]} << 8 | uint32_t{bytes[i + 2]} << 16 |
                                uint32_t{bytes[i + 3]} << 24);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^ t[0][bytes[i + 7]];
  }
  for (; i < size; ++i) crc = (crc >> 8) ^ t[0][(crc ^ bytes[i]) & 0xFF];
  return ~crc;
}

}  // namespace checksum
