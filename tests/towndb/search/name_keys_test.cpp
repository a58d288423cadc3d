// The searches that return records: F1's bisection with the names that
// share the found one, loose keys, words in order and fragments, over the
// file and over the same names held in memory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "tests/towndb/search/search_test_support.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace searchtest {
namespace {

using Indices = std::vector<uint16_t>;

std::vector<datawriter::PlainEntry> KeyEntries() {
  return {
      Entry(2, "PATERNO", 100, 100, 68), Entry(2, "PATERNO CALABRO", 200, 200, 27),
      Entry(2, "PATERNO'", 300, 300, 957), Entry(2, "PATERNOPOLI", 400, 400, 49),
      Entry(2, "PA-TERNO", 500, 500, 1), Entry(6, "CALLIANO", 600, 600, 0),
      Entry(2, "CALLIANO", 700, 700, 27), Entry(2, "CALLIANO", 800, 800, 32),
      Entry(2, "L'AQUILA", 900, 900, 1339), Entry(2, "LAQUILA", 1000, 1000, 1),
      Entry(2, "REGGIO DI CALABRIA", 1100, 1100, 3616), Entry(2, "REGGIO NELL'EMILIA", 1200, 1200, 3433),
      Entry(2, "CALABRIA REGGIO", 1300, 1300, 1), Entry(2, "A", 1400, 1400, 1), Entry(2, "ZZ", 1500, 1500, 1),
  };
}

// The names of the records at the indices, in that order.
std::vector<std::string> NamesOf(const search::NameTable& table, const Indices& indices) {
  std::vector<std::string> names;
  for (uint16_t index : indices) names.push_back(text::TrimSpaces(search::NameAt(table, index).Name()));
  return names;
}

class NameKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
};

TEST_F(NameKeysTest, LooseKeyKeepsLettersAndDigitsOnly) {
  EXPECT_EQ(search::LooseKey("L'AQUILA"), "LAQUILA");
  EXPECT_EQ(search::LooseKey("PATERNO'                           "), "PATERNO");
  EXPECT_EQ(search::LooseKey("SAINT-RH\x90MY-EN-BOSSES"), "SAINTRH\x90MYENBOSSES");
  EXPECT_EQ(search::LooseKey("WEINSTRA\xE1" "E 2. (X)"), "WEINSTRA\xE1" "E2X");
  EXPECT_EQ(search::LooseKey("s. severo"), "SSEVERO");
  EXPECT_EQ(search::NameWords("REGGIO DI CALABRIA  "), (std::vector<std::string>{"REGGIO", "DI", "CALABRIA"}));
  EXPECT_EQ(search::NameWords("SANT'ANGELO-2"), (std::vector<std::string>{"SANT", "ANGELO", "2"}));
}

