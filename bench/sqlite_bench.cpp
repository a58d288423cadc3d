// The same entries in SQLite, through the C API with prepared statements,
// in memory and on disk: the exact name with an index, the LIKE scan, and
// the nearest town in a box with an R*Tree.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "forms/forms.h"
#include "towndb/search/searches.h"

namespace bench {
namespace {

constexpr size_t kSamples = 256;

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", error != nullptr ? error : "?");
    sqlite3_free(error);
  }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
  }
  return statement;
}

std::string Trim(const std::string& name) {
  const size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

// The real entries in one database, built once per kind.
sqlite3* Database(bool onDisk) {
  static sqlite3* databases[2] = {nullptr, nullptr};
  sqlite3*& db = databases[onDisk ? 1 : 0];
  if (db != nullptr) return db;
  std::string path = ":memory:";
  if (onDisk) {
    path = (std::filesystem::temp_directory_path() / ("bruvex-bench-" + std::to_string(::getpid()) + ".sqlite")).string();
    std::filesystem::remove(path);
  }
  sqlite3_open(path.c_str(), &db);
  Exec(db, "CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT, province INT, point INT, kind INT);"
           "CREATE TABLE points(id INTEGER PRIMARY KEY, lat INT, lon INT, name INT, kind INT, value INT);"
           "CREATE VIRTUAL TABLE box USING rtree_i32(id, latLow, latHigh, lonLow, lonHigh);");
  Exec(db, "BEGIN");
  const std::vector<towndb::NameRecord> names = AllNames(RealNames());
  sqlite3_stmt* insertName = Prepare(db, "INSERT INTO names VALUES(?,?,?,?,?)");
  for (size_t i = 0; i < names.size(); ++i) {
    sqlite3_bind_int(insertName, 1, static_cast<int>(i));
    const std::string name = Trim(names[i].Name());
    sqlite3_bind_text(insertName, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insertName, 3, names[i].province);
    sqlite3_bind_int(insertName, 4, names[i].pointIndex);
    sqlite3_bind_int(insertName, 5, names[i].kind);
    sqlite3_step(insertName);
    sqlite3_reset(insertName);
  }
  sqlite3_finalize(insertName);
  const std::vector<towndb::PointRecord> points = AllPoints(RealPoints());
  sqlite3_stmt* insertPoint = Prepare(db, "INSERT INTO points VALUES(?,?,?,?,?,?)");
  sqlite3_stmt* insertBox = Prepare(db, "INSERT INTO box VALUES(?,?,?,?,?)");
  for (size_t j = 0; j < points.size(); ++j) {
    const towndb::PointRecord& p = points[j];
    const int values[] = {static_cast<int>(j), p.latitude, p.longitude, p.nameIndex, p.kind, p.value};
    for (int c = 0; c < 6; ++c) sqlite3_bind_int(insertPoint, c + 1, values[c]);
    sqlite3_step(insertPoint);
    sqlite3_reset(insertPoint);
    const int box[] = {static_cast<int>(j), p.latitude, p.latitude, p.longitude, p.longitude};
    for (int c = 0; c < 5; ++c) sqlite3_bind_int(insertBox, c + 1, box[c]);
    sqlite3_step(insertBox);
    sqlite3_reset(insertBox);
  }
  sqlite3_finalize(insertPoint);
  sqlite3_finalize(insertBox);
  Exec(db, "CREATE INDEX names_by_name ON names(name);");
  Exec(db, "COMMIT");
  return db;
}

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const std::string& name : SampleNames(AllNames(RealNames()), kSamples)) out.push_back(Trim(name));
    return out;
  }();
  return keys;
}

const std::vector<towndb::PointRecord>& Targets() {
  static const std::vector<towndb::PointRecord> towns = SampleTowns(AllPoints(RealPoints()), kSamples);
  return towns;
}

