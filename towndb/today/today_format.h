// Layout of bruvex.ita, the file of Italy as it is today beside the two
// menu files, shared by its writer (tools/data) and its reader. Every
// number is little-endian.
//
//   header   32 bytes: magic, version, section count, file size, the
//            record count and CRC-32 of the names file it was built with,
//            the size and CRC-32 of the index that follows
//   index    one 16-byte record per section, then each section's block
//            table: one 8-byte entry per block (the block's CRC-32 and the
//            key of its first record)
//   data     the records of every section, back to back in section order
//
// A section is a run of fixed-size records cut into blocks of at most
// kBlockRecords (the string pool: kStringBlockBytes bytes); a reader checks
// a block's CRC when it reads it, so one lookup reads a block or two.
#pragma once

#include <cstddef>
#include <cstdint>

namespace today::format {

constexpr char kMagic[8] = {'B', 'R', 'U', 'V', 'X', 'I', 'T', 'A'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 32;
constexpr size_t kSectionRecordSize = 16;
constexpr size_t kBlockEntrySize = 8;

// Header offsets.
constexpr size_t kMagicAt = 0;
constexpr size_t kVersionAt = 8;
constexpr size_t kSectionCountAt = 10;
constexpr size_t kFileSizeAt = 12;
constexpr size_t kNamesCountAt = 16;
constexpr size_t kNamesCrcAt = 20;
constexpr size_t kIndexSizeAt = 24;
constexpr size_t kIndexCrcAt = 28;

// Section record offsets.
constexpr size_t kRecordSizeAt = 0;    // u16
constexpr size_t kBlockRecordsAt = 2;  // u16, records a block
constexpr size_t kRecordCountAt = 4;   // u32
constexpr size_t kDataAt = 8;          // u32, file offset of the first record
constexpr size_t kBlockTableAt = 12;   // u32, file offset of the block table

enum Section : uint8_t {
  kRegions = 0,
  kProvinces = 1,
  kComuni = 2,
  kCadastral = 3,  // the comuni by cadastral code
  kEntries = 4,    // one record per name record of the names file
  kExonyms = 5,
  kStrings = 6,  // UTF-8 texts, one byte a record
  kSectionCount = 7,
};

constexpr uint16_t kBlockRecords = 64;
constexpr uint16_t kStringBlockBytes = 4096;

// Record sizes and field offsets.
constexpr uint16_t kRecordSizes[kSectionCount] = {8, 16, 20, 8, 4, 16, 1};

// A text: offset (u32) and length (u16) in the string pool.
constexpr size_t kTextSize = 6;

// Region: name text.
constexpr size_t kRegionNameAt = 0;
// Province: code (2 letters), ISTAT province code (u16), region (u8),
// name text.
constexpr size_t kProvinceCodeAt = 0;
constexpr size_t kProvinceIstatAt = 2;
constexpr size_t kProvinceRegionAt = 4;
constexpr size_t kProvinceNameAt = 6;
// Comune: ISTAT code (u32), cadastral code (4 characters), province (u8),
// population (u32, at 9), name text (at 13). Sorted by ISTAT code; a
// block's key is its first ISTAT code.
constexpr size_t kComuneIstatAt = 0;
constexpr size_t kComuneCadastralAt = 4;
constexpr size_t kComuneProvinceAt = 8;
constexpr size_t kComunePopulationAt = 9;
constexpr size_t kComuneNameAt = 13;
// Cadastral: code (4 characters), comune (u16). Sorted by code; a block's
// key is its first code read as a big-endian u32 (so keys sort as codes).
constexpr size_t kCadastralCodeAt = 0;
constexpr size_t kCadastralComuneAt = 4;
// Entry: its own comune (u16), the comune it lies in (u16); kNone for none.
constexpr size_t kEntryOwnAt = 0;
constexpr size_t kEntryLiesInAt = 2;
// Exonym: key text, alias text, language (2 letters), name record (u16),
// comune (u16). Sorted by key, then alias.
constexpr size_t kExonymKeyAt = 0;
constexpr size_t kExonymAliasAt = 6;
constexpr size_t kExonymLanguageAt = 12;
constexpr size_t kExonymNameRecordAt = 14;

constexpr uint16_t kNone = 0xFFFF;
// Bounds a reader holds every count to before it allocates anything.
constexpr uint32_t kMostRegions = 64;
constexpr uint32_t kMostProvinces = 255;
constexpr uint32_t kMostComuni = 0xFFFE;
constexpr uint32_t kMostNameRecords = 32768;
constexpr uint32_t kMostExonyms = 0xFFFE;
constexpr uint32_t kMostStringBytes = 1u << 24;
constexpr uint16_t kLongestText = 255;

inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Long(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void PutWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLong(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The block key of a cadastral code.
inline uint32_t CodeKey(const uint8_t* code) {
  return static_cast<uint32_t>(code[0]) << 24 | static_cast<uint32_t>(code[1]) << 16 |
         static_cast<uint32_t>(code[2]) << 8 | code[3];
}

}  // namespace today::format
