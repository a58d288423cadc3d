// Every comune of the table, looked up by its name from the command line,
// answers with that comune.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "tests/queries/query_test_support.h"
#include "towndb/towndb.h"

namespace {

using querytest::Row;

struct Town {
  std::string kind;
  std::string name;  // UTF-8, as stored
  std::string province;  // the province line
};

std::vector<Town> TownsOfTheTable() {
  std::ifstream in(BRUVEX_ENTRIES_TABLE);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Town> towns;
  for (const Row& row : querytest::ReadCsv(text)) {
    const std::string& kind = row.at("kind");
    if (kind == "1" || kind == "2" || kind == "9") {
      const auto number = static_cast<towndb::ProvinceNumber>(std::stoi(row.at("province")));
      towns.push_back({kind, row.at("name"), cp437::ToUtf8(towndb::ProvinceLine(number))});
    }
  }
  return towns;
}

TEST(EveryTown, FindGivesTheTownOfThatName) {
  const std::vector<Town> towns = TownsOfTheTable();
  ASSERT_GT(towns.size(), 7904u);
  // The provinces of the comuni of each name: namesakes answer with one of them.
  std::map<std::string, std::set<std::string>> provincesOf;
  for (const Town& town : towns) provincesOf[town.name].insert(town.province);
  size_t failures = 0;
  for (const Town& town : towns) {
    const queries::Answer answer = querytest::Ask({"--find", town.name, "--csv"});
    const std::vector<Row> rows = querytest::ReadCsv(answer.out);
    const bool good = answer.exitCode == 0 && rows.size() == 1 && rows[0].at("name") == town.name &&
                      (rows[0].at("kind") == "1" || rows[0].at("kind") == "2" || rows[0].at("kind") == "9") &&
                      provincesOf[town.name].count(rows[0].at("province")) == 1;
    if (!good && ++failures <= 10) ADD_FAILURE() << town.name << ": " << answer.out << answer.err;
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
