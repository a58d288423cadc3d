// The program's whole start-up on any command line and any data files:
// options, the country, the form, the search path, the record counts. The
// files hold the records given repeated up to the counts of the header, so
// that counts on both sides of the limits are reached by short inputs.
// Input: a 7-byte header, the command line up to a NUL, then the names
// file and the points file split where the header says.
//   0 which files the search path finds (bits 0-1), 1-2 split (modulo the
//   remaining length), 3-4 names count, 5-6 points count (0: the records
//   given).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "app/startup.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/memory_data_files.h"
#include "platform/dos/dos.h"
#include "platform/pc/virtual_pc.h"
#include "towndb/towndb.h"

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Words split at blanks, as DOS splits the command line.
std::vector<std::string> Words(const char* text, size_t size) {
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i <= size; ++i) {
    const auto c = static_cast<unsigned char>(i < size ? text[i] : ' ');
    if (c <= ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(c));
    }
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 7;
  if (size < kHeader) return 0;
  const uint8_t found = data[0];
  const uint16_t splitWord = Word(data + 1);
  const uint16_t nameCount = Word(data + 3);
  const uint16_t pointCount = Word(data + 5);
  data += kHeader;
  size -= kHeader;
  const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t lineLength = end == nullptr ? size : static_cast<size_t>(end - data);
  const std::vector<std::string> words = Words(reinterpret_cast<const char*>(data), lineLength);
  const size_t skipped = end == nullptr ? size : lineLength + 1;
  data += skipped;
  size -= skipped;
  const size_t split = splitWord % (size + 1);

  // What the program's settings are before its options are read.
  app::ChooseSettings(settings::Settings{});
  fuzzsupport::FrontEnd();
  pc::ResetMachine();
  dos::SetCommandLine(words);
  fuzzsupport::SetNamesImage(data, split, nameCount);
  fuzzsupport::SetPointsImage(data + split, size - split, pointCount);
  fuzzsupport::PlaceDataFiles(found & 1, found & 2);
  bool started = false;
  fuzzsupport::Guarded([&] {
    app::StartUp();
    started = true;
  });
  if (started) {
    // Whatever start-up let through, the searches take: at least two and at
    // most 32768 records each, and the settings the options allow.
    if (towndb::NameCount() < towndb::kFewestRecords || towndb::NameCount() > towndb::kMostRecords) __builtin_trap();
    if (towndb::PointCount() < towndb::kFewestRecords || towndb::PointCount() > towndb::kMostRecords) __builtin_trap();
    if (settings::Current().CountryCode == 0 || settings::Current().TextColour < 8 || settings::Current().TextColour > 15 || settings::Current().BackgroundColour > 7) {
      __builtin_trap();
    }
  }
  fuzzsupport::EndProgram();
  fuzzsupport::ClearDataImages();
  return 0;
}
