// The data of the build, looked up by name as a user types it: each name
// finds the one entry meant, in its current province, at its seat.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "menu/panel/panel.h"
#include "tests/towndb/search/search_test_support.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"
#include "menu/commands/commands.h"

namespace searchtest {
namespace {

using namespace panel;

struct NamedEntry {
  const char* typed;  // code page 437
  int kind;           // 0: not found
  const char* province;
};
void PrintTo(const NamedEntry& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// The kind of the stored entry of that name: names are unique but for
// a few namesake comuni, which share kind 2 (or 9 beside 2).
int KindOfStoredName(std::string typed) {
  for (char& c : typed) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::string key = Name35(typed);
  for (uint32_t i = 0; i < towndb::NameCount(); ++i) {
    const towndb::NameRecord record = i == 0 ? towndb::ReadNameRecord(0) : towndb::ReadNextNameRecord();
    if (record.Name() == key) return record.kind;
  }
  return 0;
}

class RealNamesTest : public ::testing::TestWithParam<NamedEntry> {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
  RealDataFiles files;
};

TEST_P(RealNamesTest, TypedNameFindsItsEntryInItsProvince) {
  const NamedEntry& c = GetParam();
  Type(TownNameField, c.typed);
  RunCommand(commands::LookupByName);
  if (c.kind == 0) {
    EXPECT_EQ(Trimmed(MessageField), "Town not found!");
    return;
  }
  ASSERT_EQ(Trimmed(MessageField), "");
  const std::string line = Trimmed(ProvinceLineField);
  EXPECT_NE(line.find(std::string("(") + c.province + ")"), std::string::npos) << line;
  EXPECT_EQ(KindOfStoredName(c.typed), c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltData, RealNamesTest,
    ::testing::Values(
        // A town keeps its name; a locality of that name takes its comune's.
        NamedEntry{"prato", 2, "PO"}, NamedEntry{"prato (correggio)", 6, "RE"},
        NamedEntry{"massa", 2, "MS"}, NamedEntry{"massa (maratea)", 6, "PZ"},
        NamedEntry{"budrio", 2, "BO"}, NamedEntry{"budrio (correggio)", 6, "RE"},
        NamedEntry{"la maddalena", 2, "SS"}, NamedEntry{"la maddalena (capoterra)", 6, "CA"},
        NamedEntry{"san teodoro (genova)", 6, "GE"},
        // An island or a peak of a town's name is named as Italians name it.
        NamedEntry{"lipari", 2, "ME"}, NamedEntry{"isola di lipari", 3, "ME"},
        NamedEntry{"ischia", 2, "NA"}, NamedEntry{"isola d'ischia", 3, "NA"},
        NamedEntry{"favignana", 2, "TP"}, NamedEntry{"isola di favignana", 3, "TP"},
        NamedEntry{"capri", 2, "NA"}, NamedEntry{"isola di capri", 3, "NA"},
        NamedEntry{"pantelleria", 2, "TP"}, NamedEntry{"isola di pantelleria", 3, "TP"},
        NamedEntry{"ponza", 2, "LT"}, NamedEntry{"isola di ponza", 3, "LT"},
        NamedEntry{"procida", 2, "NA"}, NamedEntry{"isola di procida", 3, "NA"},
        NamedEntry{"ustica", 2, "PA"}, NamedEntry{"isola di ustica", 3, "PA"},
        NamedEntry{"isola del giglio", 2, "GR"}, NamedEntry{"giglio", 3, "GR"},
        NamedEntry{"isola della maddalena", 3, "SS"},
        NamedEntry{"cervino", 2, "CE"}, NamedEntry{"monte cervino", 4, "AO"},
        // Comuni in the province they belong to now.
        NamedEntry{"novafeltria", 2, "RN"}, NamedEntry{"san leo", 2, "RN"}, NamedEntry{"pennabilli", 2, "RN"},
        NamedEntry{"sappada", 2, "UD"}, NamedEntry{"torre de' busi", 2, "BG"}, NamedEntry{"budoni", 2, "SS"},
        NamedEntry{"bosa", 2, "OR"}, NamedEntry{"laconi", 2, "OR"},
        NamedEntry{"cesena", 2, "FO"}, NamedEntry{"urbino", 2, "PS"},  // FC and PU under their old codes
        NamedEntry{"monza", 2, "MI"}, NamedEntry{"fermo", 2, "AP"}, NamedEntry{"isili", 2, "CA"},
        // Features in the province chosen for them.
        NamedEntry{"passo rolle", 5, "TN"}, NamedEntry{"passo dell'abetone", 5, "PT"},
        // Generic names, copies and misspellings are gone; their places stay.
        NamedEntry{"acitrezza", 0, ""}, NamedEntry{"aci trezza", 6, "CT"},
        NamedEntry{"barbiano - barbian", 0, ""}, NamedEntry{"barbiano", 1, "BZ"},
        NamedEntry{"zona industriale", 0, ""}, NamedEntry{"stazione", 0, ""}, NamedEntry{"via larga", 0, ""},
        NamedEntry{"san martino sinistrac", 0, ""}, NamedEntry{"san martino sinistra", 6, "VE"},
        // Places that cities500 lacks, and the Slovene names of comuni.
        NamedEntry{"acilia", 6, "RM"}, NamedEntry{"marghera", 6, "VE"}, NamedEntry{"paestum", 6, "SA"},
        NamedEntry{"nervi", 6, "GE"}, NamedEntry{"devin nabrezina", 6, "TS"},
        NamedEntry{"sovodnje ob soci", 6, "GO"},
        // Names typed as stored: French capitals folded, German umlauts kept.
        NamedEntry{"fenis", 2, "AO"}, NamedEntry{"jovencan", 2, "AO"}, NamedEntry{"saint-rhemy-en-bosses", 2, "AO"},
        NamedEntry{"V\x99LS AM SCHLERN", 9, "BZ"}, NamedEntry{"forli'", 2, "FO"}));

class RealSeatsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMenu(kEnglishComma); }
  RealDataFiles files;
};

TEST_F(RealSeatsTest, CorrectedSeatsStandAtTheTownNotAtAHamlet) {
  struct Seat {
    const char* typed;
    const char* latitude;  // degrees, minutes, seconds as the panel shows them
    const char* longitude;
  } seats[] = {
      {"toritto", "410000", " 164059"},  // 41.0000 N, 16.6833 E, not Quasano
      {"curinga", "384936", " 161850"},  // 38.826667 N, 16.313889 E, not Acconia
  };
  for (const Seat& s : seats) {
    Type(TownNameField, s.typed);
    RunCommand(commands::LookupByName);
    ASSERT_EQ(Trimmed(MessageField), "") << s.typed;
    EXPECT_EQ(Field(LatDegField) + Field(LatMinField) + Field(LatSecField), s.latitude) << s.typed;
    EXPECT_EQ(Field(LonDegField) + Field(LonMinField) + Field(LonSecField), s.longitude) << s.typed;
  }
}

TEST_F(RealSeatsTest, TheSmallestComuniShowThePopulationRoundedToFifty) {
  struct Small {
    const char* typed;
    const char* dwellers;
  } comuni[] = {
      {"pedesina", "50"},  {"morterone", "50"},  {"moncenisio", "50"},
      {"cervatto", "50"},  {"briga alta", "50"}, {"ingria", "50"},
  };
  for (const Small& s : comuni) {
    Type(TownNameField, s.typed);
    RunCommand(commands::LookupByName);
    ASSERT_EQ(Trimmed(MessageField), "") << s.typed;
    EXPECT_EQ(Trimmed(ValueField), s.dwellers) << s.typed;
  }
}

TEST_F(RealSeatsTest, OnlyNamesakeComuniOfDifferentProvincesShareAName) {
  std::string previous;
  towndb::NameRecord previousRecord;
  int shared = 0;
  for (uint32_t i = 0; i < towndb::NameCount(); ++i) {
    const towndb::NameRecord record = i == 0 ? towndb::ReadNameRecord(0) : towndb::ReadNextNameRecord();
    if (record.Name() == previous) {
      ++shared;
      for (int kind : {int(record.kind), int(previousRecord.kind)}) {
        EXPECT_TRUE(kind == 1 || kind == 2 || kind == 9) << record.Name();
      }
      EXPECT_NE(record.province, previousRecord.province) << record.Name();
    }
    previous = record.Name();
    previousRecord = record;
  }
  EXPECT_EQ(shared, 6);  // CASTRO, CORVARA, LIVO, PEGLIO, SAMONE, SAN TEODORO (Calliano AT is Calliano Monferrato)
}

}  // namespace
}  // namespace searchtest
