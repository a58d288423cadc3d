// A batch of queries answers each line as the query of that line alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "queries/batch_input.h"
#include "tests/queries/query_test_support.h"
#include "text/strings.h"
#include "text/utf8.h"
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
  const std::string found = ",\"status\":\"found\",\"error\":null,\"encoding\":\"utf-8\",";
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
  for (const std::string& answer : answers) ASSERT_TRUE(text::IsValidUtf8(answer)) << answer;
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
  EXPECT_EQ(rows[1].at("status"), "skipped");
  EXPECT_EQ(rows[2].at("status"), "notFound");
  EXPECT_EQ(rows[2].at("input"), "nowhere");
  EXPECT_EQ(rows[3].at("status"), "several");
  EXPECT_NE(rows[3].at("error").find("CASTRO (BG)"), std::string::npos) << rows[3].at("error");
  for (const querytest::Row& row : rows) EXPECT_EQ(row.at("encoding"), "utf-8");
  // Not found is worse than several, and the blank line counts for nothing.
  EXPECT_EQ(answer.exitCode, 1);
}

// Lines as people write them, in every format: what each answers, its
// input as read, how it was read, and what it does to the exit code.
struct LineCase {
  const char* why;
  std::string line;
  const char* status;    // nullptr: answered, whatever --find makes of it
  std::string input;     // as JSON has it, unescaped
  std::string shown;     // as text and CSV show it
  const char* encoding;
  const char* name;      // found: the entry's name
};

