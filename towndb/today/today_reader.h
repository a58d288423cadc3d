// The reader of a today file over any byte source (the program's file,
// memory in tests and the fuzzer). Nothing here trusts the bytes: the
// header and index are checked at the open, every block against its CRC
// when it is read, every index and text reference before it is followed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "towndb/today/today.h"
#include "towndb/today/today_format.h"

namespace today {

struct ByteSource {
  uint64_t size = 0;
  // Exactly size bytes at offset; false on any failure.
  std::function<bool(uint64_t offset, void* out, size_t size)> read;
};

// The names file a today file pairs with: its record count and the CRC-32
// of its bytes as stored.
struct NamesSignature {
  uint32_t records = 0;
  uint32_t crc = 0;
};
// Reads the whole names file in chunks; false when it cannot be read.
bool SignatureOfNamesFile(const ByteSource& names, uint32_t recordSize, NamesSignature& signature);

struct SectionIndex {
  uint16_t recordSize = 0;
  uint16_t blockRecords = 0;
  uint32_t count = 0;
  uint32_t data = 0;
  std::vector<uint32_t> blockCrcs;
  std::vector<uint32_t> blockKeys;
  // The last block read, kept for the next record of the same block.
  uint32_t cachedBlock = UINT32_MAX;
  std::vector<uint8_t> cache;
};

struct Reader {
  ByteSource source;
  std::array<SectionIndex, format::kSectionCount> sections;
  std::string fault;  // why the last call failed, when it did
};

// Checks the header and the index; false, with the reason in fault, for
// anything that is not a well-formed file built with that names file.
bool OpenReader(const ByteSource& source, const NamesSignature& names, Reader& reader, std::string& fault);

uint32_t CountOf(const Reader& reader, format::Section section);
Result ReadProvince(Reader& reader, uint16_t index, Province& province);
Result ReadComune(Reader& reader, uint16_t index, Comune& comune);
Result FindIstat(Reader& reader, uint32_t istat, Comune& comune);
Result FindCadastral(Reader& reader, std::string_view code, Comune& comune);
Result ReadEntryComuni(Reader& reader, uint16_t nameRecord, EntryComuni& comuni);
Result ReadExonym(Reader& reader, uint16_t index, Exonym& exonym);
Result FindExonymsByKey(Reader& reader, std::string_view key, std::vector<Exonym>& exonyms);

}  // namespace today