TEST_F(NameKeysTest, FileAndMemoryGiveTheSameRecords) {
  FixtureFiles files(KeyEntries());
  const std::vector<towndb::NameRecord> all = search::ReadAllNames();
  ASSERT_EQ(all.size(), KeyEntries().size());
  const search::NameTable memory{all.data(), static_cast<uint32_t>(all.size())};
  for (const search::NameTable& table : {search::NamesFile(), memory}) {
    SCOPED_TRACE(table.records == nullptr ? "file" : "memory");
    EXPECT_EQ(NamesOf(table, search::FindLooseKey(table, "PATERNO")),
              (std::vector<std::string>{"PA-TERNO", "PATERNO", "PATERNO'"}));
    EXPECT_EQ(NamesOf(table, search::FindLooseKey(table, "LAQUILA")), (std::vector<std::string>{"L'AQUILA", "LAQUILA"}));
    EXPECT_EQ(NamesOf(table, search::FindLooseKey(table, "A")), (std::vector<std::string>{"A"}));
    EXPECT_EQ(NamesOf(table, search::FindLooseKey(table, "ZZ")), (std::vector<std::string>{"ZZ"}));
    EXPECT_TRUE(search::FindLooseKey(table, "PATERN").empty());
    EXPECT_TRUE(search::FindLooseKey(table, "").empty());
    EXPECT_TRUE(search::FindLooseKey(table, std::string(36, 'A')).empty());
    EXPECT_EQ(NamesOf(table, search::FindWordsInOrder(table, {"REGGIO", "CALABRIA"})),
              (std::vector<std::string>{"REGGIO DI CALABRIA"}));
    EXPECT_TRUE(search::FindWordsInOrder(table, {"CALABRO", "PATERNO"}).empty());
    EXPECT_TRUE(search::FindWordsInOrder(table, {"REGG"}).empty()) << "whole words only";
    EXPECT_EQ(NamesOf(table, search::FindFragment(table, "TERNO")),
              (std::vector<std::string>{"PA-TERNO", "PATERNO", "PATERNO CALABRO", "PATERNO'", "PATERNOPOLI"}));

    const search::NameMatch calliano = search::FindName(table, Name35("CALLIANO"));
    ASSERT_TRUE(calliano.found);
    EXPECT_EQ(search::IndicesSharingName(table, calliano.index, calliano.name).size(), 3u);
    const search::NameMatch a = search::FindName(table, Name35("A"));
    ASSERT_TRUE(a.found);
    EXPECT_EQ(search::IndicesSharingName(table, a.index, a.name), Indices{a.index});
    EXPECT_FALSE(search::FindName(table, Name35("PATERN")).found);
    EXPECT_FALSE(search::FindName(table, "short key").found);
  }
  const search::LooseIndex index = search::BuildLooseIndex(memory);
  for (const char* key : {"PATERNO", "LAQUILA", "A", "ZZ", "PATERN", "", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}) {
    EXPECT_EQ(search::FindLooseKey(index, key), search::FindLooseKey(memory, key)) << key;
  }
}

TEST_F(NameKeysTest, TheSmallestTablesAndTheirEnds) {
  FixtureFiles files({Entry(2, "A-B", 100, 100, 1), Entry(2, "AB", 200, 200, 1)});
  EXPECT_EQ(NamesOf(search::NamesFile(), search::FindLooseKey(search::NamesFile(), "AB")),
            (std::vector<std::string>{"A-B", "AB"}));
  EXPECT_TRUE(search::FindLooseKey(search::NamesFile(), "A").empty());
  EXPECT_TRUE(search::FindLooseKey(search::NamesFile(), "0").empty());
  EXPECT_TRUE(search::FindLooseKey(search::NamesFile(), "ZZ").empty());
}

// Every name of Italy is found under its loose key, with every other name
// of that key, as a scan of the whole file finds them.
TEST_F(NameKeysTest, LooseKeysOfTheRealDataAgreeWithAScan) {
  RealDataFiles files;
  const std::vector<towndb::NameRecord> all = search::ReadAllNames();
  std::map<std::string, Indices> byKey;
  for (size_t i = 0; i < all.size(); ++i) byKey[search::LooseKey(all[i].Name())].push_back(static_cast<uint16_t>(i));
  const search::NameTable memory{all.data(), static_cast<uint32_t>(all.size())};
  const search::LooseIndex index = search::BuildLooseIndex(memory);
  size_t checked = 0;
  for (const auto& [key, indices] : byKey) {
    ASSERT_EQ(search::FindLooseKey(memory, key), indices) << key;
    ASSERT_EQ(search::FindLooseKey(index, key), indices) << key;
    // The file's way, on every fortieth key.
    if (checked++ % 40 == 0) {
      ASSERT_EQ(search::FindLooseKey(search::NamesFile(), key), indices) << key;
    }
  }
}

// The bisection for loose keys relies on names holding nothing between
// '9' and 'A' nor past 'Z' in ASCII.
TEST_F(NameKeysTest, RealNamesHoldOnlyLettersDigitsAndPunctuationBelowZero) {
  RealDataFiles files;
  for (const towndb::NameRecord& record : search::ReadAllNames()) {
    for (char c : record.Name()) {
      const auto byte = static_cast<uint8_t>(c);
      const bool letterOrDigit = search::LooseKey(std::string(1, c)).size() == 1;
      EXPECT_TRUE(letterOrDigit || byte < '0') << record.Name();
    }
  }
}

}  // namespace
}  // namespace searchtest
