#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "settings/settings.h"
#include "tests/towndb/search/search_test_support.h"
#include "text/numbers.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace searchtest {
namespace {

using namespace panel;

// JN61FV's centre: 41 53 45 N, 12 27 30 E.
constexpr uint16_t kRomeLatitude = 24825;
constexpr uint16_t kRomeLongitude = 26850;

std::vector<datawriter::PlainEntry> LookupEntries() {
  return {
      Entry(2, "ALPHA", kRomeLatitude, kRomeLongitude, 100, 1),
      Entry(2, "ALPHABET", 100, 200, 7, 2),
      Entry(2, "BETA", 300, 400, 8, 58),
      Entry(9, "BOZEN", 500, 600, 2000, 21),
      Entry(1, "BOLZANO", 500, 600, 2000, 21),
      Entry(3, "LAGO", 700, 800, 52, 67),
      Entry(2, "CITT\x85", 900, 1000, 9, 48),  // a stored lower-case accented letter
      Entry(2, "ZETA", 1100, 1200, 10, 92),
  };
}

class LookupByNameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
};

TEST_F(LookupByNameTest, FoundEntryFillsThePanel) {
  FixtureFiles files(LookupEntries());
  Type(TownNameField, "alpha");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Field(TownNameField), Name35("ALPHA"));
  EXPECT_EQ(Field(LocatorField), "JN61FV");
  EXPECT_EQ(Field(LonDegField), " 12");
  EXPECT_EQ(Field(LonMinField), "27");
  EXPECT_EQ(Field(LonSecField), "30");
  EXPECT_EQ(Field(LatDegField), "41");
  EXPECT_EQ(Field(LatMinField), "53");
  EXPECT_EQ(Field(LatSecField), "45");
  EXPECT_EQ(Trimmed(EastWestField), "East");
  EXPECT_EQ(Trimmed(NorthSouthField), "North");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Torino (TO) Piemonte");
  EXPECT_EQ(Field(ValueLabelField), "\xB3               Dwellers:");
  EXPECT_EQ(Field(ValueField), "     5,000");
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(Field(EntrySetField), "I");
}

struct TypedName {
  const char* typed;
  const char* found;  // nullptr: not found
};
void PrintTo(const TypedName& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class LookupCaseTest : public LookupByNameTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(LookupCaseTest, FindsExactlyTheWholeUpperCasedName) {
  FixtureFiles files(LookupEntries());
  Type(TownNameField, GetParam().typed);
  RunCommand(commands::LookupByName);
  if (GetParam().found != nullptr) {
    EXPECT_EQ(Trimmed(MessageField), "");
    EXPECT_NE(Trimmed(LocatorField), "");
    EXPECT_EQ(Field(TownNameField), Name35(GetParam().found));
  } else {
    EXPECT_EQ(Trimmed(MessageField), "Town not found!");
    EXPECT_EQ(Trimmed(LocatorField), "");
    EXPECT_EQ(Trimmed(ValueField), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LookupCaseTest,
    ::testing::Values(TypedName{"alpha", "ALPHA"}, TypedName{"AlPhAbEt", "ALPHABET"}, TypedName{"Bozen", "BOZEN"},
                      TypedName{"zeta", "ZETA"},              // last record
                      TypedName{"ALPHA", "ALPHA"},            // first record
                      TypedName{"citt\x85", "CITT\x85"},      // the accented letter stays as typed
                      TypedName{"citta", nullptr}, TypedName{"alph", nullptr},  // a beginning only
                      TypedName{" alpha", nullptr},           // a leading space is part of the key
                      TypedName{"aaa", nullptr},              // before the first name
                      TypedName{"\xFF\xFF", nullptr},         // after the last name
                      TypedName{"bozen1", nullptr}, TypedName{"b", nullptr}));

TEST_F(LookupByNameTest, BlankNameAsksForOne) {
  FixtureFiles files(LookupEntries());
  for (const char* typed : {"", "      "}) {
    Type(LocatorField, "JN61FV");
    Type(TownNameField, typed);
    RunCommand(commands::LookupByName);
    EXPECT_EQ(Trimmed(MessageField), "Missing town name!");
    EXPECT_EQ(Trimmed(LocatorField), "");
  }
}

TEST_F(LookupByNameTest, NotFoundLeavesTheUpperCasedKeyInAClearedPanel) {
  FixtureFiles files(LookupEntries());
  Type(TownNameField, "alpha");
  RunCommand(commands::LookupByName);
  ASSERT_EQ(Field(LocatorField), "JN61FV");
  Type(TownNameField, "nowhere");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "Town not found!");
  EXPECT_EQ(Field(TownNameField), Name35("NOWHERE"));
  for (uint8_t field : {LocatorField, ProvinceLineField, LonDegField, LatSecField, ValueField}) {
    EXPECT_EQ(Trimmed(field), "") << "field " << int(field);
  }
}

// The bisection and its two-record end game for every file size up to a
// few halvings: every name is found, nothing between or around them is,
// and no read goes outside the file (that would end the program).
TEST_F(LookupByNameTest, EveryNameIsFoundInFilesOfEverySize) {
  for (size_t count = 2; count <= 37; ++count) {
    std::vector<datawriter::PlainEntry> entries;
    char name[32];
    for (size_t i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, "N%03zu", i);
      entries.push_back(Entry(2, name, static_cast<uint16_t>(100 + i), 3000, static_cast<uint16_t>(i + 1)));
    }
    FixtureFiles files(entries);
    for (size_t i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, "n%03zu", i);
      Type(TownNameField, name);
      RunCommand(commands::LookupByName);
      EXPECT_EQ(Trimmed(MessageField), "") << count << " records, " << name;
      EXPECT_EQ(Field(ValueField), text::FormatThousands(static_cast<uint32_t>(i + 1) * 50, settings::ThousandsSeparator())) << count << ", " << name;
    }
    // "N" sorts before every name, "Z" after all, N000A between N000 and N001.
    std::vector<std::string> missing = {"N", "Z"};
    for (const datawriter::PlainEntry& entry : entries) missing.push_back(entry.name + "A");
    for (const std::string& between : missing) {
      Type(TownNameField, between);
      RunCommand(commands::LookupByName);
      EXPECT_EQ(Trimmed(MessageField), "Town not found!") << count << " records, " << between;
    }
  }
}

