// --find's rules for names as they are typed, on the data of Italy: each
// rule by the entry it finds, today's province and the step that found it;
// what also names; how several candidates are told apart; the bound on the
// lookups a name may cost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "queries/find_keys.h"
#include "queries/find_query.h"
#include "queries/session.h"
#include "tests/queries/query_test_support.h"

namespace {

using querytest::Ask;
using querytest::Row;

struct RuleCase {
  const char* typed;  // UTF-8
  const char* name;   // the entry found
  const char* provinceCode;  // today's
  const char* match;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.typed; }

class FindRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FindRules, TypedTextFindsTheEntry) {
  const RuleCase& c = GetParam();
  const queries::Answer answer = Ask({"--find", c.typed, "--csv"});
  ASSERT_EQ(answer.exitCode, 0) << answer.out << answer.err;
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("name"), c.name);
  EXPECT_EQ(rows[0].at("provinceCode"), c.provinceCode);
  EXPECT_EQ(rows[0].at("match"), c.match);
}

INSTANTIATE_TEST_SUITE_P(
    RealData, FindRules,
    ::testing::Values(
        // Ä Ö Ü ß as ae oe ue ss and as a o u.
        RuleCase{"vols am schlern", "VÖLS AM SCHLERN", "BZ", "loose"},
        RuleCase{"voels am schlern", "VÖLS AM SCHLERN", "BZ", "loose"},
        RuleCase{"villnoss", "VILLNÖß", "BZ", "loose"}, RuleCase{"muehlbach", "MÜHLBACH", "BZ", "loose"},
        RuleCase{"muhlbach", "MÜHLBACH", "BZ", "loose"},
        RuleCase{"kaltern an der weinstrasse", "KALTERN AN DER WEINSTRAßE", "BZ", "loose"},
        // St. and Sankt; the sides of an official name without the slash; the Ladin names.
        RuleCase{"Sankt Ulrich", "ST. ULRICH", "BZ", "saint"},
        RuleCase{"St. Christina in Groden", "ST. CHRISTINA IN GRÖDEN", "BZ", "loose"},
        RuleCase{"bolzano bozen", "BOLZANO", "BZ", "official"},
        RuleCase{"Bressanone - Brixen", "BRESSANONE", "BZ", "part"},
        RuleCase{"ortisei st ulrich", "ORTISEI", "BZ", "official"}, RuleCase{"Urtijëi", "URTIJEI", "BZ", "folded"},
        RuleCase{"Sëlva", "SELVA", "BZ", "folded"}, RuleCase{"colfosco", "COLFOSCO", "BZ", "exact"},
        // S, SS, STA, STO without their period.
        RuleCase{"S Giovanni Rotondo", "SAN GIOVANNI ROTONDO", "FG", "saint"},
        RuleCase{"Sta Marinella", "SANTA MARINELLA", "RM", "saint"},
        RuleCase{"s.ta marinella", "SANTA MARINELLA", "RM", "saint"},
        RuleCase{"Ss Cosma e Damiano", "SANTI COSMA E DAMIANO", "LT", "saint"},
        RuleCase{"sto stefano di cadore", "SANTO STEFANO DI CADORE", "BL", "saint"},
        RuleCase{"s. remo", "SANREMO", "IM", "saint"},
        // A province after the name: today's code, the menu's, the name.
        RuleCase{"castro (le)", "CASTRO", "LE", "province"}, RuleCase{"castro bg", "CASTRO", "BG", "province"},
        RuleCase{"castro, lecce", "CASTRO", "LE", "province"}, RuleCase{"Milano (MI)", "MILANO", "MI", "province"},
        RuleCase{"monza (mi)", "MONZA", "MB", "province"}, RuleCase{"pesaro (ps)", "PESARO", "PU", "province"},
        RuleCase{"paterno catania", "PATERNO'", "CT", "province"},
        RuleCase{"san teodoro (ge)", "SAN TEODORO (GENOVA)", "GE", "province"},
        RuleCase{"lido di venezia", "LIDO", "VE", "province"},
        // ... tried only when the whole text finds nothing.
        RuleCase{"arena po", "ARENA PO", "PV", "exact"}, RuleCase{"san benedetto po", "SAN BENEDETTO PO", "MN", "exact"},
        RuleCase{"paolo vi", "PAOLO VI", "TA", "exact"},
        // A town whose own words match wins over a locality matching in its brackets.
        RuleCase{"reggio emilia", "REGGIO NELL'EMILIA", "RE", "words"},
        RuleCase{"vibo", "VIBO VALENTIA", "VV", "words"}, RuleCase{"lamezia", "LAMEZIA TERME", "CZ", "words"},
        // The first words of a name: the seats' copies the clean-up removed.
        RuleCase{"agliano", "AGLIANO TERME", "AT", "words"}, RuleCase{"brenzone", "BRENZONE SUL GARDA", "VR", "words"},
        RuleCase{"santa teresa di gallura", "SANTA TERESA GALLURA", "SS", "words"},
        // A town spelt with a locality's letters wins over it.
        RuleCase{"rosa", "ROSA'", "VI", "loose"}, RuleCase{"vo", "VO'", "PD", "loose"},
        RuleCase{"vigano", "VIGANO'", "LC", "loose"},
        // Exonyms, and the codes of the comuni.
        RuleCase{"Rome", "ROMA", "RM", "exonym"}, RuleCase{"Mailand", "MILANO", "MI", "exonym"},
        RuleCase{"Špeter", "SAN PIETRO AL NATISONE", "UD", "exonym"},
        RuleCase{"goerz", "GORIZIA", "GO", "exonym"}, RuleCase{"florence, italy", "FIRENZE", "FI", "province"},
        RuleCase{"058091", "ROMA", "RM", "istat"}, RuleCase{"h501", "ROMA", "RM", "cadastral"}));

