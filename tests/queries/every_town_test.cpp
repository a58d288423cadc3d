// Every comune of the table, looked up by its stored name and by its ISTAT
// spelling in one batch each, answers with that comune (namesakes: with all
// of them).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "tests/queries/query_test_support.h"
#include "towndb/towndb.h"

namespace {

using querytest::Row;

struct Town {
  std::string kind;
  std::string name;  // UTF-8, as stored
  std::string sourceName;  // as ISTAT or GeoNames write it, accents and all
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
      towns.push_back({kind, row.at("name"), row.at("source_name"), cp437::ToUtf8(towndb::ProvinceLine(number))});
    }
  }
  return towns;
}

bool IsTown(const std::string& kind) { return kind == "1" || kind == "2" || kind == "9"; }

// Runs one --find batch of every town's name, as written by `nameOf`, and
// checks that each line answers with that town (every namesake, when the
// name is held twice).
void ExpectEveryTownFound(const std::vector<Town>& towns, std::string Town::*nameOf) {
  std::map<std::string, std::set<std::string>> provincesOf;
  for (const Town& town : towns) provincesOf[town.name].insert(town.province);
  std::string input;
  for (const Town& town : towns) input += town.*nameOf + "\n";
  const queries::Answer answer = querytest::AskWithInput({"--find", "-", "--csv"}, input);
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_EQ(rows.size(), towns.size()) << answer.err;
  size_t failures = 0;
  for (size_t i = 0; i < towns.size(); ++i) {
    const Town& town = towns[i];
    const Row& row = rows[i];
    const std::set<std::string>& provinces = provincesOf[town.name];
    bool good = row.at("input") == town.*nameOf;
    if (provinces.size() == 1) {
      good = good && row.at("status") == "found" && IsTown(row.at("kind")) && row.at("name") == town.name &&
             provinces.count(row.at("province")) == 1;
    } else {
      // The line names the candidates: every namesake, with its province code.
      good = good && row.at("status") == "several";
      for (const std::string& province : provinces) {
        const std::string code = province.substr(province.find('('), 4);
        good = good && row.at("error").find(town.name + " " + code) != std::string::npos;
      }
    }
    if (!good && ++failures <= 10) ADD_FAILURE() << town.*nameOf << ": " << row.at("status") << " " << row.at("name");
  }
  EXPECT_EQ(failures, 0u);
}

TEST(EveryTown, FindGivesTheTownOfItsStoredName) {
  const std::vector<Town> towns = TownsOfTheTable();
  ASSERT_GT(towns.size(), 7904u);
  ExpectEveryTownFound(towns, &Town::name);
}

TEST(EveryTown, FindGivesTheTownOfItsOfficialSpelling) {
  const std::vector<Town> towns = TownsOfTheTable();
  ExpectEveryTownFound(towns, &Town::sourceName);
}

}  // namespace