TEST_F(LookupByNameTest, KindNineSwitchesToTheSecondSetAndKindOneBack) {
  FixtureFiles files(LookupEntries());
  Type(TownNameField, "bozen");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(settings::Current().EntrySet, 1);
  EXPECT_EQ(Field(EntrySetField), "G");
  Type(TownNameField, "beta");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(settings::Current().EntrySet, 1) << "a kind-2 entry keeps the set";
  EXPECT_EQ(Field(EntrySetField), "G");
  Type(TownNameField, "bolzano");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(settings::Current().EntrySet, 0);
  EXPECT_EQ(Field(EntrySetField), "I");
}

TEST_F(LookupByNameTest, AreaIsShownWithItsLabelAndUnmultiplied) {
  FixtureFiles files(LookupEntries());
  Type(TownNameField, "lago");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Field(ValueLabelField), "\xB3              Area kmq.:");
  EXPECT_EQ(Field(ValueField), "        52");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Teramo (TE) Abruzzi");
}

TEST_F(LookupByNameTest, BrokenCrossLinkIsReportedAndTheEntryShownAllTheSame) {
  // Point record 0 is ALPHABET's (latitude 100); make it name another record.
  FixtureFiles files(LookupEntries(), [](datawriter::DataImages& images) {
    PlainPoint point = GetPoint(images.points, 0);
    ASSERT_EQ(point.latitude, 100);
    point.nameIndex = 5;
    SetPoint(images.points, 0, point);
  });
  Type(TownNameField, "alphabet");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "CORRUPTED DATA FILES!");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Vercelli (VC) Piemonte");
  EXPECT_EQ(Trimmed(ValueField), "350");

  Type(TownNameField, "beta");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "") << "intact links report nothing";
}

// Fewer than two records is outside what the data files promise; the
// lookup still must not read past the end.
TEST_F(LookupByNameTest, SingleRecordFileIsSearchedWithoutReadingPastIt) {
  FixtureFiles files({Entry(2, "ONLY", 10, 10, 3), Entry(2, "PAST", 20, 20, 4)}, [](datawriter::DataImages& images) {
    images.names.resize(towndb::kNameRecordSize);
    images.points.resize(towndb::kPointRecordSize);
  });
  ASSERT_EQ(towndb::NameCount(), 1u);
  Type(TownNameField, "only");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(Trimmed(ValueField), "150");
  for (const char* typed : {"past", "a"}) {
    Type(TownNameField, typed);
    RunCommand(commands::LookupByName);
    EXPECT_EQ(Trimmed(MessageField), "Town not found!") << typed;
  }
}

