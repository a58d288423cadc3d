// Reading a today file: the header and index at the open, then one block
// of one section at a time, each checked against its CRC before use.
#include "towndb/today/today_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/checksum/crc32.h"

namespace today {
namespace {

using namespace format;

bool Fail(std::string& fault, const char* why) {
  fault = why;
  return false;
}

Result Damaged(Reader& reader, const char* why) {
  reader.fault = why;
  return Result::Unavailable;
}

uint32_t BlocksOf(uint32_t count, uint16_t blockRecords) { return (count + blockRecords - 1) / blockRecords; }

uint16_t ExpectedBlockRecords(size_t section) { return section == kStrings ? kStringBlockBytes : kBlockRecords; }

uint32_t MostRecords(size_t section) {
  switch (section) {
    case kRegions:
      return kMostRegions;
    case kProvinces:
      return kMostProvinces;
    case kComuni:
    case kCadastral:
      return kMostComuni;
    case kEntries:
      return kMostNameRecords;
    case kExonyms:
      return kMostExonyms;
    default:
      return kMostStringBytes;
  }
}

bool ReadSections(const std::vector<uint8_t>& index, uint64_t fileSize, Reader& reader, std::string& fault) {
  uint64_t data = kHeaderSize + index.size();
  uint64_t table = kHeaderSize + kSectionCount * kSectionRecordSize;
  for (size_t s = 0; s < kSectionCount; ++s) {
    const uint8_t* record = index.data() + s * kSectionRecordSize;
    SectionIndex& section = reader.sections[s];
    section.recordSize = Word(record + kRecordSizeAt);
    section.blockRecords = Word(record + kBlockRecordsAt);
    section.count = Long(record + kRecordCountAt);
    section.data = Long(record + kDataAt);
    if (section.recordSize != kRecordSizes[s] || section.blockRecords != ExpectedBlockRecords(s))
      return Fail(fault, "a section has records of the wrong size");
    if (section.count > MostRecords(s)) return Fail(fault, "a section holds too many records");
    if (section.data != data) return Fail(fault, "a section's records are misplaced");
    if (Long(record + kBlockTableAt) != table) return Fail(fault, "a block table is misplaced");
    const uint32_t blocks = BlocksOf(section.count, section.blockRecords);
    if (table + uint64_t{blocks} * kBlockEntrySize > kHeaderSize + index.size())
      return Fail(fault, "a block table runs past the index");
    section.blockCrcs.resize(blocks);
    section.blockKeys.resize(blocks);
    const uint8_t* entry = index.data() + (table - kHeaderSize);
    for (uint32_t b = 0; b < blocks; ++b, entry += kBlockEntrySize) {
      section.blockCrcs[b] = Long(entry);
      section.blockKeys[b] = Long(entry + 4);
      if ((s == kComuni || s == kCadastral) && b > 0 && section.blockKeys[b] <= section.blockKeys[b - 1])
        return Fail(fault, "the blocks are not in order");
    }
    table += uint64_t{blocks} * kBlockEntrySize;
    data += uint64_t{section.count} * section.recordSize;
  }
  if (table != kHeaderSize + index.size()) return Fail(fault, "the index has the wrong size");
  if (data != fileSize) return Fail(fault, "the records do not end where the file does");
  if (reader.sections[kCadastral].count != reader.sections[kComuni].count)
    return Fail(fault, "not every comune has its cadastral code");
  return true;
}

// The bytes of block b of a section, checked, from the cache or the file.
const uint8_t* Block(Reader& reader, size_t s, uint32_t b, uint32_t& records) {
  SectionIndex& section = reader.sections[s];
  const uint32_t first = b * section.blockRecords;
  records = std::min<uint32_t>(section.blockRecords, section.count - first);
  if (section.cachedBlock == b) return section.cache.data();
  const size_t bytes = size_t{records} * section.recordSize;
  section.cache.resize(bytes);
  section.cachedBlock = UINT32_MAX;
  if (!reader.source.read(uint64_t{section.data} + uint64_t{first} * section.recordSize, section.cache.data(), bytes))
    return nullptr;
  if (checksum::Crc32(0, section.cache.data(), bytes) != section.blockCrcs[b]) return nullptr;
  section.cachedBlock = b;
  return section.cache.data();
}

const uint8_t* Record(Reader& reader, size_t s, uint32_t index) {
  const SectionIndex& section = reader.sections[s];
  if (index >= section.count) return nullptr;
  uint32_t records = 0;
  const uint8_t* block = Block(reader, s, index / section.blockRecords, records);
  return block == nullptr ? nullptr : block + size_t{index % section.blockRecords} * section.recordSize;
}

// A text of the string pool, which may straddle two blocks.
bool Text(Reader& reader, const uint8_t* ref, std::string& text) {
  const uint32_t offset = Long(ref);
  const uint16_t length = Word(ref + 4);
  const SectionIndex& pool = reader.sections[kStrings];
  if (length > kLongestText || offset > pool.count || length > pool.count - offset) return false;
  text.clear();
  uint32_t at = offset;
  while (at < offset + length) {
    uint32_t records = 0;
    const uint32_t b = at / pool.blockRecords;
    const uint8_t* block = Block(reader, kStrings, b, records);
    if (block == nullptr) return false;
    const uint32_t inBlock = at - b * pool.blockRecords;
    const uint32_t take = std::min(records - inBlock, offset + length - at);
    text.append(reinterpret_cast<const char*>(block + inBlock), take);
    at += take;
  }
  return true;
}

Result ComuneFromRecord(Reader& reader, uint16_t index, const uint8_t* r, Comune& comune) {
  // The record lives in the cache, which reading the name may replace.
  uint8_t copy[kRecordSizes[kComuni]];
  std::memcpy(copy, r, sizeof copy);
  comune.index = index;
  comune.istat = Long(copy + kComuneIstatAt);
  comune.cadastral.assign(reinterpret_cast<const char*>(copy + kComuneCadastralAt), 4);
  comune.province = copy[kComuneProvinceAt];
  comune.population = Long(copy + kComunePopulationAt);
  if (comune.province >= reader.sections[kProvinces].count)
    return Damaged(reader, "a comune's province is out of range");
  if (!Text(reader, copy + kComuneNameAt, comune.name)) return Damaged(reader, "a comune's name is damaged");
  return Result::Found;
}

// The block whose key range may hold key: the last block whose first key
// is at most key.
bool BlockFor(const SectionIndex& section, uint32_t key, uint32_t& block) {
  auto after = std::upper_bound(section.blockKeys.begin(), section.blockKeys.end(), key);
  if (after == section.blockKeys.begin()) return false;
  block = static_cast<uint32_t>(after - section.blockKeys.begin() - 1);
  return true;
}

bool ValidCode(std::string_view code) {
  return code.size() == 4 && code[0] >= 'A' && code[0] <= 'Z' &&
         std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool SignatureOfNamesFile(const ByteSource& names, uint32_t recordSize, NamesSignature& signature) {
  if (recordSize == 0) return false;
  const uint64_t whole = names.size / recordSize * recordSize;
  std::vector<uint8_t> chunk(65536);
  uint32_t crc = 0;
  for (uint64_t at = 0; at < whole;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), whole - at));
    if (!names.read(at, chunk.data(), n)) return false;
    crc = checksum::Crc32(crc, chunk.data(), n);
    at += n;
  }
  signature.records = static_cast<uint32_t>(names.size / recordSize);
  signature.crc = crc;
  return true;
}

