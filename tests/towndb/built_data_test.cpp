// Reads the data files that the build wrote and checks them against the
// table they were written from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/cp437/cp437.h"
#include "towndb/towndb.h"

namespace {

struct TableRow {
  int kind;
  std::string name;  // code page 437
  int province;
  int32_t latitudeSeconds;
  int32_t longitudeSeconds;
  long value;
};

// Splits one CSV line (no field of the table spans lines).
std::vector<std::string> SplitLine(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back().push_back('"');
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back().push_back(c);
    }
  }
  return cells;
}

// Degrees to whole arc-seconds, truncated: digits scaled by hand.
int32_t Seconds(const std::string& degrees) {
  size_t point = degrees.find('.');
  std::string digits = degrees;
  long long scale = 1;
  if (point != std::string::npos) {
    digits.erase(point, 1);
    for (size_t k = point; k < degrees.size() - 1; ++k) scale *= 10;
  }
  return static_cast<int32_t>(std::stoll(digits) * 3600 / scale);
}

std::vector<TableRow> ReadTable() {
  std::ifstream in(BRUVEX_ENTRIES_TABLE);
  std::vector<TableRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    auto c = SplitLine(line);
    rows.push_back({std::stoi(c[0]), cp437::FromUtf8(c[1]), std::stoi(c[2]), Seconds(c[3]), Seconds(c[4]),
                    std::stol(c[5])});
  }
  return rows;
}

class BuiltData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    towndb::OpenNamesFile(BRUVEX_BUILT_NAMES);
    towndb::OpenPointsFile(BRUVEX_BUILT_POINTS);
    for (uint32_t i = 0; i < towndb::NameCount(); ++i) {
      names_.push_back(i == 0 ? towndb::ReadNameRecord(0) : towndb::ReadNextNameRecord());
    }
    for (uint32_t j = 0; j < towndb::PointCount(); ++j) {
      points_.push_back(j == 0 ? towndb::ReadPointRecord(0) : towndb::ReadNextPointRecord());
    }
    table_ = ReadTable();
  }
  static void TearDownTestSuite() {
    towndb::CloseNamesFile();
    towndb::ClosePointsFile();
  }

  // Every entry with this name, kind and province.
  static std::vector<std::pair<towndb::NameRecord, towndb::PointRecord>> Find(const std::string& name, int kind,
                                                                               int province) {
    std::string key = name + std::string(35 - name.size(), ' ');
    std::vector<std::pair<towndb::NameRecord, towndb::PointRecord>> found;
    for (const auto& n : names_) {
      if (n.Name() == key && n.kind == kind && n.province == province) found.emplace_back(n, points_[n.pointIndex]);
    }
    return found;
  }

  static inline std::vector<towndb::NameRecord> names_;
  static inline std::vector<towndb::PointRecord> points_;
  static inline std::vector<TableRow> table_;
};

TEST_F(BuiltData, HoldsOneRecordPairPerTableRow) {
  ASSERT_GT(table_.size(), 7904u);
  EXPECT_EQ(towndb::NameCount(), table_.size());
  EXPECT_EQ(towndb::PointCount(), table_.size());
  EXPECT_GE(towndb::NameCount(), 2u);
  EXPECT_LE(towndb::NameCount(), 32768u);
  EXPECT_TRUE(towndb::EndOfPoints());
}

TEST_F(BuiltData, NamesAreSortedAndWellFormed) {
  for (size_t i = 0; i < names_.size(); ++i) {
    const towndb::NameRecord& n = names_[i];
    ASSERT_GE(n.kind, 1);
    ASSERT_LE(n.kind, 9);
    ASSERT_GE(n.province, 1);
    ASSERT_LE(n.province, 103);
    ASSERT_GE(n.nameLength, 1);
    ASSERT_LE(n.nameLength, 35);
    for (char c : n.Name()) ASSERT_FALSE(c >= 'a' && c <= 'z') << n.Name();
    if (i > 0) {
      ASSERT_LE(std::memcmp(names_[i - 1].name, n.name, 35), 0) << i;
    }
  }
}