void Lookup(benchmark::State& state, bool onDisk) {
  sqlite3* db = Database(onDisk);
  sqlite3_stmt* query = Prepare(db,
                                "SELECT p.lat, p.lon, p.value, n.province FROM names n JOIN points p ON p.id = n.point "
                                "WHERE n.name = ?");
  size_t i = 0;
  for (auto _ : state) {
    const std::string& key = Keys()[i++ % kSamples];
    sqlite3_bind_text(query, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    while (sqlite3_step(query) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(query, 2));
    sqlite3_reset(query);
  }
  sqlite3_finalize(query);
}

void Like(benchmark::State& state, bool onDisk) {
  sqlite3* db = Database(onDisk);
  sqlite3_stmt* query = Prepare(db, "SELECT id FROM names WHERE name LIKE '%ZZQ%'");
  for (auto _ : state) {
    while (sqlite3_step(query) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(query, 0));
    sqlite3_reset(query);
  }
  sqlite3_finalize(query);
}

// The same window as the nearest-town search of radius 2, the same
// candidate kinds and distance, then the name of the best.
void Nearest(benchmark::State& state, bool onDisk) {
  sqlite3* db = Database(onDisk);
  sqlite3_stmt* query = Prepare(db,
                                "SELECT p.lat, p.lon, p.kind, p.name FROM box b JOIN points p ON p.id = b.id "
                                "WHERE b.latLow >= ?1 AND b.latHigh < ?2 AND b.lonLow >= ?3 AND b.lonHigh < ?4");
  sqlite3_stmt* name = Prepare(db, "SELECT province FROM names WHERE id = ?");
  size_t i = 0;
  for (auto _ : state) {
    const towndb::PointRecord& t = Targets()[i++ % kSamples];
    const int lat = t.latitude + 40;
    const int lon = t.longitude + 90;
    sqlite3_bind_int(query, 1, lat - 375);
    sqlite3_bind_int(query, 2, lat + 375);
    sqlite3_bind_int(query, 3, lon - 750);
    sqlite3_bind_int(query, 4, lon + 750);
    const float scale = search::LongitudeScale(static_cast<uint16_t>(lat));
    float bestDistance = 1000000.0f;
    int best = -1;
    while (sqlite3_step(query) == SQLITE_ROW) {
      const int kind = sqlite3_column_int(query, 2);
      if (kind < 1 || kind > 3) continue;
      const int32_t dLat = lat - sqlite3_column_int(query, 0);
      const int32_t dLon = lon - sqlite3_column_int(query, 1);
      const double east = dLon * static_cast<double>(scale);
      const float distance = static_cast<float>(static_cast<double>(dLat) * dLat + east * east);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = sqlite3_column_int(query, 3);
      }
    }
    sqlite3_reset(query);
    if (best >= 0) {
      sqlite3_bind_int(name, 1, best);
      if (sqlite3_step(name) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(name, 0));
      sqlite3_reset(name);
    }
  }
  sqlite3_finalize(query);
  sqlite3_finalize(name);
}

void BM_SQLite_Lookup_Memory(benchmark::State& state) { Lookup(state, false); }
void BM_SQLite_Lookup_Disk(benchmark::State& state) { Lookup(state, true); }
void BM_SQLite_Like_Memory(benchmark::State& state) { Like(state, false); }
void BM_SQLite_Like_Disk(benchmark::State& state) { Like(state, true); }
void BM_SQLite_Nearest_Memory(benchmark::State& state) { Nearest(state, false); }
void BM_SQLite_Nearest_Disk(benchmark::State& state) { Nearest(state, true); }

BENCHMARK(BM_SQLite_Lookup_Memory);
BENCHMARK(BM_SQLite_Lookup_Disk);
BENCHMARK(BM_SQLite_Like_Memory);
BENCHMARK(BM_SQLite_Like_Disk);
BENCHMARK(BM_SQLite_Nearest_Memory);
BENCHMARK(BM_SQLite_Nearest_Disk);

}  // namespace
}  // namespace bench