class LookupRealDataTest : public LookupByNameTest {
 protected:
  RealDataFiles files;
};

TEST_F(LookupRealDataTest, RomaShowsItsPlaceProvinceAndPopulation) {
  Type(TownNameField, "roma");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(Field(TownNameField), Name35("ROMA"));
  // 41.893003 N, 12.483550 E (its town hall on the Campidoglio), truncated
  // to whole arc-seconds.
  EXPECT_EQ(Field(LocatorField), "JN61FV");
  EXPECT_EQ(Field(LatDegField) + Field(LatMinField) + Field(LatSecField), "415334");
  EXPECT_EQ(Field(LonDegField) + Field(LonMinField) + Field(LonSecField), " 122900");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Roma (RM) Lazio");
  // 2617175 dwellers are stored in units of 50.
  EXPECT_EQ(Field(ValueField), " 2,617,200");
  EXPECT_EQ(Field(EntrySetField), "I");
}

TEST_F(LookupRealDataTest, GermanAndItalianNamesOfABolzanoComuneSwitchTheSet) {
  Type(TownNameField, "aldein");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(Trimmed(ProvinceLineField), "Bolzano (BZ) Trentino Alto Adige");
  EXPECT_EQ(settings::Current().EntrySet, 1);
  EXPECT_EQ(Field(EntrySetField), "G");
  const std::string germanLocator = Field(LocatorField);

  Type(TownNameField, "Aldino");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "");
  EXPECT_EQ(settings::Current().EntrySet, 0);
  EXPECT_EQ(Field(EntrySetField), "I");
  EXPECT_EQ(Field(LocatorField), germanLocator) << "the two names share one place";
}

TEST_F(LookupRealDataTest, FirstAndLastRecordsAreFoundAndKeysAroundThemAreNot) {
  for (uint32_t index : {0u, towndb::NameCount() - 1}) {
    const towndb::NameRecord record = towndb::ReadNameRecord(index);
    Type(TownNameField, record.Name());
    RunCommand(commands::LookupByName);
    EXPECT_EQ(Trimmed(MessageField), "") << record.Name();
    EXPECT_EQ(Trimmed(ProvinceLineField), towndb::ProvinceLine(record.province));
  }
  for (const char* typed : {"!", "\xFE\xFE\xFE", "nowhere at all"}) {
    Type(TownNameField, typed);
    RunCommand(commands::LookupByName);
    EXPECT_EQ(Trimmed(MessageField), "Town not found!") << typed;
  }
  Type(TownNameField, "");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), "Missing town name!");
}

struct LanguageCase {
  uint16_t countryCode;
  const char* label;
  const char* value;
  const char* east;
  const char* notFound;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "country " << c.countryCode; }

class LookupLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LookupLanguageTest, TextsAndSeparatorFollowTheCountryCode) {
  StartMenu(GetParam().countryCode);
  RealDataFiles files;
  Type(TownNameField, "roma");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Field(ValueLabelField), GetParam().label);
  EXPECT_EQ(Field(ValueField), GetParam().value);
  EXPECT_EQ(Trimmed(EastWestField), GetParam().east);
  Type(TownNameField, "roma nord");
  RunCommand(commands::LookupByName);
  EXPECT_EQ(Trimmed(MessageField), GetParam().notFound);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LookupLanguageTest,
    ::testing::Values(
        LanguageCase{kItalian, "\xB3            Popolazione:", " 2.617.200", "Est", "Comune inesistente!"},
        LanguageCase{kFrench, "\xB3              Habitants:", " 2.617.200", "Est", "Commune manquant!"},
        LanguageCase{kEnglish, "\xB3               Dwellers:", " 2.617.200", "East", "Town not found!"},
        LanguageCase{kEnglishComma, "\xB3               Dwellers:", " 2,617,200", "East", "Town not found!"}));

}  // namespace
}  // namespace searchtest
