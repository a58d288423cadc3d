// Reading the geography file's index and its tiles from any byte source.
// Nothing here trusts the bytes: every count, offset and point is checked
// before it is used, so a damaged file is refused, never read beyond.
#include <algorithm>
#include <cmath>

#include "platform/checksum/crc32.h"
#include "geography/geography.h"
#include "geography/geography_format.h"

namespace geography {

namespace format {


}  // namespace format

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Long(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool Fail(std::string& fault, const char* why) {
  fault = why;
  return false;
}

// A reader of LEB128 numbers that never passes the end of its bytes.
struct NumberReader {
  const uint8_t* at;
  const uint8_t* end;
  bool Next(uint32_t& value) {
    value = 0;
    for (size_t i = 0; i < format::kLongestNumber; ++i) {
      if (at == end) return false;
      const uint8_t byte = *at++;
      value |= static_cast<uint32_t>(byte & 0x7Fu) << (7 * i);
      if ((byte & 0x80u) == 0) return true;
    }
    return false;
  }
};

// The level records, read before the directories so that the index's
// size is known from them before it is read.
bool ReadLevelRecords(const uint8_t* records, uint16_t count, size_t entrySize, Index& index, std::string& fault,
                      uint64_t& indexSize) {
  index.levels.assign(count, Level{});
  uint64_t expected = format::kHeaderSize + uint64_t{count} * format::kLevelRecordSize;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* record = records + i * format::kLevelRecordSize;
    Level& level = index.levels[i];
    level.tolerance = Word(record + format::kToleranceAt);
    level.tileShift = Word(record + format::kTileShiftAt);
    level.columns = Word(record + format::kColumnsAt);
    level.rows = Word(record + format::kRowsAt);
    level.pointCount = Long(record + format::kPointCountAt);
    if (level.tileShift < format::kSmallestTileShift || level.tileShift > format::kLargestTileShift)
      return Fail(fault, "a level's tiles have an impossible size");
    const uint32_t tilesAcross = format::kStoredSpan >> level.tileShift;
    if (level.columns != tilesAcross || level.rows != tilesAcross)
      return Fail(fault, "a level's tiles do not cover the stored range");
    if (i > 0 && level.tolerance <= index.levels[i - 1].tolerance)
      return Fail(fault, "the levels are not ordered from the finest");
    if (Long(record + format::kDirectoryAt) != expected) return Fail(fault, "a tile directory is misplaced");
    expected += uint64_t{tilesAcross} * tilesAcross * entrySize;
  }
  indexSize = expected - format::kHeaderSize;
  return true;
}

// The blocks lie back to back in directory order, level after level, from
// the end of the index to the end of the file.
bool ReadDirectories(const std::vector<uint8_t>& bytes, uint64_t fileSize, size_t entrySize, Index& index,
                     std::string& fault) {
  uint64_t next = format::kHeaderSize + bytes.size();
  size_t at = index.levels.size() * format::kLevelRecordSize;
  for (Level& level : index.levels) {
    level.tiles.resize(size_t{level.columns} * level.rows);
    for (TileEntry& tile : level.tiles) {
      const uint8_t* entry = bytes.data() + at;
      at += entrySize;
      tile.offset = Long(entry);
      tile.length = Long(entry + 4);
      tile.crc = Long(entry + 8);
      if (entrySize > format::kCornerAt) {
        tile.corner = entry[format::kCornerAt];
        if (tile.corner > format::kHighestShoreLevel) return Fail(fault, "a tile's corner has an impossible level");
      }
      if (tile.offset != next) return Fail(fault, "a tile is misplaced");
      if (tile.length > format::kLongestTile) return Fail(fault, "a tile is longer than any tile can be");
      next += tile.length;
      if (next > fileSize) return Fail(fault, "a tile runs past the end of the file");
    }
  }
  if (next != fileSize) return Fail(fault, "the file holds bytes after its last tile");
  return true;
}

}  // namespace

