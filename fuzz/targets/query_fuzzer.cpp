// The query front end: the words of a command line, the lines of a batch
// on standard input, and the three writers with names of any bytes.
// Input: a mode byte, then the words split at NUL bytes (with batch mode,
// the rest is standard input after the query's words); a second pass gives
// the bytes as an entry's name to the text, JSON and CSV writers.
//   mode bits 0-2 the query, 3-4 the format (3: text, and the query one of
//   the areas': --where, or --square for bit 0), 5 batch, 6 --menu-box or
//   --precision 10, 7 /IT or /FR.
// The data directory holds a small area file (the province of Trieste) of
// the areas fuzzer's corpus.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "queries/answer_records.h"
#include "queries/answer_text.h"
#include "queries/queries.h"
#include "text/utf8.h"
#include "tools/data/data_writer.h"
#include "tools/data/today_writer.h"
#include "towndb/today/today.h"
#include "towndb/towndb.h"

namespace {

// A few entries written once as data files in a directory of their own,
// which becomes the current directory.
void MakeData() {
  static bool made = false;
  if (made) return;
  made = true;
  std::vector<datawriter::PlainEntry> entries;
  auto add = [&](uint8_t kind, const char* name, uint16_t latitude, uint16_t longitude, uint16_t value,
                 uint32_t istat = 0, uint32_t liesIn = 0) {
    datawriter::PlainEntry entry;
    entry.kind = kind;
    entry.name = name;
    entry.province = 58;
    entry.latitude = latitude;
    entry.longitude = longitude;
    entry.value = value;
    entry.istat = istat;
    entry.liesIn = liesIn;
    entries.push_back(entry);
  };
  add(2, "ROMA", 24930, 26640, 52343, 58091, 58091);
  add(2, "PATERNO", 19500, 38000, 68);
  add(2, "PATERNO'", 9000, 35000, 957);
  add(2, "CALLIANO", 39000, 22000, 27);
  add(2, "CALLIANO", 39100, 22100, 32);
  add(1, "BOLZANO", 41000, 22800, 2051, 21008, 21008);
  add(9, "BOZEN", 41000, 22800, 2051, 21008, 21008);
  add(2, "SAN SEVERO", 24000, 37000, 1098);
  add(2, "SANT'ANGELO", 25000, 37000, 100);
  add(2, "L'AQUILA", 26000, 30000, 1339);
  add(2, "REGGIO DI CALABRIA", 11000, 38000, 3616);
  add(3, "LAGO", 30000, 30000, 52);
  add(4, "MONTE", 40000, 10000, 4810);
  add(6, "LOCALIT\x85", 20000, 20000, 0, 0, 58091);
  add(6, "SAN ROCCO (ROMA)", 24931, 26641, 0, 0, 58091);
  add(2, std::string("CTRL\x01\x7F").c_str(), 21000, 21000, 1);
  datawriter::DataImages images;
  std::vector<std::string> faults;
  if (!datawriter::BuildDataImages(entries, images, faults)) __builtin_trap();
  const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                          ("bruvex-query-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  std::ofstream(directory / towndb::kNamesFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(images.names.data()), static_cast<std::streamsize>(images.names.size()));
  std::ofstream(directory / towndb::kPointsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(images.points.data()), static_cast<std::streamsize>(images.points.size()));
  // Italy as it is today for two of them, and an exonym.
  std::vector<uint8_t> todayImage;
  if (!datawriter::BuildTodayImage(
          entries, images,
          {"comuni.csv", "istat,name,cadastral,province,province_name,region,population\n"
                         "021008,Bolzano/Bozen,A952,BZ,Bolzano/Bozen,Trentino-Alto Adige/S\xC3\xBC" "dtirol,102575\n"
                         "058091,Roma,H501,RM,Roma,Lazio,2617175\n"},
          {"exonyms.csv", "alias,language,istat,source\nRome,en,058091,s\n"}, todayImage, faults))
    __builtin_trap();
  std::ofstream(directory / today::kTodayFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(todayImage.data()), static_cast<std::streamsize>(todayImage.size()));
  // The corpus entry is the areas fuzzer's 8 bytes of choices, then the file.
  std::ifstream area(BRUVEX_FUZZ_AREA_FILE, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(area)), std::istreambuf_iterator<char>());
  if (bytes.size() <= 8) __builtin_trap();
  std::ofstream(directory / "bruvex.are", std::ios::binary).write(bytes.data() + 8, static_cast<std::streamsize>(bytes.size() - 8));
  std::filesystem::current_path(directory);
}

// Strict UTF-8 with no control a terminal would obey: C0, DEL, C1 (the
// new line where lines are allowed).
bool ValidUtf8WithoutControls(const std::string& text, bool newlines) {
  size_t i = 0;
  while (i < text.size()) {
    const text::Utf8Char c = text::DecodeUtf8(text, i);
    if (c.status != text::Utf8Status::Valid) return false;
    const bool control = c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint <= 0x9F);
    if (control && !(newlines && c.codePoint == '\n')) return false;
    i += c.length;
  }
  return true;
}

