// Layout of the area file bruvex.are, written by tools/data/make_areas.py.
// Every number is little-endian; positions are grid units of 1e-5 degree,
// longitude (x) and latitude (y).
//
//   header        64 bytes: magic, version, level count, file size, the
//                 counts of comuni, provinces and regions, offset, size and
//                 CRC-32 of the tables and of the strings, offset of the
//                 level records, CRC-32 of the header and level records
//   level records 40 bytes each: the grid (origin, tile side, columns,
//                 rows), the simplification tolerance, flags, offset and
//                 CRC-32 of the tile directory, vertex and piece counts
//   tables        comuni (12 bytes: ISTAT code, name offset and length,
//                 province), provinces (10 bytes: code, region, name offset
//                 and length), regions (6 bytes: name offset and length)
//   strings       the names, UTF-8
//   per level     the tile directory (columns x rows entries of 12 bytes:
//                 offset, length, CRC-32 of the block, row by row from the
//                 south-west tile), then the tile blocks
//
// A tile block: the Italian region and the abroad flag (one byte) at the
// tile's reference point, half a unit east and north of its south-west
// corner; the piece count; the pieces. A piece is a run of an arc's edges
// that touch the tile (closed): its left and right regions, its kind (one
// byte), its point count, its first point from the tile's south-west
// corner, then the change to each further point, x before y. Counts and
// regions are unsigned LEB128, changes and the first point zigzag-coded.
//
// Regions: 0 none, 1 to the comune count the comuni in the order of the
// table, one more the land abroad. The arcs of the land abroad are a layer
// of their own (kind Abroad): a point is in a comune by the arcs of the
// comuni alone, abroad by those of the land abroad alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace areas::format {

constexpr char kMagic[8] = {'B', 'R', 'U', 'V', 'X', 'A', 'R', 'E'};
constexpr uint16_t kVersion = 1;
constexpr int32_t kUnitsPerDegree = 100000;
constexpr size_t kHeaderSize = 64;
constexpr size_t kLevelRecordSize = 40;
constexpr size_t kDirectoryEntrySize = 12;
constexpr size_t kComuneRecordSize = 12;
constexpr size_t kProvinceRecordSize = 10;
constexpr size_t kRegionRecordSize = 6;

// Header offsets.
constexpr size_t kVersionAt = 8;
constexpr size_t kLevelCountAt = 10;
constexpr size_t kFileSizeAt = 12;
constexpr size_t kComuneCountAt = 16;
constexpr size_t kProvinceCountAt = 20;
constexpr size_t kRegionCountAt = 22;
constexpr size_t kTablesAt = 24;  // offset, size, CRC-32
constexpr size_t kStringsAt = 36;  // offset, size, CRC-32
constexpr size_t kLevelsAt = 48;
constexpr size_t kHeaderCrcAt = 52;  // of bytes 0..51 and the level records

// Level record offsets.
constexpr size_t kOriginXAt = 0;
constexpr size_t kOriginYAt = 4;
constexpr size_t kTileSideAt = 8;
constexpr size_t kColumnsAt = 12;
constexpr size_t kRowsAt = 14;
constexpr size_t kToleranceAt = 16;  // grid units a line may stray from the full one
constexpr size_t kFlagsAt = 18;
constexpr size_t kDirectoryAt = 20;
constexpr size_t kDirectoryCrcAt = 24;
constexpr size_t kVertexCountAt = 28;
constexpr size_t kPieceCountAt = 32;
constexpr uint16_t kFlagComplete = 1;  // every arc, with the reference regions

// Caps on what a file may hold, checked before anything is read.
constexpr uint64_t kMostFileBytes = 64u << 20;
constexpr uint16_t kMostLevels = 4;
constexpr uint32_t kMostComuni = 16384;
constexpr uint16_t kMostProvinces = 512;
constexpr uint16_t kMostRegions = 64;
constexpr uint32_t kMostStringBytes = 4u << 20;
constexpr uint16_t kMostNameBytes = 255;
constexpr uint16_t kMostColumns = 1024;
constexpr uint16_t kMostRows = 1024;
constexpr uint32_t kSmallestTileSide = 1000;
constexpr uint32_t kLargestTileSide = 1000000;
constexpr uint32_t kMostTileBytes = 1u << 20;
constexpr uint32_t kMostPointsPerPiece = 1u << 20;
// Every point lies within this of the grid (a long edge may reach out of it).
constexpr int32_t kGridMargin = 10 * kUnitsPerDegree;
// The grid itself lies in this box (so that no sum of positions overflows).
constexpr int32_t kLowestX = -180 * kUnitsPerDegree;
constexpr int32_t kHighestX = 180 * kUnitsPerDegree;
constexpr int32_t kLowestY = -90 * kUnitsPerDegree;
constexpr int32_t kHighestY = 90 * kUnitsPerDegree;
constexpr size_t kLongestNumber = 5;  // bytes of one LEB128 number

enum class Kind : uint8_t {
  Comune = 1,    // between two comuni of one province
  Province = 2,  // between two provinces
  National = 3,  // between Italy and the land abroad
  Coast = 4,     // between Italy and the sea
  Abroad = 5,    // outline of the land abroad, its own layer
};
constexpr uint8_t kFirstKind = 1;
constexpr uint8_t kLastKind = 5;

constexpr uint32_t ZigZag(int32_t v) {
  return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}
constexpr int32_t UnZigZag(uint32_t u) { return static_cast<int32_t>(u >> 1) ^ -static_cast<int32_t>(u & 1); }

}  // namespace areas::format
