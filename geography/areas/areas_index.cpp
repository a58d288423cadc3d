// Reading the area file: its header, tables and tile directories, checked
// before use, and its tiles, decoded into pieces of arcs.
#include <algorithm>
#include <cstring>

#include "geography/areas/areas.h"
#include "geography/areas/areas_format.h"
#include "platform/checksum/crc32.h"

namespace areas {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

bool Fail(std::string& fault, const std::string& why) {
  fault = why;
  return false;
}

// A span of the file, bounded by the file and by a cap, read whole.
bool ReadSpan(const ByteSource& source, uint64_t offset, uint64_t size, uint64_t cap, std::vector<uint8_t>& out,
              const char* what, std::string& fault) {
  if (size > cap) return Fail(fault, std::string(what) + " larger than allowed");
  if (offset > source.size || size > source.size - offset) return Fail(fault, std::string(what) + " beyond the end");
  out.resize(size);
  if (size > 0 && !source.read(offset, out.data(), size)) return Fail(fault, std::string("cannot read ") + what);
  return true;
}

bool CheckCrc(const std::vector<uint8_t>& bytes, uint32_t crc, const char* what, std::string& fault) {
  if (checksum::Crc32(0, bytes.data(), bytes.size()) != crc) return Fail(fault, std::string(what) + " fail their check");
  return true;
}

bool Text(const std::vector<uint8_t>& strings, uint32_t offset, uint16_t length, std::string& out) {
  if (length > format::kMostNameBytes || offset > strings.size() || length > strings.size() - offset) return false;
  out.assign(reinterpret_cast<const char*>(strings.data()) + offset, length);
  return true;
}

bool ReadLevel(const ByteSource& source, const uint8_t* record, Level& level, std::string& fault) {
  level.originX = I32(record + format::kOriginXAt);
  level.originY = I32(record + format::kOriginYAt);
  const uint32_t side = U32(record + format::kTileSideAt);
  level.columns = U16(record + format::kColumnsAt);
  level.rows = U16(record + format::kRowsAt);
  level.tolerance = U16(record + format::kToleranceAt);
  level.complete = (U16(record + format::kFlagsAt) & format::kFlagComplete) != 0;
  if (side < format::kSmallestTileSide || side > format::kLargestTileSide) return Fail(fault, "a tile side out of range");
  if (level.columns == 0 || level.rows == 0 || level.columns > format::kMostColumns || level.rows > format::kMostRows)
    return Fail(fault, "a grid of too many or no tiles");
  level.tileSide = static_cast<int32_t>(side);
  const int64_t east = int64_t{level.originX} + int64_t{side} * level.columns;
  const int64_t north = int64_t{level.originY} + int64_t{side} * level.rows;
  if (level.originX < format::kLowestX || east > format::kHighestX || level.originY < format::kLowestY ||
      north > format::kHighestY)
    return Fail(fault, "a grid beyond the globe");
  const uint64_t tiles = uint64_t{level.columns} * level.rows;
  std::vector<uint8_t> directory;
  if (!ReadSpan(source, U32(record + format::kDirectoryAt), tiles * format::kDirectoryEntrySize,
                uint64_t{format::kMostColumns} * format::kMostRows * format::kDirectoryEntrySize, directory,
                "a tile directory", fault))
    return false;
  if (!CheckCrc(directory, U32(record + format::kDirectoryCrcAt), "a tile directory's bytes", fault)) return false;
  level.tiles.resize(tiles);
  for (size_t t = 0; t < tiles; ++t) {
    const uint8_t* e = directory.data() + t * format::kDirectoryEntrySize;
    TileEntry& entry = level.tiles[t];
    entry = {U32(e), U32(e + 4), U32(e + 8)};
    if (entry.length > format::kMostTileBytes) return Fail(fault, "a tile larger than allowed");
    if (entry.offset > source.size || entry.length > source.size - entry.offset)
      return Fail(fault, "a tile beyond the end");
  }
  return true;
}

bool ReadTables(const std::vector<uint8_t>& tables, const std::vector<uint8_t>& strings, AreaIndex& index,
                std::string& fault) {
  const uint8_t* p = tables.data();
  for (Comune& c : index.comuni) {
    c.istat = U32(p);
    c.province = U16(p + 10);
    if (!Text(strings, U32(p + 4), U16(p + 8), c.name)) return Fail(fault, "a comune's name beyond the strings");
    if (c.istat > 999999 || c.province >= index.provinces.size()) return Fail(fault, "a comune out of range");
    p += format::kComuneRecordSize;
  }
  for (Province& v : index.provinces) {
    v.code.assign(reinterpret_cast<const char*>(p), 2);
    v.region = U16(p + 2);
    if (!Text(strings, U32(p + 4), U16(p + 8), v.name)) return Fail(fault, "a province's name beyond the strings");
    if (v.region >= index.regions.size()) return Fail(fault, "a province's region out of range");
    p += format::kProvinceRecordSize;
  }
  for (std::string& r : index.regions) {
    if (!Text(strings, U32(p), U16(p + 4), r)) return Fail(fault, "a region's name beyond the strings");
    p += format::kRegionRecordSize;
  }
  return true;
}

bool ReadNumber(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
  value = 0;
  for (size_t i = 0; i < format::kLongestNumber; ++i) {
    if (p == end) return false;
    const uint8_t byte = *p++;
    if (i == format::kLongestNumber - 1 && byte > 0x0F) return false;
    value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

}  // namespace

bool ReadAreaIndex(const ByteSource& source, AreaIndex& index, std::string& fault) {
  index = AreaIndex{};
  if (!source.read) return Fail(fault, "no file");
  if (source.size < format::kHeaderSize) return Fail(fault, "shorter than its header");
  if (source.size > format::kMostFileBytes) return Fail(fault, "larger than an area file may be");
  uint8_t header[format::kHeaderSize];
  if (!source.read(0, header, sizeof header)) return Fail(fault, "cannot read the header");
  if (std::memcmp(header, format::kMagic, sizeof format::kMagic) != 0) return Fail(fault, "not an area file");
  if (U16(header + format::kVersionAt) != format::kVersion) return Fail(fault, "an area file of another version");
  if (U32(header + format::kFileSizeAt) != source.size) return Fail(fault, "cut short or lengthened");
  const uint16_t levelCount = U16(header + format::kLevelCountAt);
  const uint32_t comuneCount = U32(header + format::kComuneCountAt);
  const uint16_t provinceCount = U16(header + format::kProvinceCountAt);
  const uint16_t regionCount = U16(header + format::kRegionCountAt);
  if (levelCount == 0 || levelCount > format::kMostLevels) return Fail(fault, "too many or no levels");
  if (comuneCount == 0 || comuneCount > format::kMostComuni || provinceCount == 0 ||
      provinceCount > format::kMostProvinces || regionCount == 0 || regionCount > format::kMostRegions)
    return Fail(fault, "too many or no comuni, provinces or regions");

  std::vector<uint8_t> records;
  if (!ReadSpan(source, U32(header + format::kLevelsAt), uint64_t{levelCount} * format::kLevelRecordSize,
                format::kMostLevels * format::kLevelRecordSize, records, "the level records", fault))
    return false;
  uint32_t crc = checksum::Crc32(0, header, format::kHeaderCrcAt);
  if (checksum::Crc32(crc, records.data(), records.size()) != U32(header + format::kHeaderCrcAt))
    return Fail(fault, "the header fails its check");

  const uint64_t tablesSize = uint64_t{comuneCount} * format::kComuneRecordSize +
                              uint64_t{provinceCount} * format::kProvinceRecordSize +
                              uint64_t{regionCount} * format::kRegionRecordSize;
  if (U32(header + format::kTablesAt + 4) != tablesSize) return Fail(fault, "tables of the wrong size");
  std::vector<uint8_t> tables, strings;
  if (!ReadSpan(source, U32(header + format::kTablesAt), tablesSize, tablesSize, tables, "the tables", fault) ||
      !CheckCrc(tables, U32(header + format::kTablesAt + 8), "the tables", fault) ||
      !ReadSpan(source, U32(header + format::kStringsAt), U32(header + format::kStringsAt + 4),
                format::kMostStringBytes, strings, "the strings", fault) ||
      !CheckCrc(strings, U32(header + format::kStringsAt + 8), "the strings", fault))
    return false;
  index.comuni.resize(comuneCount);
  index.provinces.resize(provinceCount);
  index.regions.resize(regionCount);
  if (!ReadTables(tables, strings, index, fault)) return false;

  index.levels.resize(levelCount);
  for (size_t l = 0; l < levelCount; ++l)
    if (!ReadLevel(source, records.data() + l * format::kLevelRecordSize, index.levels[l], fault)) return false;
  if (!index.levels[0].complete) return Fail(fault, "no complete level");
  return true;
}

bool DecodeTile(const uint8_t* bytes, size_t size, const Level& level, size_t tile, uint32_t regionLimit,
                TileContent& content, std::string& fault) {
  content.pieces.clear();
  content.points.clear();
  const uint8_t* p = bytes;
  const uint8_t* end = bytes + size;
  uint32_t pieceCount = 0;
  if (!ReadNumber(p, end, content.italianRegion) || p == end) return Fail(fault, "a tile cut short");
  const uint8_t abroad = *p++;
  if (!ReadNumber(p, end, pieceCount)) return Fail(fault, "a tile cut short");
  if (content.italianRegion > regionLimit || abroad > 1) return Fail(fault, "a tile's reference out of range");
  content.abroad = abroad == 1;
  // Each piece takes at least 7 bytes: no count can ask for more than the block holds.
  if (pieceCount > size / 7) return Fail(fault, "a tile with more pieces than bytes");
  const int64_t originX = level.originX + int64_t{level.tileSide} * static_cast<int64_t>(tile % level.columns);
  const int64_t originY = level.originY + int64_t{level.tileSide} * static_cast<int64_t>(tile / level.columns);
  const int64_t lowX = level.originX - int64_t{format::kGridMargin};
  const int64_t highX = level.originX + int64_t{level.tileSide} * level.columns + format::kGridMargin;
  const int64_t lowY = level.originY - int64_t{format::kGridMargin};
  const int64_t highY = level.originY + int64_t{level.tileSide} * level.rows + format::kGridMargin;
  content.pieces.reserve(pieceCount);
  for (uint32_t i = 0; i < pieceCount; ++i) {
    Piece piece;
    uint32_t count = 0;
    if (!ReadNumber(p, end, piece.left) || !ReadNumber(p, end, piece.right) || p == end)
      return Fail(fault, "a tile cut short");
    piece.kind = *p++;
    if (!ReadNumber(p, end, count)) return Fail(fault, "a tile cut short");
    if (piece.left > regionLimit || piece.right > regionLimit || piece.left == piece.right)
      return Fail(fault, "a piece's regions out of range");
    if (piece.kind < format::kFirstKind || piece.kind > format::kLastKind) return Fail(fault, "a piece of no kind");
    // Two numbers of at least one byte a point.
    if (count < 2 || count > format::kMostPointsPerPiece || count > static_cast<size_t>(end - p) / 2)
      return Fail(fault, "a piece's point count out of range");
    piece.first = static_cast<uint32_t>(content.points.size());
    piece.count = count;
    int64_t x = originX, y = originY;
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t dx = 0, dy = 0;
      if (!ReadNumber(p, end, dx) || !ReadNumber(p, end, dy)) return Fail(fault, "a tile cut short");
      x += format::UnZigZag(dx);
      y += format::UnZigZag(dy);
      if (x < lowX || x > highX || y < lowY || y > highY) return Fail(fault, "a point far outside the grid");
      content.points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
    content.pieces.push_back(piece);
  }
  if (p != end) return Fail(fault, "a tile with bytes left over");
  return true;
}

void KeepEveryTile(AreaReader& reader) {
  size_t tiles = 0;
  for (const Level& level : reader.index.levels) tiles += level.tiles.size();
  reader.cacheCapacity = std::max(reader.cacheCapacity, tiles);
}

const TileContent* ReadTile(AreaReader& reader, size_t level, size_t tile, std::string& fault) {
  const uint32_t key = static_cast<uint32_t>(level << 24 | tile);
  ++reader.clock;
  if (auto found = reader.slots.find(key); found != reader.slots.end() && found->second < reader.cache.size()) {
    AreaReader::Cached& c = reader.cache[found->second];
    if (c.key == key && c.used != 0) {
      c.used = reader.clock;
      return &c.content;
    }
  }
  const Level& l = reader.index.levels[level];
  const TileEntry& entry = l.tiles[tile];
  std::vector<uint8_t> block;
  if (!ReadSpan(reader.source, entry.offset, entry.length, format::kMostTileBytes, block, "a tile", fault) ||
      !CheckCrc(block, entry.crc, "a tile's bytes", fault))
    return nullptr;
  reader.bytesRead += block.size();
  AreaReader::Cached* slot = nullptr;
  if (reader.cache.size() < reader.cacheCapacity) {
    // The tiles handed out stay where they are while the cache grows.
    if (reader.cache.capacity() < reader.cacheCapacity) {
      std::vector<AreaReader::Cached> grown;
      grown.reserve(reader.cacheCapacity);
      for (AreaReader::Cached& c : reader.cache) grown.push_back(std::move(c));
      reader.cache.swap(grown);
    }
    slot = &reader.cache.emplace_back();
  } else {
    slot = &*std::min_element(reader.cache.begin(), reader.cache.end(),
                              [](const auto& a, const auto& b) { return a.used < b.used; });
    reader.slots.erase(slot->key);
  }
  slot->used = 0;
  if (!DecodeTile(block.data(), block.size(), l, tile, reader.index.AbroadRegion(), slot->content, fault))
    return nullptr;
  slot->key = key;
  slot->used = reader.clock;
  reader.slots[key] = static_cast<size_t>(slot - reader.cache.data());
  return &slot->content;
}

}  // namespace areas