bool OpenReader(const ByteSource& source, const NamesSignature& names, Reader& reader, std::string& fault) {
  reader = Reader{};
  reader.source = source;
  uint8_t header[kHeaderSize];
  if (source.size < kHeaderSize || !source.read(0, header, kHeaderSize)) return Fail(fault, "shorter than its header");
  if (std::memcmp(header + kMagicAt, kMagic, sizeof kMagic) != 0) return Fail(fault, "not a today file");
  if (Word(header + kVersionAt) != kVersion) return Fail(fault, "a version this program cannot read");
  if (Word(header + kSectionCountAt) != kSectionCount) return Fail(fault, "the wrong number of sections");
  if (Long(header + kFileSizeAt) != source.size) return Fail(fault, "its size is not the one its header gives");
  if (Long(header + kNamesCountAt) != names.records || Long(header + kNamesCrcAt) != names.crc)
    return Fail(fault, "built with another names file");
  const uint32_t indexSize = Long(header + kIndexSizeAt);
  if (indexSize < kSectionCount * kSectionRecordSize || indexSize > source.size - kHeaderSize)
    return Fail(fault, "its index runs past the file");
  std::vector<uint8_t> index(indexSize);
  if (!source.read(kHeaderSize, index.data(), indexSize)) return Fail(fault, "its index cannot be read");
  if (checksum::Crc32(0, index.data(), indexSize) != Long(header + kIndexCrcAt))
    return Fail(fault, "its index is damaged");
  if (!ReadSections(index, source.size, reader, fault)) return false;
  if (reader.sections[kEntries].count != names.records) return Fail(fault, "not one entry record per name record");
  return true;
}

uint32_t CountOf(const Reader& reader, format::Section section) { return reader.sections[section].count; }

Result ReadProvince(Reader& reader, uint16_t index, Province& province) {
  if (index >= CountOf(reader, kProvinces)) return Result::NotFound;
  const uint8_t* r = Record(reader, kProvinces, index);
  if (r == nullptr) return Damaged(reader, "a block of provinces is damaged");
  uint8_t copy[kRecordSizes[kProvinces]];
  std::memcpy(copy, r, sizeof copy);
  province.code.assign(reinterpret_cast<const char*>(copy + kProvinceCodeAt), 2);
  province.istatCode = Word(copy + kProvinceIstatAt);
  const uint8_t region = copy[kProvinceRegionAt];
  if (region >= CountOf(reader, kRegions)) return Damaged(reader, "a province's region is out of range");
  if (!Text(reader, copy + kProvinceNameAt, province.name)) return Damaged(reader, "a province's name is damaged");
  const uint8_t* regionRecord = Record(reader, kRegions, region);
  if (regionRecord == nullptr) return Damaged(reader, "a block of regions is damaged");
  uint8_t regionCopy[kRecordSizes[kRegions]];
  std::memcpy(regionCopy, regionRecord, sizeof regionCopy);
  if (!Text(reader, regionCopy + kRegionNameAt, province.region)) return Damaged(reader, "a region's name is damaged");
  return Result::Found;
}

