#include "queries/session.h"

#include "platform/dos/dos.h"
#include "queries/find_index.h"
#include "queries/today_places.h"
#include "settings/options.h"
#include "settings/query_texts.h"
#include "settings/settings.h"
#include "towndb/towndb.h"

namespace queries {
namespace {

struct NameSource {
  bool holdInMemory = false;  // read at the first search, not before
  bool withLooseIndex = false;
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

// The names asked to be held in memory, read now if they are not yet.
NameSource& Held() {
  NameSource& source = Source();
  if (source.holdInMemory && source.records.empty() && source.table.count > 0) {
    source.records = search::ReadAllNames();
    source.table = search::NameTable{source.records.data(), static_cast<uint32_t>(source.records.size())};
    if (source.withLooseIndex) source.loose = search::BuildLooseIndex(source.table);
  }
  return source;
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
  Source() = NameSource{};
  Source().table = search::NamesFile();
  ForgetFindIndex();
  return OpenTodayFile();
}

void CloseDataFiles() {
  Source() = NameSource{};
  ForgetFindIndex();
  CloseTodayFile();
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

void HoldNameRecordsInMemory() {
  Source().holdInMemory = true;
  HoldTodayInMemory();
}

void HoldNamesInMemory() {
  Source().withLooseIndex = true;
  HoldNameRecordsInMemory();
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

const search::NameTable& Names() { return Held().table; }

std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes) {
  const NameSource& source = Held();
  if (source.withLooseIndex && !source.records.empty()) return search::FindLooseKey(source.loose, key);
  return search::FindLooseKey(source.table, key, probes);
}

}  // namespace queries