// The lines of a batch's input: one answer each, so that they stay aligned.
size_t InputLines(const std::string& input) {
  size_t lines = 0;
  for (char c : input) lines += c == '\n';
  return lines + (!input.empty() && input.back() != '\n');
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void CheckWriters(const std::string& bytes) {
  queries::EntryAnswer entry;
  entry.name = bytes.substr(0, 35);
  entry.kind = static_cast<uint8_t>(bytes.size() % 10);
  entry.locator = "JN61FV";
  entry.province = bytes.substr(bytes.size() / 2);
  entry.provinceCode = "RM";
  entry.value = static_cast<uint32_t>(bytes.size());
  entry.valueText = std::to_string(bytes.size());
  const std::string json = queries::JsonObject(queries::EntryFields(entry));
  if (!ValidUtf8WithoutControls(json, false)) __builtin_trap();
  const std::string csv = queries::CsvRow(queries::EntryFields(entry));
  if (!ValidUtf8WithoutControls(csv.substr(0, csv.size() - 1), true)) __builtin_trap();
  size_t quotes = 0;
  for (char c : csv) quotes += c == '"';
  if (quotes % 2 != 0) __builtin_trap();
  const std::string text = queries::EntryListText({entry}) + queries::EntryText(entry);
  if (!ValidUtf8WithoutControls(text, true)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  MakeData();
  const uint8_t mode = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  static const char* const kQueries[8] = {"--find", "--list", "--near", "--locator",
                                          "--position", "--distance", "--version", ""};
  std::vector<std::string> words;
  if ((mode >> 3 & 3) == 3) words.push_back((mode & 1) ? "--square" : "--where");
  else if (kQueries[mode & 7][0] != '\0') words.push_back(kQueries[mode & 7]);
  std::string input;
  if (mode & 0x20) {
    words.push_back("-");
    input = rest;
  } else {
    for (const std::string& word : Words(rest)) words.push_back(word);
  }
  if ((mode >> 3 & 3) == 1) words.push_back("--json");
  if ((mode >> 3 & 3) == 2) words.push_back("--csv");
  if (mode & 0x40) {
    if ((mode & 7) == 3) {
      words.push_back("--precision");
      words.push_back("10");
    } else {
      words.push_back("--menu-box");
    }
  }
  if (mode & 0x80) words.push_back((mode & 1) ? "/IT" : "/FR");

  try {
    const queries::Answer answer = queries::AnswerQuery(words, input);
    if (answer.exitCode < -1 || answer.exitCode > 5) __builtin_trap();
    if (answer.exitCode >= 0) {
      if (!ValidUtf8WithoutControls(answer.out, true)) __builtin_trap();
      if (!ValidUtf8WithoutControls(answer.err, true)) __builtin_trap();
      // A batch that ran answers every line of its input with one line (and
      // CSV's header).
      const bool ran = (mode & 0x20) && answer.err.empty() && (mode & 7) != 1 && (mode & 7) < 6;
      if (ran) {
        size_t lines = 0;
        for (char c : answer.out) lines += c == '\n';
        if (lines != InputLines(input) + ((mode >> 3 & 3) == 2 ? 1 : 0)) __builtin_trap();
      }
      // Messages: lines naming the program.
      size_t start = 0;
      while (start < answer.err.size()) {
        if (answer.err.compare(start, 8, "bruvex: ") != 0) __builtin_trap();
        const size_t end = answer.err.find('\n', start);
        if (end == std::string::npos) __builtin_trap();
        start = end + 1;
      }
    }
  } catch (const fuzzsupport::ProgramEnded&) {
    // The menu's help screen of a "/?" among the words.
  }
  CheckWriters(rest);
  return 0;
}
