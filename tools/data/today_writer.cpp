#include "tools/data/today_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <numeric>
#include <tuple>

#include "platform/checksum/crc32.h"
#include "tools/data/csv_table.h"
#include "towndb/today/today.h"
#include "towndb/today/today_format.h"

namespace datawriter {
namespace {

using namespace today::format;

struct ComuneRow {
  uint32_t istat = 0;
  std::string name;
  std::string cadastral;
  std::string province;
  std::string provinceName;
  std::string region;
  uint32_t population = 0;
};

struct ProvinceRow {
  std::string code;
  std::string name;
  std::string region;
  uint16_t istatCode = 0;
};

struct ExonymRow {
  std::string key;
  std::string alias;
  std::string language;
  uint16_t nameRecord = 0;
};

bool Digits(std::string_view text, size_t size, uint32_t& value) {
  if (text.size() != size && size != 0) return false;
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool Upper(std::string_view text, size_t size) {
  return text.size() == size && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool CadastralCode(std::string_view text) {
  uint32_t number = 0;
  return text.size() == 4 && Upper(text.substr(0, 1), 1) && Digits(text.substr(1), 3, number);
}

bool Text(std::string_view text) { return !text.empty() && text.size() <= kLongestText; }

bool ReadComuni(const CsvText& table, std::vector<ComuneRow>& comuni, std::vector<std::string>& faults) {
  std::vector<CsvRow> rows;
  size_t badLine = 0;
  if (!SplitCsv(table.text, rows, badLine)) {
    faults.push_back(table.name + ":" + std::to_string(badLine) + ": unbalanced quotes");
    return false;
  }
  if (rows.empty()) {
    faults.push_back(table.name + ": no header row");
    return false;
  }
  std::vector<size_t> at;
  if (!FindColumns(table.name, rows[0],
                   {"istat", "name", "cadastral", "province", "province_name", "region", "population"}, at, faults))
    return false;
  const size_t before = faults.size();
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const std::string where = table.name + ":" + std::to_string(row.line) + ": ";
    if (row.cells.size() != rows[0].cells.size()) {
      faults.push_back(where + "has " + std::to_string(row.cells.size()) + " fields, the header " +
                       std::to_string(rows[0].cells.size()));
      continue;
    }
    auto cell = [&](size_t c) -> const std::string& { return row.cells[at[c]]; };
    ComuneRow c;
    c.name = cell(1);
    c.cadastral = cell(2);
    c.province = cell(3);
    c.provinceName = cell(4);
    c.region = cell(5);
    if (!Digits(cell(0), 6, c.istat) || c.istat == 0) faults.push_back(where + "istat is not a six-digit code");
    if (!Text(c.name) || !Text(c.provinceName) || !Text(c.region))
      faults.push_back(where + "a name is empty or too long");
    if (!CadastralCode(c.cadastral))
      faults.push_back(where + "cadastral \"" + c.cadastral + "\" is not a letter and three digits");
    if (!Upper(c.province, 2)) faults.push_back(where + "province \"" + c.province + "\" is not two capital letters");
    if (!Digits(cell(6), 0, c.population)) faults.push_back(where + "population is not a whole number");
    if (!comuni.empty() && c.istat <= comuni.back().istat)
      faults.push_back(where + "not after the row before by istat");
    comuni.push_back(std::move(c));
  }
  std::map<std::string, size_t> seen;
  for (const ComuneRow& c : comuni) {
    if (!seen.emplace(c.cadastral, c.istat).second)
      faults.push_back(table.name + ": cadastral " + c.cadastral + " twice");
  }
  if (comuni.size() > kMostComuni) faults.push_back(table.name + ": too many comuni");
  return faults.size() == before;
}

// Today's provinces from the comuni: code, name and region must agree among
// a province's comuni; its ISTAT code is the first three digits of theirs.
bool Provinces(const std::string& table, const std::vector<ComuneRow>& comuni, std::vector<ProvinceRow>& provinces,
               std::vector<std::string>& faults) {
  std::map<std::string, ProvinceRow> byCode;
  const size_t before = faults.size();
  for (const ComuneRow& c : comuni) {
    ProvinceRow p{c.province, c.provinceName, c.region, static_cast<uint16_t>(c.istat / 1000)};
    auto [at, fresh] = byCode.emplace(p.code, p);
    if (!fresh &&
        std::tie(at->second.name, at->second.region, at->second.istatCode) != std::tie(p.name, p.region, p.istatCode)) {
      faults.push_back(table + ": the comuni of province " + p.code + " disagree on its name, region or code");
    }
  }
  for (auto& [code, p] : byCode) provinces.push_back(p);
  std::sort(provinces.begin(), provinces.end(),
            [](const ProvinceRow& a, const ProvinceRow& b) { return a.istatCode < b.istatCode; });
  if (provinces.size() > kMostProvinces) faults.push_back(table + ": too many provinces");
  return faults.size() == before;
}

bool ReadExonyms(const CsvText& table, const std::map<uint32_t, uint16_t>& nameRecordOfComune,
                 std::vector<ExonymRow>& exonyms, std::vector<std::string>& faults) {
  std::vector<CsvRow> rows;
  size_t badLine = 0;
  if (!SplitCsv(table.text, rows, badLine)) {
    faults.push_back(table.name + ":" + std::to_string(badLine) + ": unbalanced quotes");
    return false;
  }
  if (rows.empty()) {
    faults.push_back(table.name + ": no header row");
    return false;
  }
  std::vector<size_t> at;
  if (!FindColumns(table.name, rows[0], {"alias", "language", "istat", "source"}, at, faults)) return false;
  const size_t before = faults.size();
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const std::string where = table.name + ":" + std::to_string(row.line) + ": ";
    if (row.cells.size() != rows[0].cells.size()) {
      faults.push_back(where + "has the wrong number of fields");
      continue;
    }
    ExonymRow e;
    e.alias = row.cells[at[0]];
    e.language = row.cells[at[1]];
    e.key = today::ExonymKey(e.alias);
    uint32_t istat = 0;
    if (!Text(e.alias) || e.key.empty()) faults.push_back(where + "alias \"" + e.alias + "\" has no letters");
    if (e.language.size() != 2 ||
        !std::all_of(e.language.begin(), e.language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      faults.push_back(where + "language \"" + e.language + "\" is not two small letters");
    if (row.cells[at[3]].empty()) faults.push_back(where + "no source");
    auto comune = Digits(row.cells[at[2]], 6, istat) ? nameRecordOfComune.find(istat) : nameRecordOfComune.end();
    if (comune == nameRecordOfComune.end()) {
      faults.push_back(where + "istat \"" + row.cells[at[2]] + "\" is no comune of the entries");
    } else {
      e.nameRecord = comune->second;
    }
    exonyms.push_back(std::move(e));
  }
  std::sort(exonyms.begin(), exonyms.end(), [](const ExonymRow& a, const ExonymRow& b) {
    return std::tie(a.key, a.alias, a.language, a.nameRecord) < std::tie(b.key, b.alias, b.language, b.nameRecord);
  });
  for (size_t i = 1; i < exonyms.size(); ++i) {
    const ExonymRow& a = exonyms[i - 1];
    const ExonymRow& b = exonyms[i];
    if (a.key == b.key && a.nameRecord == b.nameRecord && a.language == b.language)
      faults.push_back(table.name + ": \"" + exonyms[i].alias + "\" leads where \"" + exonyms[i - 1].alias + "\" does");
  }
  if (exonyms.size() > kMostExonyms) faults.push_back(table.name + ": too many exonyms");
  return faults.size() == before;
}

// The texts of the file, each stored once.
struct StringPool {
  std::vector<uint8_t> bytes;
  std::map<std::string, uint32_t> at;
  void Put(uint8_t* ref, const std::string& text) {
    auto [found, fresh] = at.emplace(text, static_cast<uint32_t>(bytes.size()));
    if (fresh) bytes.insert(bytes.end(), text.begin(), text.end());
    PutLong(ref, found->second);
    PutWord(ref + 4, static_cast<uint16_t>(text.size()));
  }
};

struct Section {
  std::vector<uint8_t> records;
  std::vector<uint32_t> keys;  // per record, for the block keys
};

// Header, index and data of the file.
void Lay(const std::array<Section, kSectionCount>& sections, uint32_t nameRecords, uint32_t namesCrc,
         std::vector<uint8_t>& image) {
  std::vector<uint8_t> index(kSectionCount * kSectionRecordSize);
  std::vector<uint8_t> tables;
  uint32_t blocksBefore = 0;
  for (size_t s = 0; s < kSectionCount; ++s) {
    const uint16_t blockRecords = s == kStrings ? kStringBlockBytes : kBlockRecords;
    const uint32_t count = static_cast<uint32_t>(sections[s].records.size() / kRecordSizes[s]);
    blocksBefore += (count + blockRecords - 1) / blockRecords;
  }
  const uint32_t indexSize = static_cast<uint32_t>(index.size() + size_t{blocksBefore} * kBlockEntrySize);
  uint32_t data = static_cast<uint32_t>(kHeaderSize + indexSize);
  uint32_t table = static_cast<uint32_t>(kHeaderSize + index.size());
  std::vector<uint8_t> body;
  for (size_t s = 0; s < kSectionCount; ++s) {
    const uint16_t size = kRecordSizes[s];
    const uint16_t blockRecords = s == kStrings ? kStringBlockBytes : kBlockRecords;
    const uint32_t count = static_cast<uint32_t>(sections[s].records.size() / size);
    uint8_t* record = index.data() + s * kSectionRecordSize;
    PutWord(record + kRecordSizeAt, size);
    PutWord(record + kBlockRecordsAt, blockRecords);
    PutLong(record + kRecordCountAt, count);
    PutLong(record + kDataAt, data);
    PutLong(record + kBlockTableAt, table);
    for (uint32_t first = 0; first < count; first += blockRecords) {
      const uint32_t n = std::min<uint32_t>(blockRecords, count - first);
      uint8_t entry[kBlockEntrySize];
      PutLong(entry, checksum::Crc32(0, sections[s].records.data() + size_t{first} * size, size_t{n} * size));
      PutLong(entry + 4, sections[s].keys.empty() ? 0 : sections[s].keys[first]);
      tables.insert(tables.end(), entry, entry + kBlockEntrySize);
      table += kBlockEntrySize;
    }
    body.insert(body.end(), sections[s].records.begin(), sections[s].records.end());
    data += count * size;
  }
  index.insert(index.end(), tables.begin(), tables.end());
  image.assign(kHeaderSize, 0);
  std::copy(std::begin(kMagic), std::end(kMagic), image.begin() + kMagicAt);
  PutWord(image.data() + kVersionAt, kVersion);
  PutWord(image.data() + kSectionCountAt, kSectionCount);
  PutLong(image.data() + kFileSizeAt, static_cast<uint32_t>(kHeaderSize + index.size() + body.size()));
  PutLong(image.data() + kNamesCountAt, nameRecords);
  PutLong(image.data() + kNamesCrcAt, namesCrc);
  PutLong(image.data() + kIndexSizeAt, static_cast<uint32_t>(index.size()));
  PutLong(image.data() + kIndexCrcAt, checksum::Crc32(0, index.data(), index.size()));
  image.insert(image.end(), index.begin(), index.end());
  image.insert(image.end(), body.begin(), body.end());
}

uint16_t ComuneIndex(const std::map<uint32_t, uint16_t>& indexOf, uint32_t istat) {
  auto found = indexOf.find(istat);
  return found == indexOf.end() ? kNone : found->second;
}

}  // namespace

bool BuildTodayImage(const std::vector<PlainEntry>& entries, const DataImages& images, const CsvText& comuniTable,
                     const CsvText& exonymsTable, std::vector<uint8_t>& image, std::vector<std::string>& faults) {
  std::vector<ComuneRow> comuni;
  std::vector<ProvinceRow> provinces;
  if (!ReadComuni(comuniTable, comuni, faults) || !Provinces(comuniTable.name, comuni, provinces, faults)) return false;
  const size_t nameRecords = images.names.size() / 40;
  if (images.nameRecordOf.size() != entries.size() || nameRecords != entries.size()) {
    faults.push_back("the entries and the names file do not match");
    return false;
  }
  std::map<uint32_t, uint16_t> comuneIndex;
  for (size_t i = 0; i < comuni.size(); ++i) comuneIndex.emplace(comuni[i].istat, static_cast<uint16_t>(i));

  // Name records in names-file order, and the one an exonym of a comune
  // leads to: its entry of kind 2, or of kind 1 (its Italian name).
  std::vector<const PlainEntry*> byRecord(nameRecords, nullptr);
  std::map<uint32_t, uint16_t> nameRecordOfComune;
  const size_t before = faults.size();
  for (size_t e = 0; e < entries.size(); ++e) {
    const PlainEntry& entry = entries[e];
    byRecord[images.nameRecordOf[e]] = &entry;
    const std::string where = "entries.csv:" + std::to_string(entry.line) + ": ";
    if (entry.istat != 0 && ComuneIndex(comuneIndex, entry.istat) == kNone)
      faults.push_back(where + "istat " + std::to_string(entry.istat) + " is not in " + comuniTable.name);
    if (entry.liesIn != 0 && ComuneIndex(comuneIndex, entry.liesIn) == kNone)
      faults.push_back(where + "lies_in " + std::to_string(entry.liesIn) + " is not in " + comuniTable.name);
    if (entry.kind == 2 || (entry.kind == 1 && !nameRecordOfComune.count(entry.istat)))
      nameRecordOfComune[entry.istat] = images.nameRecordOf[e];
  }
  for (const ComuneRow& c : comuni) {
    if (!nameRecordOfComune.count(c.istat)) faults.push_back(comuniTable.name + ": " + c.name + " has no entry");
  }
  std::vector<ExonymRow> exonyms;
  if (!ReadExonyms(exonymsTable, nameRecordOfComune, exonyms, faults) || faults.size() != before) return false;

  std::array<Section, kSectionCount> sections;
  StringPool pool;
  std::vector<std::string> regions;
  for (const ProvinceRow& p : provinces) {
    if (std::find(regions.begin(), regions.end(), p.region) == regions.end()) regions.push_back(p.region);
  }
  for (const std::string& region : regions) {
    uint8_t r[kRecordSizes[kRegions]] = {};
    pool.Put(r + kRegionNameAt, region);
    sections[kRegions].records.insert(sections[kRegions].records.end(), r, r + sizeof r);
  }
  std::map<std::string, uint8_t> provinceIndex;
  for (const ProvinceRow& p : provinces) {
    uint8_t r[kRecordSizes[kProvinces]] = {};
    std::copy(p.code.begin(), p.code.end(), r + kProvinceCodeAt);
    PutWord(r + kProvinceIstatAt, p.istatCode);
    r[kProvinceRegionAt] = static_cast<uint8_t>(std::find(regions.begin(), regions.end(), p.region) - regions.begin());
    pool.Put(r + kProvinceNameAt, p.name);
    provinceIndex[p.code] = static_cast<uint8_t>(provinceIndex.size());
    sections[kProvinces].records.insert(sections[kProvinces].records.end(), r, r + sizeof r);
  }
  std::vector<size_t> byCode(comuni.size());
  std::iota(byCode.begin(), byCode.end(), 0);
  for (const ComuneRow& c : comuni) {
    uint8_t r[kRecordSizes[kComuni]] = {};
    PutLong(r + kComuneIstatAt, c.istat);
    std::copy(c.cadastral.begin(), c.cadastral.end(), r + kComuneCadastralAt);
    r[kComuneProvinceAt] = provinceIndex[c.province];
    PutLong(r + kComunePopulationAt, c.population);
    pool.Put(r + kComuneNameAt, c.name);
    sections[kComuni].records.insert(sections[kComuni].records.end(), r, r + sizeof r);
    sections[kComuni].keys.push_back(c.istat);
  }
  std::sort(byCode.begin(), byCode.end(),
            [&](size_t a, size_t b) { return comuni[a].cadastral < comuni[b].cadastral; });
  for (size_t i : byCode) {
    uint8_t r[kRecordSizes[kCadastral]] = {};
    std::copy(comuni[i].cadastral.begin(), comuni[i].cadastral.end(), r + kCadastralCodeAt);
    PutWord(r + kCadastralComuneAt, static_cast<uint16_t>(i));
    sections[kCadastral].records.insert(sections[kCadastral].records.end(), r, r + sizeof r);
    sections[kCadastral].keys.push_back(CodeKey(r + kCadastralCodeAt));
  }
  for (const PlainEntry* entry : byRecord) {
    uint8_t r[kRecordSizes[kEntries]] = {};
    PutWord(r + kEntryOwnAt, entry->istat ? ComuneIndex(comuneIndex, entry->istat) : kNone);
    PutWord(r + kEntryLiesInAt, entry->liesIn ? ComuneIndex(comuneIndex, entry->liesIn) : kNone);
    sections[kEntries].records.insert(sections[kEntries].records.end(), r, r + sizeof r);
  }
  for (const ExonymRow& e : exonyms) {
    uint8_t r[kRecordSizes[kExonyms]] = {};
    pool.Put(r + kExonymKeyAt, e.key);
    pool.Put(r + kExonymAliasAt, e.alias);
    std::copy(e.language.begin(), e.language.end(), r + kExonymLanguageAt);
    PutWord(r + kExonymNameRecordAt, e.nameRecord);
    sections[kExonyms].records.insert(sections[kExonyms].records.end(), r, r + sizeof r);
  }
  sections[kStrings].records = pool.bytes;
  if (pool.bytes.size() > kMostStringBytes) {
    faults.push_back("the texts pass " + std::to_string(kMostStringBytes) + " bytes");
    return false;
  }
  Lay(sections, static_cast<uint32_t>(nameRecords), checksum::Crc32(0, images.names.data(), images.names.size()),
      image);
  return true;
}

}  // namespace datawriter
