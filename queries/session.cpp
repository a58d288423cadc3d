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
  std::vector<towndb::PointRecord> points;
  search::PointTable pointTable;
};

NameSource& Source() {
  static NameSource source;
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
  auto missing = [](const char* file, settings::Say what) {
    std::string installed;
    for (const std::string& directory : dos::InstalledDataDirectories()) {
      installed += (installed.empty() ? "" : ", ") + directory;
    }
    return settings::Phrase(settings::Say::MissingFile, settings::Phrase(what) + " " + file, installed);
  };
  const std::string names = dos::FindDataFile(towndb::kNamesFileName);
  if (names.empty()) return missing(towndb::kNamesFileName, settings::Say::NamesFileWord);
  const std::string points = dos::FindDataFile(towndb::kPointsFileName);
  if (points.empty()) return missing(towndb::kPointsFileName, settings::Say::PointsFileWord);
  towndb::OpenNamesFile(names);
  towndb::OpenPointsFile(points);
  towndb::RequireUsableRecordCounts();
  Source().records.clear();
  Source().loose = search::LooseIndex{};
  Source().table = search::NamesFile();
  Source().points.clear();
  Source().pointTable = search::PointsFile();
  return "";
}

void CloseDataFiles() {
  Source().records.clear();
  Source().loose = search::LooseIndex{};
  Source().table = search::NameTable{};
  Source().points.clear();
  Source().pointTable = search::PointTable{};
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

void HoldNamesInMemory() {
  NameSource& source = Source();
  source.records = search::ReadAllNames();
  source.table = search::NameTable{source.records.data(), static_cast<uint32_t>(source.records.size())};
  source.loose = search::BuildLooseIndex(source.table);
}

const search::NameTable& Names() { return Source().table; }

void HoldPointsInMemory() {
  NameSource& source = Source();
  source.points = search::ReadAllPoints();
  source.pointTable = search::PointTable{source.points.data(), static_cast<uint32_t>(source.points.size())};
}

const search::PointTable& Points() { return Source().pointTable; }

std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes) {
  const NameSource& source = Source();
  if (!source.records.empty()) return search::FindLooseKey(source.loose, key);
  return search::FindLooseKey(source.table, key, probes);
}

}  // namespace queries
