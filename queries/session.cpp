#include "queries/session.h"

#include "platform/dos/dos.h"
#include "settings/options.h"
#include "settings/query_texts.h"
#include "settings/settings.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

struct NameSource {
  std::vector<towndb::NameRecord> records;
  search::NameTable table;
  search::LooseIndex loose;  // of the records held in memory
  search::PointTable points;
  bool pointsHeld = false;
  std::vector<towndb::PointRecord> pointRecords;  // without the table
  bool pointRecordsRead = false;
};


NameSource& Source() {
  static NameSource source;
  return source;
}

void ForgetPoints() {
  Source().points = search::PointTable{};
  Source().pointsHeld = false;
  Source().pointRecords.clear();
  Source().pointRecordsRead = false;
}

}  // namespace

void StartSession(const std::vector<std::string>& optionWords) {
  dos::SetCommandLine(optionWords);
  settings::ParseOptions();
  if (settings::Current().CountryCode == 0) settings::QueryCountry();
  settings::Current().EntrySet = 0;
}

std::string OpenDataFiles() {
  const std::string names = dos::FindDataFile(towndb::kNamesFileName);
  if (names.empty()) return settings::MissingDataFile(towndb::kNamesFileName, settings::Say::NamesFileWord);
  const std::string points = dos::FindDataFile(towndb::kPointsFileName);
  if (points.empty()) return settings::MissingDataFile(towndb::kPointsFileName, settings::Say::PointsFileWord);
  towndb::OpenNamesFile(names);
  towndb::OpenPointsFile(points);
  towndb::RequireUsableRecordCounts();
  Source().records.clear();
  Source().loose = search::LooseIndex{};
  Source().table = search::NamesFile();
  ForgetPoints();
  return "";
}

void CloseDataFiles() {
  Source().records.clear();
  Source().loose = search::LooseIndex{};
  Source().table = search::NameTable{};
  ForgetPoints();
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

void HoldNameRecordsInMemory() {
  NameSource& source = Source();
  source.records = search::ReadAllNames();
  source.table = search::NameTable{source.records.data(), static_cast<uint32_t>(source.records.size())};
}

void HoldNamesInMemory() {
  HoldNameRecordsInMemory();
  Source().loose = search::BuildLooseIndex(Source().table);
}

void HoldPointsInMemory() {
  Source().points = search::ReadPointTable();
  Source().pointsHeld = true;
}

const search::PointTable* PointsHeld() { return Source().pointsHeld ? &Source().points : nullptr; }

const std::vector<towndb::PointRecord>& PointRecords() {
  NameSource& source = Source();
  if (source.pointsHeld) return source.points.records;
  if (!source.pointRecordsRead) {
    source.pointRecords = search::ReadAllPoints();
    source.pointRecordsRead = true;
  }
  return source.pointRecords;
}

const search::NameTable& Names() { return Source().table; }

std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes) {
  const NameSource& source = Source();
  if (!source.records.empty()) return search::FindLooseKey(source.loose, key);
  return search::FindLooseKey(source.table, key, probes);
}

}  // namespace queries