TEST_F(BuiltData, PointsAreSortedByLatitude) {
  for (size_t j = 1; j < points_.size(); ++j) ASSERT_LE(points_[j - 1].latitude, points_[j].latitude) << j;
}

TEST_F(BuiltData, LinksAreOneToOneWithTheSameKind) {
  for (size_t i = 0; i < names_.size(); ++i) {
    ASSERT_LT(names_[i].pointIndex, points_.size());
    const towndb::PointRecord& p = points_[names_[i].pointIndex];
    ASSERT_EQ(p.nameIndex, i);
    ASSERT_EQ(p.kind, names_[i].kind);
  }
  for (size_t j = 0; j < points_.size(); ++j) {
    ASSERT_LT(points_[j].nameIndex, names_.size());
    ASSERT_EQ(names_[points_[j].nameIndex].pointIndex, j);
  }
}

TEST_F(BuiltData, SampleOfRowsReadsBackAsInTheTable) {
  size_t checked = 0;
  for (size_t r = 0; r < table_.size(); r += 37) {
    const TableRow& row = table_[r];
    SCOPED_TRACE(cp437::ToUtf8(row.name));
    auto found = Find(row.name, row.kind, row.province);
    ASSERT_FALSE(found.empty());
    bool town = row.kind == 1 || row.kind == 2 || row.kind == 9;
    long value = town ? std::min((row.value + 25) / 50, 65535L) : row.value;
    bool match = false;
    for (const auto& [n, p] : found) {
      match |= p.latitude == row.latitudeSeconds - 35 * 3600 && p.longitude == row.longitudeSeconds - 5 * 3600 &&
               p.value == value;
    }
    EXPECT_TRUE(match);
    ++checked;
  }
  EXPECT_GT(checked, 300u);
}

TEST_F(BuiltData, EveryComuneIsPresentOnceOrInBothLanguages) {
  std::map<int, int> kinds;
  for (const auto& n : names_) ++kinds[n.kind];
  EXPECT_EQ(kinds[2] + kinds[1], 7896);  // the comuni of ISTAT's list of June 2024
  EXPECT_EQ(kinds[1], kinds[9]);
  EXPECT_GT(kinds[1], 100);
  EXPECT_GT(kinds[6], 1000);
  EXPECT_GT(kinds[3], 0);
  EXPECT_GT(kinds[4], 0);
  EXPECT_GT(kinds[5], 0);
}

TEST_F(BuiltData, RomaIsWhereItShouldBe) {
  auto found = Find("ROMA", 2, 58);
  ASSERT_EQ(found.size(), 1u);
  const towndb::PointRecord& p = found[0].second;
  long latitudeMinutes = (35 * 3600 + p.latitude) / 60;
  long longitudeMinutes = (5 * 3600 + p.longitude) / 60;
  EXPECT_NEAR(latitudeMinutes, 41 * 60 + 53, 1);
  EXPECT_NEAR(longitudeMinutes, 12 * 60 + 30, 1);
  EXPECT_EQ(p.value, (2617175 + 25) / 50);
  EXPECT_EQ(towndb::ProvinceLine(found[0].first.province), "Roma (RM) Lazio");
}

TEST_F(BuiltData, BolzanoComuniHaveBothNamesAtOnePoint) {
  auto italian = Find("BOLZANO", 1, 21);
  auto german = Find("BOZEN", 9, 21);
  ASSERT_EQ(italian.size(), 1u);
  ASSERT_EQ(german.size(), 1u);
  EXPECT_EQ(italian[0].second.latitude, german[0].second.latitude);
  EXPECT_EQ(italian[0].second.longitude, german[0].second.longitude);
  EXPECT_EQ(italian[0].second.value, german[0].second.value);
  EXPECT_EQ(Find("BOLZANO", 2, 21).size(), 0u);
  EXPECT_EQ(Find("FORLI'", 2, 40).size(), 1u);
  EXPECT_EQ(Find("V\x99LS AM SCHLERN", 9, 21).size(), 1u);
}

}  // namespace