Result ReadComune(Reader& reader, uint16_t index, Comune& comune) {
  if (index >= CountOf(reader, kComuni)) return Result::NotFound;
  const uint8_t* r = Record(reader, kComuni, index);
  if (r == nullptr) return Damaged(reader, "a block of comuni is damaged");
  return ComuneFromRecord(reader, index, r, comune);
}

Result FindIstat(Reader& reader, uint32_t istat, Comune& comune) {
  const SectionIndex& section = reader.sections[kComuni];
  uint32_t b = 0;
  if (!BlockFor(section, istat, b)) return Result::NotFound;
  uint32_t records = 0;
  const uint8_t* block = Block(reader, kComuni, b, records);
  if (block == nullptr) return Damaged(reader, "a block of comuni is damaged");
  for (uint32_t i = 0; i < records; ++i) {
    const uint8_t* r = block + size_t{i} * section.recordSize;
    if (Long(r + kComuneIstatAt) == istat) {
      return ComuneFromRecord(reader, static_cast<uint16_t>(b * section.blockRecords + i), r, comune);
    }
  }
  return Result::NotFound;
}

Result FindCadastral(Reader& reader, std::string_view code, Comune& comune) {
  if (!ValidCode(code)) return Result::NotFound;
  const uint8_t* key = reinterpret_cast<const uint8_t*>(code.data());
  const SectionIndex& section = reader.sections[kCadastral];
  uint32_t b = 0;
  if (!BlockFor(section, CodeKey(key), b)) return Result::NotFound;
  uint32_t records = 0;
  const uint8_t* block = Block(reader, kCadastral, b, records);
  if (block == nullptr) return Damaged(reader, "a block of cadastral codes is damaged");
  for (uint32_t i = 0; i < records; ++i) {
    const uint8_t* r = block + size_t{i} * section.recordSize;
    if (std::memcmp(r + kCadastralCodeAt, key, 4) == 0) {
      const uint16_t index = Word(r + kCadastralComuneAt);
      const Result result = ReadComune(reader, index, comune);
      if (result == Result::NotFound) return Damaged(reader, "a cadastral code leads nowhere");
      if (result == Result::Found && comune.cadastral != code)
        return Damaged(reader, "a cadastral code leads elsewhere");
      return result;
    }
  }
  return Result::NotFound;
}

Result ReadEntryComuni(Reader& reader, uint16_t nameRecord, EntryComuni& comuni) {
  if (nameRecord >= CountOf(reader, kEntries)) return Result::NotFound;
  const uint8_t* r = Record(reader, kEntries, nameRecord);
  if (r == nullptr) return Damaged(reader, "a block of entries is damaged");
  comuni.own = Word(r + kEntryOwnAt);
  comuni.liesIn = Word(r + kEntryLiesInAt);
  const uint32_t count = CountOf(reader, kComuni);
  if ((comuni.own != kNone && comuni.own >= count) || (comuni.liesIn != kNone && comuni.liesIn >= count))
    return Damaged(reader, "an entry's comune is out of range");
  return Result::Found;
}

Result ReadExonym(Reader& reader, uint16_t index, Exonym& exonym) {
  if (index >= CountOf(reader, kExonyms)) return Result::NotFound;
  const uint8_t* r = Record(reader, kExonyms, index);
  if (r == nullptr) return Damaged(reader, "a block of exonyms is damaged");
  uint8_t copy[kRecordSizes[kExonyms]];
  std::memcpy(copy, r, sizeof copy);
  exonym.language.assign(reinterpret_cast<const char*>(copy + kExonymLanguageAt), 2);
  exonym.nameRecord = Word(copy + kExonymNameRecordAt);
  if (exonym.nameRecord >= CountOf(reader, kEntries)) return Damaged(reader, "an exonym leads past the names");
  if (!Text(reader, copy + kExonymKeyAt, exonym.key) || !Text(reader, copy + kExonymAliasAt, exonym.alias))
    return Damaged(reader, "an exonym's text is damaged");
  return Result::Found;
}

Result FindExonymsByKey(Reader& reader, std::string_view key, std::vector<Exonym>& exonyms) {
  exonyms.clear();
  // A hundred or two: a bisection on the sorted keys, then the run of equals.
  uint32_t lo = 0;
  uint32_t hi = CountOf(reader, kExonyms);
  Exonym probe;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (ReadExonym(reader, static_cast<uint16_t>(mid), probe) != Result::Found) return Result::Unavailable;
    if (probe.key < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (uint32_t i = lo; i < CountOf(reader, kExonyms); ++i) {
    if (ReadExonym(reader, static_cast<uint16_t>(i), probe) != Result::Found) return Result::Unavailable;
    if (probe.key != key) break;
    exonyms.push_back(probe);
  }
  return exonyms.empty() ? Result::NotFound : Result::Found;
}

}  // namespace today
