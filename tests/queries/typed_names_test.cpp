// --find on names as people type them (typed_names.txt): no accents,
// abbreviations, a province after the name, German and Ladin, exonyms.
// Every line gives the outcome it records, every case the issue names is
// answered, and the counts are printed.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/queries/query_test_support.h"

namespace {

using querytest::Row;

struct TypedCase {
  std::string typed, name, province, kind, outcome, from;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '|') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<TypedCase> Cases() {
  std::ifstream in(BRUVEX_TYPED_NAMES);
  std::vector<TypedCase> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 6) {
      ADD_FAILURE() << "not six fields: " << line;
      continue;
    }
    cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
  }
  return cases;
}

// right: that entry alone (for "-", nothing); several: that entry among the
// candidates; missed: nothing; wrong: anything else.
std::string OutcomeOf(const TypedCase& c, const Row& row) {
  const std::string& status = row.at("status");
  if (c.name == "-") return status == "notFound" ? "right" : "wrong";
  if (status == "found") return row.at("name") == c.name && row.at("provinceCode") == c.province ? "right" : "wrong";
  if (status == "several") return row.at("error").find(c.name + " (") != std::string::npos ? "several" : "wrong";
  return status == "notFound" ? "missed" : "wrong";
}

TEST(TypedNames, EveryLineGivesTheOutcomeItRecords) {
  const std::vector<TypedCase> cases = Cases();
  ASSERT_GE(cases.size(), 300u);
  std::string input;
  for (const TypedCase& c : cases) input += c.typed + "\n";
  const queries::Answer answer = querytest::AskWithInput({"--find", "-", "--csv"}, input);
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_EQ(rows.size(), cases.size()) << answer.err;

  std::map<std::string, size_t> counts;
  for (size_t i = 0; i < cases.size(); ++i) {
    const TypedCase& c = cases[i];
    const std::string outcome = OutcomeOf(c, rows[i]);
    ++counts[outcome];
    EXPECT_EQ(outcome, c.outcome) << "'" << c.typed << "' (" << c.kind << "): " << rows[i].at("status") << " "
                                  << rows[i].at("name") << " " << rows[i].at("provinceCode") << " "
                                  << rows[i].at("error");
    if (c.from == "issue") {
      EXPECT_NE(c.outcome, "missed") << c.typed << ": a case of the issue must be answered";
    }
    EXPECT_TRUE(c.outcome == "right" || c.outcome == "several" || c.outcome == "missed") << c.typed;
  }
  std::cout << "typed names: " << cases.size() << ", right " << counts["right"] << ", several with the right one "
            << counts["several"] << ", missed " << counts["missed"] << ", wrong " << counts["wrong"] << "\n";
}

}  // namespace
