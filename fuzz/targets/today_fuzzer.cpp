// The today file, any bytes of any length, through every reader call: the
// open (paired with the names file its own header names, so the fuzzer
// reaches past the pairing check, and once with another), every record of
// every section, and lookups by codes taken from the input's first bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "towndb/today/today_reader.h"

namespace {

using today::format::Long;

today::ByteSource Memory(const uint8_t* data, size_t size) {
  today::ByteSource source;
  source.size = size;
  source.read = [data, size](uint64_t offset, void* out, size_t n) {
    if (offset > size || n > size - offset) return false;
    if (n != 0) std::memcpy(out, data + offset, n);
    return true;
  };
  return source;
}

void ReadEverything(today::Reader& reader, uint32_t istat, const std::string& code) {
  today::Province province;
  for (uint32_t i = 0; i <= today::CountOf(reader, today::format::kProvinces) && i < 300; ++i) {
    today::ReadProvince(reader, static_cast<uint16_t>(i), province);
  }
  today::Comune comune;
  for (uint32_t i = 0; i <= today::CountOf(reader, today::format::kComuni) && i < 300; ++i) {
    today::ReadComune(reader, static_cast<uint16_t>(i), comune);
  }
  today::EntryComuni comuni;
  for (uint32_t i = 0; i <= today::CountOf(reader, today::format::kEntries) && i < 300; ++i) {
    today::ReadEntryComuni(reader, static_cast<uint16_t>(i), comuni);
  }
  today::Exonym exonym;
  for (uint32_t i = 0; i <= today::CountOf(reader, today::format::kExonyms) && i < 300; ++i) {
    today::ReadExonym(reader, static_cast<uint16_t>(i), exonym);
  }
  today::FindIstat(reader, istat, comune);
  today::FindCadastral(reader, code, comune);
  std::vector<today::Exonym> found;
  today::FindExonymsByKey(reader, today::ExonymKey(code), found);
  today::FindExonymsByKey(reader, exonym.key, found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  today::ExonymKey(std::string(reinterpret_cast<const char*>(data), size));
  if (size < today::format::kHeaderSize) return 0;
  today::NamesSignature own{Long(data + today::format::kNamesCountAt), Long(data + today::format::kNamesCrcAt)};
  today::Reader reader;
  std::string fault;
  if (today::OpenReader(Memory(data, size), own, reader, fault)) {
    const std::string code(reinterpret_cast<const char*>(data + 4), 4);
    ReadEverything(reader, Long(data + 8), code);
    ReadEverything(reader, 58091, "H501");
  }
  today::NamesSignature other{own.records + 1, own.crc};
  today::OpenReader(Memory(data, size), other, reader, fault);
  return 0;
}
