// --find's forgiving steps on the data of Italy: what a person types, the
// entry found and the step that found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/queries/query_test_support.h"

namespace {

using querytest::Ask;
using querytest::Row;

struct FoldingCase {
  const char* typed;  // UTF-8
  const char* name;   // the entry found
  const char* province;
  const char* match;  // the step that answered
};

void PrintTo(const FoldingCase& c, std::ostream* os) { *os << c.typed; }

class FindFolding : public ::testing::TestWithParam<FoldingCase> {};

TEST_P(FindFolding, TypedTextFindsTheEntry) {
  const FoldingCase& c = GetParam();
  const queries::Answer answer = Ask({"--find", c.typed, "--csv"});
  ASSERT_EQ(answer.exitCode, 0) << answer.out << answer.err;
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("name"), c.name);
  EXPECT_NE(rows[0].at("province").find(std::string("(") + c.province + ")"), std::string::npos)
      << rows[0].at("province");
  EXPECT_EQ(rows[0].at("match"), c.match);
}

INSTANTIATE_TEST_SUITE_P(
    RealData, FindFolding,
    ::testing::Values(
        FoldingCase{"ROMA", "ROMA", "RM", "exact"}, FoldingCase{"roma", "ROMA", "RM", "exact"},
        FoldingCase{"  Roma  ", "ROMA", "RM", "folded"},
        FoldingCase{"FORLI'", "FORLI'", "FO", "exact"}, FoldingCase{"forlì", "FORLI'", "FO", "folded"},
        FoldingCase{"Forlí", "FORLI'", "FO", "folded"}, FoldingCase{"forli\xCC\x80", "FORLI'", "FO", "folded"},
        FoldingCase{"forli", "FORLI'", "FO", "loose"}, FoldingCase{"cantù", "CANTU'", "CO", "folded"},
        FoldingCase{"cantu", "CANTU'", "CO", "loose"}, FoldingCase{"l'aquila", "L'AQUILA", "AQ", "exact"},
        FoldingCase{"l’aquila", "L'AQUILA", "AQ", "folded"}, FoldingCase{"l aquila", "L'AQUILA", "AQ", "loose"},
        FoldingCase{"laquila", "L'AQUILA", "AQ", "loose"}, FoldingCase{"paterno", "PATERNO", "PZ", "exact"},
        FoldingCase{"paternò", "PATERNO'", "CT", "folded"}, FoldingCase{"PATERNO'", "PATERNO'", "CT", "exact"},
        FoldingCase{"s. severo", "SAN SEVERO", "FG", "saint"}, FoldingCase{"S.Severo", "SAN SEVERO", "FG", "saint"},
        FoldingCase{"s. angelo lodigiano", "SANT'ANGELO LODIGIANO", "LO", "saint"},
        FoldingCase{"sta. maria capua vetere", "SANTA MARIA CAPUA VETERE", "CE", "saint"},
        FoldingCase{"ss. cosma e damiano", "SANTI COSMA E DAMIANO", "LT", "saint"},
        FoldingCase{"bolzano/bozen", "BOLZANO", "BZ", "part"}, FoldingCase{"Bozen/Bolzano", "BOZEN", "BZ", "part"},
        FoldingCase{"nowhere/bozen", "BOZEN", "BZ", "part"}, FoldingCase{"roma - lazio", "ROMA", "RM", "part"},
        // The sides come before the saints, each side through every step up to them.
        FoldingCase{"s. severo/roma", "SAN SEVERO", "FG", "part"},
        FoldingCase{"reggio calabria", "REGGIO DI CALABRIA", "RC", "words"},
        FoldingCase{"Reggio-Calabria", "REGGIO DI CALABRIA", "RC", "words"},
        FoldingCase{"REGGIO DI CALABRIA", "REGGIO DI CALABRIA", "RC", "exact"}));

TEST(FindFolding, TheExactNameRanksNoOtherStep) {
  // PATERNO answers exactly; PATERNO' is named as a sibling, not a candidate.
  const std::vector<Row> rows = querytest::ReadCsv(Ask({"--find", "paterno", "--csv"}).out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("also"), "PATERNO' (CT)");
  const std::vector<Row> back = querytest::ReadCsv(Ask({"--find", "paternò", "--csv"}).out);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].at("also"), "PATERNO (PZ)");
}

TEST(FindFolding, CandidatesRankTownsFirstThenByPopulation) {
  const queries::Answer answer = Ask({"--find", "castro", "--csv"});
  ASSERT_EQ(answer.exitCode, 3) << answer.err;
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_GE(rows.size(), 2u);
  for (size_t i = 1; i < rows.size(); ++i) {
    const bool earlierTown = rows[i - 1].at("kind") != "6";
    const bool laterTown = rows[i].at("kind") != "6";
    EXPECT_TRUE(earlierTown || !laterTown);
    if (earlierTown && laterTown) {
      EXPECT_GE(std::stol(rows[i - 1].at("value")), std::stol(rows[i].at("value")));
    }
  }
}

TEST(FindFolding, NothingThatNoStepAnswers) {
  // (ROM is Rome in German: an exonym.)
  for (const char* typed : {"nowhere", "romx", "s. nowhere", "reggio nowhere", "a/b", "'", "e", "s", "di la"}) {
    const queries::Answer answer = Ask({"--find", typed});
    EXPECT_EQ(answer.exitCode, 1) << typed << ": " << answer.out;
  }
}

}  // namespace
