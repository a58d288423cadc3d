#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "logbook/fill_record.h"
#include "logbook/provinces.h"

namespace {

using logbook::ProvinceOn;

TEST(Provinces, TheProvinceInForceOnTheDateAsTheEnumerationWritesIt) {
  struct Case {
    uint32_t istat;
    const char* today;
    logbook::Date date;
    const char* code;  // empty: unknown
    const char* nearest;
    logbook::Date nearestDate;
  };
  const Case cases[] = {
      {108033, "MB", 20050601, "MI", "", 0},         // Monza before Monza e della Brianza
      {108033, "MB", 20090629, "MI", "", 0},
      {108033, "MB", 20090630, "MB", "", 0},
      {99023, "RN", 20090814, "PU", "", 0},          // Novafeltria, Pesaro e Urbino to Rimini
      {99023, "RN", 20090815, "RN", "", 0},
      {99030, "RN", 20210616, "PU", "", 0},          // Montecopiolo
      {30189, "UD", 20171214, "BL", "", 0},          // Sappada
      {30189, "UD", 20171215, "UD", "", 0},
      {16215, "BG", 19900101, "BG", "", 0},          // Torre de' Busi: Bergamo, Lecco, Bergamo
      {16215, "BG", 20000101, "LC", "", 0},
      {16215, "BG", 20180127, "BG", "", 0},
      {93033, "PN", 19600101, "UD", "", 0},          // Pordenone before its province
      {94023, "IS", 19690101, "CB", "", 0},          // Isernia
      {97042, "LC", 19900101, "", "LC", 19950101},   // Lecco: Como or Bergamo, the data do not say
      {90047, "SS", 20100101, "OT", "", 0},          // Olbia in Olbia-Tempio
      {111009, "SU", 20100101, "CI", "", 0},         // Carbonia in Carbonia-Iglesias
      {111009, "SU", 20200101, "SU", "", 0},
      {92009, "CA", 20250716, "CA", "", 0},
      {92009, "CA", 20250717, "", "CA", 20250716},   // the Sardinian reform of 2025
      {58091, "RM", 19500101, "RM", "", 0},          // Roma all along
      {58091, "RM", 0, "RM", "", 0},                 // a comune that never changed needs no date
      {108033, "MB", 0, "", "MB", 0},
  };
  for (const Case& c : cases) {
    const logbook::ProvinceOnDate on = ProvinceOn(c.istat, c.today, c.date);
    EXPECT_EQ(on.known, c.code[0] != '\0') << c.istat << " " << c.date;
    EXPECT_EQ(on.known ? on.code : on.nearestCode, std::string(c.code[0] ? c.code : c.nearest)) << c.istat << " " << c.date;
    if (!on.known) {
      EXPECT_EQ(on.nearestDate, c.nearestDate) << c.istat << " " << c.date;
    }
  }
}

TEST(Provinces, TheCompiledTablesAreThoseOfData) {
  std::ifstream csv(std::string(BRUVEX_DATA_SOURCE) + "/adif/italy-subdivisions.csv");
  std::string line;
  std::getline(csv, line);
  size_t rows = 0;
  while (std::getline(csv, line)) {
    std::stringstream cells(line);
    std::string dxcc, code, name, region, importOnly;
    std::getline(cells, dxcc, ',');
    std::getline(cells, code, ',');
    std::getline(cells, name, ',');
    std::getline(cells, region, ',');
    std::getline(cells, importOnly, ',');
    const logbook::Subdivision* subdivision = logbook::FindSubdivision(code);
    ASSERT_NE(subdivision, nullptr) << code;
    EXPECT_EQ(subdivision->dxcc, std::stoi(dxcc)) << code;
    EXPECT_EQ(subdivision->importOnly, importOnly == "yes") << code;
    ++rows;
  }
  EXPECT_EQ(rows, 114u);
  EXPECT_EQ(logbook::Subdivisions().size(), 114u);
  // Today's provinces are those of comuni.csv.
  std::ifstream comuni(std::string(BRUVEX_DATA_SOURCE) + "/comuni.csv");
  std::getline(comuni, line);
  std::set<std::string> today;
  while (std::getline(comuni, line)) {
    std::stringstream cells(line);
    std::string cell;
    for (int i = 0; i < 4; ++i) std::getline(cells, cell, ',');
    today.insert(cell);
  }
  EXPECT_EQ(today.size(), 107u);
  for (const logbook::Subdivision& subdivision : logbook::Subdivisions()) {
    EXPECT_EQ(logbook::InForceToday(subdivision.code), today.count(std::string(subdivision.code)) == 1)
        << subdivision.code;
  }
}

TEST(Provinces, SharesOfTheLandAreTenthsThatTotalAHundred) {
  EXPECT_EQ(logbook::SharesText({{"RM", 62}, {"LT", 38}}), "RM 62.0,LT 38.0");
  EXPECT_EQ(logbook::SharesText({{"A", 1}, {"B", 1}, {"C", 1}}), "A 33.4,B 33.3,C 33.3");
  EXPECT_EQ(logbook::SharesText({{"LT", 0.5}, {"RM", 99.5}}), "RM 99.5,LT 0.5");
}

}  // namespace

namespace {

TEST(Provinces, DatesOfOneEpochGiveEveryComuneTheSameAnswer) {
  // Every comune the history names, over the award's years, a week apart.
  for (uint32_t istat : {16215u, 30189u, 90047u, 92009u, 93033u, 97042u, 99023u, 108033u, 111009u, 111023u}) {
    logbook::Date previous = 0;
    logbook::ProvinceOnDate before;
    for (logbook::Date year = 1940; year <= 2030; ++year) {
      for (logbook::Date day = 1; day <= 365; day += 7) {
        const logbook::Date date = year * 10000 + 101 + (day / 31) * 100 + day % 28;
        if (!logbook::IsDate(date)) continue;
        const logbook::ProvinceOnDate on = ProvinceOn(istat, "XX", date);
        if (previous != 0 && logbook::EpochOf(previous) == logbook::EpochOf(date)) {
          EXPECT_EQ(on.known, before.known) << istat << " " << previous << " " << date;
          EXPECT_EQ(on.code + on.nearestCode, before.code + before.nearestCode) << istat << " " << date;
          EXPECT_EQ(on.nearestDate, before.nearestDate) << istat << " " << date;
        }
        previous = date;
        before = on;
      }
    }
  }
  EXPECT_EQ(logbook::EpochOf(0), 0u);
  EXPECT_LT(logbook::EpochOf(19500101), logbook::EpochOf(20100101));
}

}  // namespace