const LineCase kLineCases[] = {
    {"a name", "roma", "found", "roma", "roma", "utf-8", "ROMA"},
    {"blank", "", "skipped", "", "", "utf-8", ""},
    {"blanks", " \t ", "skipped", " \t ", " \\t ", "utf-8", ""},
    {"a comment", "# towns of Lazio", "skipped", "# towns of Lazio", "# towns of Lazio", "utf-8", ""},
    {"an indented comment", "  #roma", "skipped", "  #roma", "  #roma", "utf-8", ""},
    {"spaces around", "  roma  ", "found", "  roma  ", "  roma  ", "utf-8", "ROMA"},
    {"a Windows line end", "roma\r", "found", "roma", "roma", "utf-8", "ROMA"},
    {"Latin-1 or Windows-1252", "forl\xEC", "found", "forl\xC3\xAC", "forl\xC3\xAC", "windows-1252", "FORLI'"},
    {"a C0 control", std::string("ro\x01ma"), nullptr, "ro\x01ma", "ro\\u0001ma", "utf-8", "ROMA"},
    {"a tab inside", "41.89\t12.49", nullptr, "41.89\t12.49", "41.89\\t12.49", "utf-8", ""},
    {"a C1 control", "ro\xC2\x9Bma", nullptr, "ro\xC2\x9Bma", "ro\\u009bma", "utf-8", ""},
    {"an overlong form", "\xC0\xAFroma", nullptr, "\xC3\x80\xC2\xAFroma", "\xC3\x80\xC2\xAFroma", "windows-1252", ""},
    {"a surrogate", "\xED\xA0\x80", nullptr, "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "windows-1252", ""},
    {"a C1 of Windows-1252", "x\x9Dy", nullptr, "x\xC2\x9Dy", "x\\u009dy", "windows-1252", ""},
};

TEST(Batch, LinesAsPeopleWriteThem) {
  for (const LineCase& c : kLineCases) {
    const std::string input = "roma\n" + c.line + "\nroma\n";
    const queries::Answer json = AskWithInput({"--find", "-", "--json"}, input);
    std::vector<std::string> lines = querytest::Lines(json.out);
    ASSERT_EQ(lines.size(), 3u) << c.why << ": " << json.out;
    for (const std::string& line : lines) ASSERT_TRUE(text::IsValidUtf8(line)) << c.why << ": " << line;
    std::vector<querytest::Row> rows;
    ASSERT_TRUE(querytest::ReadJson(lines[1], rows)) << c.why << ": " << lines[1];
    ASSERT_EQ(rows.size(), 1u);
    const std::string status = c.status != nullptr ? c.status : rows[0].at("status");
    if (c.status == nullptr) {
      EXPECT_TRUE(status == "found" || status == "notFound" || status == "several") << c.why;
    }
    EXPECT_EQ(rows[0].at("status"), status) << c.why;
    EXPECT_EQ(rows[0].at("input"), c.input) << c.why;
    EXPECT_EQ(rows[0].at("encoding"), c.encoding) << c.why;
    if (*c.name != '\0') {
      EXPECT_EQ(rows[0].at("name"), c.name) << c.why;
    }
    // No raw control reaches the output but the new lines.
    for (unsigned char byte : json.out) EXPECT_TRUE(byte >= 0x20 || byte == '\n') << c.why;
    EXPECT_EQ(json.out.find("\xC2\x9B"), std::string::npos) << c.why;
    const int expected = status == "notFound" ? 1 : status == "several" ? 3 : 0;
    EXPECT_EQ(json.exitCode, expected) << c.why;

    const queries::Answer csv = AskWithInput({"--find", "-", "--csv"}, input);
    const std::vector<querytest::Row> csvRows = querytest::ReadCsv(csv.out);
    ASSERT_EQ(csvRows.size(), 3u) << c.why << ": " << csv.out;
    EXPECT_EQ(csvRows[1].at("input"), c.shown) << c.why;
    EXPECT_EQ(csvRows[1].at("status"), status) << c.why;
    EXPECT_EQ(csvRows[1].at("encoding"), c.encoding) << c.why;

    const queries::Answer text = AskWithInput({"--find", "-"}, input);
    lines = querytest::Lines(text.out);
    ASSERT_EQ(lines.size(), 3u) << c.why << ": " << text.out;
    for (unsigned char byte : text.out) EXPECT_TRUE(byte >= 0x20 || byte == '\n') << c.why;
    if (status == "skipped") {
      EXPECT_EQ(lines[1], c.shown) << c.why;
    } else if (status == "notFound") {
      EXPECT_EQ(lines[1].rfind(c.shown + ": ", 0), 0u) << c.why << ": " << lines[1];
    }
    const bool windows1252 = std::string(c.encoding) == "windows-1252";
    EXPECT_EQ(lines[1].find("Windows-1252") != std::string::npos, windows1252) << c.why << ": " << lines[1];
  }
}

TEST(Batch, ALineTooLongIsAnErrorAndTheBatchGoesOn) {
  for (const size_t length : {queries::kLongestBatchLine + 1, size_t{3} << 20}) {
    const std::string input = "roma\n" + std::string(length, 'x') + "\nforl\xC3\xAC\n";
    const queries::Answer answer = AskWithInput({"--find", "-", "--json"}, input);
    const std::vector<std::string> lines = querytest::Lines(answer.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"name\":\"ROMA\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"status\":\"malformed\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("line of more than 65536 bytes"), std::string::npos) << lines[1];
    // The input shows the start of the line, not all of it.
    EXPECT_LT(lines[1].size(), 300u);
    EXPECT_NE(lines[2].find("\"name\":\"FORLI'\""), std::string::npos);
    EXPECT_EQ(answer.exitCode, 2);
  }
  // A line of exactly the longest length, with or without "\r", is read.
  const std::string longest(queries::kLongestBatchLine, 'x');
  for (const std::string& end : {std::string("\n"), std::string("\r\n")}) {
    const queries::Answer answer = AskWithInput({"--find", "-", "--csv"}, longest + end);
    const std::vector<querytest::Row> rows = querytest::ReadCsv(answer.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("status"), "notFound");
  }
}

TEST(Batch, OnlyBlankLinesAndCommentsAnswerZero) {
  const queries::Answer answer = AskWithInput({"--near", "-"}, "\n# locators of Rome\nJN61FV\n\n");
  EXPECT_EQ(answer.exitCode, 0) << answer.err;
  const std::vector<std::string> lines = querytest::Lines(answer.out);
  ASSERT_EQ(lines.size(), 4u) << answer.out;
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "# locators of Rome");
  EXPECT_NE(lines[2].find("ROMA"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3], "");
}

}  // namespace