bool ReadIndex(const ByteSource& source, Index& index, std::string& fault) {
  index = Index{};
  uint8_t header[format::kHeaderSize];
  if (source.size < format::kHeaderSize || !source.read(0, header, sizeof header))
    return Fail(fault, "too short for its header");
  if (!std::equal(std::begin(format::kMagic), std::end(format::kMagic), header + format::kMagicAt,
                  [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
    return Fail(fault, "not a geography file");
  const uint16_t version = Word(header + format::kVersionAt);
  if (version < format::kOldestVersion || version > format::kVersion)
    return Fail(fault, "a version this program cannot read");
  const uint16_t levelCount = Word(header + format::kLevelCountAt);
  if (levelCount == 0 || levelCount > format::kMostLevels) return Fail(fault, "an impossible number of levels");
  if (Long(header + format::kFileSizeAt) != source.size) return Fail(fault, "not of the size it was written with");
  const uint32_t indexSize = Long(header + format::kIndexSizeAt);
  const size_t recordsSize = size_t{levelCount} * format::kLevelRecordSize;
  if (indexSize < recordsSize || indexSize > source.size - format::kHeaderSize)
    return Fail(fault, "the index has the wrong size");
  // The level records say how large the index must be: at most 8 levels of
  // 256 x 256 entries, a few megabytes, whatever the header claims.
  std::vector<uint8_t> bytes(recordsSize);
  if (!source.read(format::kHeaderSize, bytes.data(), bytes.size())) return Fail(fault, "the index cannot be read");
  const size_t entrySize = format::DirectoryEntrySize(version);
  uint64_t expectedSize = 0;
  if (!ReadLevelRecords(bytes.data(), levelCount, entrySize, index, fault, expectedSize)) {
    index = Index{};
    return false;
  }
  if (expectedSize != indexSize) {
    index = Index{};
    return Fail(fault, "the index has the wrong size");
  }
  bytes.resize(indexSize);
  if (!source.read(format::kHeaderSize + recordsSize, bytes.data() + recordsSize, indexSize - recordsSize)) {
    index = Index{};
    return Fail(fault, "the index cannot be read");
  }
  if (checksum::Crc32(0, bytes.data(), bytes.size()) != Long(header + format::kIndexCrcAt)) {
    index = Index{};
    return Fail(fault, "the index fails its check");
  }
  if (!ReadDirectories(bytes, source.size, entrySize, index, fault)) {
    index = Index{};
    return false;
  }
  index.version = version;
  return true;
}

size_t ChooseLevel(const Index& index, double latitudeSecondsPerPixel) {
  size_t chosen = 0;
  for (size_t i = 0; i < index.levels.size(); ++i) {
    if (index.levels[i].tolerance <= latitudeSecondsPerPixel / 2) chosen = i;
  }
  return chosen;
}

bool DecodeTile(const uint8_t* bytes, size_t size, GeoPoint origin, int32_t side, Lines& lines, std::string& fault,
                uint8_t lastKind) {
  NumberReader in{bytes, bytes + size};
  const auto inside = [&](int32_t lat, int32_t lon) {
    return lat >= 0 && lat <= side && lon >= 0 && lon <= side && origin.latitude + lat <= format::kLargestStored &&
           origin.longitude + lon <= format::kLargestStored;
  };
  while (in.at != in.end) {
    const uint8_t kind = *in.at++;
    if (kind < format::kFirstKind || kind > lastKind) return Fail(fault, "a line of an unknown kind");
    uint32_t count = 0, lat = 0, lon = 0;
    if (!in.Next(count) || count < 2 || count > format::kMostPointsPerLine)
      return Fail(fault, "a line with an impossible number of points");
    // Every point takes at least two bytes: a count beyond them is damage,
    // caught before anything is stored.
    if (count > static_cast<size_t>(in.end - in.at) / 2 + 1) return Fail(fault, "a line runs past its tile");
    if (!in.Next(lat) || !in.Next(lon)) return Fail(fault, "a line runs past its tile");
    int32_t y = static_cast<int32_t>(lat), x = static_cast<int32_t>(lon);
    if (!inside(y, x)) return Fail(fault, "a point outside its tile");
    Polyline line{kind, static_cast<uint32_t>(lines.points.size()), count};
    lines.points.push_back({origin.latitude + y, origin.longitude + x});
    for (uint32_t p = 1; p < count; ++p) {
      uint32_t dLat = 0, dLon = 0;
      if (!in.Next(dLat) || !in.Next(dLon)) return Fail(fault, "a line runs past its tile");
      // Both changes are below 2^21: the sums cannot overflow.
      y += format::UnZigZag(dLat);
      x += format::UnZigZag(dLon);
      if (!inside(y, x)) return Fail(fault, "a point outside its tile");
      lines.points.push_back({origin.latitude + y, origin.longitude + x});
    }
    lines.polylines.push_back(line);
  }
  return true;
}

bool ReadLines(const ByteSource& source, const Index& index, size_t levelNumber, const GeoBox& box, Lines& lines,
               std::string& fault) {
  if (levelNumber >= index.levels.size()) return Fail(fault, "no such level");
  const Level& level = index.levels[levelNumber];
  const int32_t side = int32_t{1} << level.tileShift;
  const auto tileOf = [&](int32_t v) { return std::clamp(v, 0, format::kLargestStored) >> level.tileShift; };
  if (box.latHigh < 0 || box.lonHigh < 0 || box.latLow > format::kLargestStored || box.lonLow > format::kLargestStored ||
      box.latLow > box.latHigh || box.lonLow > box.lonHigh)
    return true;  // nothing of the stored range in the box
  const int32_t rowFirst = tileOf(box.latLow), rowLast = tileOf(box.latHigh);
  const int32_t columnFirst = tileOf(box.lonLow), columnLast = tileOf(box.lonHigh);
  // One tile at a time, into a buffer no longer than the longest tile.
  static std::vector<uint8_t> buffer;
  const uint8_t lastKind = format::LastKindOf(index.version);
  for (int32_t row = rowFirst; row <= rowLast; ++row) {
    for (int32_t column = columnFirst; column <= columnLast; ++column) {
      const TileEntry& tile = level.tiles[size_t(row) * level.columns + size_t(column)];
      if (tile.length > format::kLongestTile) return Fail(fault, "a tile is longer than any tile can be");
      buffer.resize(tile.length);
      if (tile.length != 0 && !source.read(tile.offset, buffer.data(), tile.length))
        return Fail(fault, "a tile cannot be read");
      if (checksum::Crc32(0, buffer.data(), tile.length) != tile.crc) return Fail(fault, "a tile fails its check");
      if (!DecodeTile(buffer.data(), tile.length, GeoPoint{row * side, column * side}, side, lines, fault, lastKind))
        return false;
    }
  }
  return true;
}

}  // namespace geography