TEST(FindRules, AlsoNamesTheBracketedNamesakesAndTheHamletATownWonOver) {
  const std::vector<Row> cassiano = querytest::ReadCsv(Ask({"--find", "san cassiano", "--csv"}).out);
  ASSERT_EQ(cassiano.size(), 1u);
  EXPECT_EQ(cassiano[0].at("provinceCode"), "LE");
  EXPECT_EQ(cassiano[0].at("also"), "SAN CASSIANO (BADIA) (BZ); SAN CASSIANO (PRATA CAMPORTACCIO) (SO)");
  const std::vector<Row> rosa = querytest::ReadCsv(Ask({"--find", "rosa", "--csv"}).out);
  ASSERT_EQ(rosa.size(), 1u);
  EXPECT_EQ(rosa[0].at("also"), "ROSA (PN)");
  const queries::Answer text = Ask({"--find", "rosa"});
  EXPECT_NE(text.err.find("bruvex: also: ROSA (PN)"), std::string::npos) << text.err;
}

TEST(FindRules, SeveralCandidatesNameTheFormThatChoosesOne) {
  struct {
    const char* language;
    const char* says;
  } const cases[] = {{"/EN", "choose one: CASTRO (LE) or CASTRO (BG)"},
                     {"/IT", "scegline una: CASTRO (LE) o CASTRO (BG)"},
                     {"/FR", "choisissez-en une : CASTRO (LE) ou CASTRO (BG)"}};
  for (const auto& c : cases) {
    const queries::Answer answer = Ask({"--find", "castro", c.language});
    EXPECT_EQ(answer.exitCode, 3);
    EXPECT_NE(answer.err.find(c.says), std::string::npos) << answer.err;
  }
  // Candidates of different names are told apart by their names alone.
  const queries::Answer reggio = Ask({"--find", "reggio"});
  EXPECT_EQ(reggio.exitCode, 3);
  EXPECT_NE(reggio.err.find("choose one: REGGIO DI CALABRIA or REGGIO NELL'EMILIA"), std::string::npos) << reggio.err;
  // And the form named chooses.
  for (const char* form : {"CASTRO (LE)", "CASTRO (BG)"}) {
    const std::vector<Row> rows = querytest::ReadCsv(Ask({"--find", form, "--csv"}).out);
    ASSERT_EQ(rows.size(), 1u) << form;
    EXPECT_EQ(std::string(form).substr(8, 2), rows[0].at("provinceCode"));
  }
}

TEST(FindRules, AProvinceThatHoldsNoCandidateFindsNothing) {
  for (const char* typed : {"castro (rm)", "sappada (bl)", "roma, milano", "carbonia (ci)"}) {
    EXPECT_EQ(Ask({"--find", typed}).exitCode, 1) << typed;
  }
}

// A session in this process on the data of the build, for FindByName.
class InProcess {
 public:
  InProcess() {
    if (::getcwd(previous_, sizeof previous_) == nullptr || ::chdir(BRUVEX_REAL_DATA_DIR) != 0) std::abort();
    queries::StartSession({"/EN"});
    EXPECT_EQ(queries::OpenDataFiles(), "");
  }
  ~InProcess() {
    queries::CloseDataFiles();
    if (::chdir(previous_) != 0) std::abort();
  }
  uint64_t LookupsOf(const std::string& typed) {
    queries::FindAnswer answer;
    queries::FindSteps steps;
    queries::FindByName(typed, answer, &steps);
    return steps.lookups;
  }

 private:
  char previous_[4096];
};

std::string Copies(const char* word, int copies) {
  std::string text;
  for (int i = 0; i < copies; ++i) text += word;
  return text;
}

// Repeated abbreviations once cost four times the lookups of one copy
// fewer (4^n readings); now at most kMostReadings readings are looked up
// and the words step reads an abbreviation as one word: from three copies
// on the cost stays flat under a fixed bound, whatever follows them.
TEST(FindRules, RepeatedAbbreviationsCostBoundedLookups) {
  InProcess session;
  constexpr uint64_t kBound = 2 * queries::kMostReadings + 32;
  for (const char* tail : {"X", "ROMA", "MARIA CAPUA VETERE"}) {
    for (int copies = 1; copies <= 20; ++copies) {
      EXPECT_LE(session.LookupsOf(Copies("S. ", copies) + tail), kBound) << copies << " " << tail;
      EXPECT_LE(session.LookupsOf(Copies("S ", copies) + tail), kBound) << copies << " " << tail;
    }
    EXPECT_LE(session.LookupsOf(Copies("S. ", 20) + tail), session.LookupsOf(Copies("S. ", 3) + tail)) << tail;
  }
}

// A name that finds nothing costs a handful of lookups, as one found does.
TEST(FindRules, ANameThatFindsNothingCostsAsFewLookupsAsOneFound) {
  InProcess session;
  const uint64_t found = session.LookupsOf("roma");
  for (const char* typed : {"xyzzy", "xyz abc", "nowhere at all", "qq (rm)"}) {
    EXPECT_LE(session.LookupsOf(typed), 10 * found) << typed;
  }
}

}  // namespace
