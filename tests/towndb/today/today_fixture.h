// A small today file and the names file it pairs with, made by the writer
// from tables of four comuni, for the reader's tests and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "towndb/today/today_reader.h"

namespace todaytest {

extern const char kEntries[];
extern const char kComuni[];
extern const char kExonyms[];

struct Images {
  std::vector<uint8_t> names;
  std::vector<uint8_t> points;
  std::vector<uint8_t> today;
  std::vector<std::string> faults;
};

// Writes the three files from the tables; faults empty when it worked.
Images Build(const std::string& entries = kEntries, const std::string& comuni = kComuni,
             const std::string& exonyms = kExonyms);

today::ByteSource MemorySource(const std::vector<uint8_t>& bytes);
today::NamesSignature SignatureOf(const std::vector<uint8_t>& names);

// Rewrites the CRCs of the blocks and the index after a test changed
// records, so that the change reaches the checks that come after them.
void RefreshChecksums(std::vector<uint8_t>& today);

}  // namespace todaytest
