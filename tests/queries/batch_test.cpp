// A batch of queries answers each line as the query of that line alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "tests/queries/query_test_support.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace {

using querytest::Ask;
using querytest::AskWithInput;

// Every name of the data, as UTF-8.
std::vector<std::string> AllNames() {
  const std::string directory = BRUVEX_REAL_DATA_DIR;
  towndb::OpenNamesFile(directory + "/bruvex.xxx");
  std::vector<std::string> names;
  for (const towndb::NameRecord& record : search::ReadAllNames()) {
    names.push_back(cp437::ToUtf8(text::TrimSpaces(record.Name())));
  }
  towndb::CloseNamesFile();
  return names;
}

// The batch's JSON line without what it adds to the single answer's object.
std::string WithoutBatchFields(const std::string& line) {
  const std::string found = ",\"status\":\"found\",\"error\":null,";
  const size_t at = line.find(found);
  if (at == std::string::npos) return line;
  return "{" + line.substr(at + found.size());
}

std::string StatusOf(int exitCode) {
  switch (exitCode) {
    case 0:
      return "found";
    case 1:
      return "notFound";
    case 3:
      return "several";
    default:
      return "malformed";
  }
}

void ExpectBatchLikeSingles(const std::vector<std::string>& query, const std::vector<std::vector<std::string>>& lines) {
  std::string input;
  for (const auto& words : lines) {
    for (size_t i = 0; i < words.size(); ++i) input += (i > 0 ? " " : "") + words[i];
    input += "\n";
  }
  std::vector<std::string> batchWords = query;
  batchWords.push_back("-");
  batchWords.push_back("--json");
  const queries::Answer batch = AskWithInput(batchWords, input);
  const std::vector<std::string> answers = querytest::Lines(batch.out);
  ASSERT_EQ(answers.size(), lines.size());
  int worst = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> words = query;
    words.insert(words.end(), lines[i].begin(), lines[i].end());
    words.push_back("--json");
    const queries::Answer single = Ask(words);
    EXPECT_NE(answers[i].find("\"status\":\"" + StatusOf(single.exitCode) + "\""), std::string::npos)
        << answers[i] << " / " << single.err;
    if (single.exitCode == 0) {
      EXPECT_EQ(WithoutBatchFields(answers[i]) + "\n", single.out) << "line " << i + 1;
    }
    if (single.exitCode == 2) worst = 2;
    if (single.exitCode == 1 && worst != 2) worst = 1;
    if (single.exitCode == 3 && worst == 0) worst = 3;
  }
  EXPECT_EQ(batch.exitCode, worst);
}

TEST(Batch, FindAnswersEveryNameAsItsOwnQueryDoes) {
  const std::vector<std::string> names = AllNames();
  ASSERT_GT(names.size(), 1000u);
  std::vector<std::vector<std::string>> lines;
  // Every seventh name, and some that take the forgiving steps or find nothing.
  for (size_t i = 0; i < names.size(); i += 7) lines.push_back({names[i]});
  for (const char* typed : {"forlì", "l aquila", "s. severo", "bolzano/bozen", "reggio calabria", "castro",
                            "nowhere"}) {
    lines.push_back({typed});
  }
  ExpectBatchLikeSingles({"--find"}, lines);
}

TEST(Batch, NearWherePositionLocatorAndDistanceAnswerAsSingles) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> north(36.0, 47.0), east(6.5, 18.5);
  std::vector<std::vector<std::string>> near, locator;
  for (int i = 0; i < 200; ++i) {
    const std::string latitude = std::to_string(north(random)), longitude = std::to_string(east(random));
    near.push_back({latitude, longitude});
    locator.push_back({latitude, longitude});
  }
  near.push_back({"JN61FV"});
  near.push_back({"jn45"});
  near.push_back({"JJ00AA"});
  near.push_back({"north", "east"});
  ExpectBatchLikeSingles({"--near"}, near);
  ExpectBatchLikeSingles({"--near", "--menu-box"}, near);
  // The batch holds the points and the tiles in memory; a single query reads the files.
  ExpectBatchLikeSingles({"--where"}, near);
  ExpectBatchLikeSingles({"--locator", "--precision", "10"}, locator);
  ExpectBatchLikeSingles({"--position"}, {{"JN61"}, {"jn61fv"}, {"JN61FV12"}, {"JN61FV12AB"}, {"JN61F"}});
  ExpectBatchLikeSingles({"--distance"}, {{"JN61FV", "JN45ML"}, {"jn61", "RR99xx"}, {"JN61FV", "JN45M"}});
}

TEST(Batch, CsvHasOneHeaderAndARowPerLineEvenForErrors) {
  const queries::Answer answer = AskWithInput({"--find", "-", "--csv"}, "roma\n\nnowhere\r\ncastro");
  const std::vector<querytest::Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_EQ(rows.size(), 4u) << answer.out;
  for (const querytest::Row& row : rows) EXPECT_EQ(row.count("#fields"), 0u) << answer.out;
  EXPECT_EQ(rows[0].at("status"), "found");
  EXPECT_EQ(rows[0].at("name"), "ROMA");
  EXPECT_EQ(rows[1].at("status"), "malformed");
  EXPECT_EQ(rows[2].at("status"), "notFound");
  EXPECT_EQ(rows[2].at("input"), "nowhere");
  EXPECT_EQ(rows[3].at("status"), "several");
  EXPECT_NE(rows[3].at("error").find("CASTRO (BG)"), std::string::npos) << rows[3].at("error");
  EXPECT_EQ(answer.exitCode, 2);
}

}  // namespace
