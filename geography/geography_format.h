// Layout of the geography file bruvex.geo, shared by its writer
// (tools/data) and its reader. Every number is little-endian.
//
//   header      24 bytes: magic, version, level count, file size, the
//               CRC-32 and size of the index that follows
//   index       one 16-byte level record per level, then each level's tile
//               directory: columns x rows entries of 13 bytes (offset,
//               length and CRC-32 of the tile's block, and the shore level
//               at the tile's south-west corner), row by row from the
//               south-west tile, a row running west to east
//   tile blocks the polylines of each tile, in the directory's order
//
// Version 1 files have entries of 12 bytes, without the corner's level,
// and no rivers; the program still reads them, and draws no water from
// them. The corner's level is GSHHG's: 0 sea, 1 land, 2 lake, 3 island in
// a lake, 4 pond on such an island. Every shore crossed changes it by one,
// so a point is on water when the corner's level and the number of shores
// crossed on the way from the corner add up to an even number.
//
// Positions are stored units: arc-seconds north of 35 N and east of 5 E,
// 0 to 65535 each way. A level holds every line simplified to its tolerance
// and cut at the edges of square tiles of 2^tileShift seconds; the pieces
// of a line in two tiles share the point on the edge between them.
//
// A polyline in a tile block: its kind (one byte), its point count, its
// first point's latitude and longitude from the tile's south-west corner,
// then for every further point the change in latitude and in longitude.
// Counts and offsets are unsigned LEB128 numbers of at most three bytes,
// changes the same after zigzag coding (0, -1, 1, -2, ... as 0, 1, 2, 3).
#pragma once

#include <cstddef>
#include <cstdint>

namespace geography::format {

constexpr char kMagic[8] = {'B', 'R', 'U', 'V', 'X', 'G', 'E', 'O'};
constexpr uint16_t kVersion = 2;
constexpr uint16_t kOldestVersion = 1;
constexpr size_t kHeaderSize = 24;
constexpr size_t kLevelRecordSize = 16;
constexpr size_t kDirectoryEntrySize = 13;
constexpr size_t kVersion1DirectoryEntrySize = 12;
constexpr size_t DirectoryEntrySize(uint16_t version) {
  return version == 1 ? kVersion1DirectoryEntrySize : kDirectoryEntrySize;
}
constexpr size_t kCornerAt = 12;  // in a directory entry of version 2
constexpr uint8_t kHighestShoreLevel = 4;
// A tile holds a few kilobytes (the largest of the program's file, 11 KiB);
// a longer one is damage, refused before anything is read for it.
constexpr uint32_t kLongestTile = 1u << 20;
constexpr uint16_t kMostLevels = 8;
// Tiles from 256 to 65536 seconds on a side.
constexpr uint16_t kSmallestTileShift = 8;
constexpr uint16_t kLargestTileShift = 16;
constexpr uint32_t kStoredSpan = 65536;
constexpr int32_t kLargestStored = 65535;
constexpr size_t kLongestNumber = 3;  // bytes of one LEB128 number
constexpr uint32_t kMostPointsPerLine = 65535;

// Header offsets.
constexpr size_t kMagicAt = 0;
constexpr size_t kVersionAt = 8;
constexpr size_t kLevelCountAt = 10;
constexpr size_t kFileSizeAt = 12;
constexpr size_t kIndexCrcAt = 16;
constexpr size_t kIndexSizeAt = 20;

// Level record offsets.
constexpr size_t kToleranceAt = 0;  // seconds (of latitude) a line may stray
constexpr size_t kTileShiftAt = 2;
constexpr size_t kColumnsAt = 4;
constexpr size_t kRowsAt = 6;
constexpr size_t kDirectoryAt = 8;   // file offset of the tile directory
constexpr size_t kPointCountAt = 12; // points of the level, for information

enum class LineKind : uint8_t {
  SeaShore = 1,
  LakeShore = 2,
  IslandInLakeShore = 3,
  PondInIslandShore = 4,
  Border = 5,      // a national border
  MajorRiver = 6,  // GSHHG's permanent major rivers (classes 1 and 2)
  River = 7,       // its other rivers, intermittent rivers and canals
};
constexpr uint8_t kFirstKind = 1;
constexpr uint8_t kLastKind = 7;
constexpr uint8_t LastKindOf(uint16_t version) { return version == 1 ? 5 : kLastKind; }

inline bool IsShore(uint8_t kind) { return kind >= 1 && kind <= 4; }
inline bool IsRiver(uint8_t kind) { return kind == 6 || kind == 7; }
inline bool IsWaterLevel(uint8_t shoreLevel) { return shoreLevel % 2 == 0; }

constexpr uint32_t ZigZag(int32_t v) {
  return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}
constexpr int32_t UnZigZag(uint32_t u) { return static_cast<int32_t>(u >> 1) ^ -static_cast<int32_t>(u & 1); }


}  // namespace geography::format
