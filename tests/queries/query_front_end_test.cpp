// The query front end as a table: the words of a command line (and its
// standard input) to standard output, standard error and exit code, on the
// data of the build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "queries/queries.h"
#include "tests/queries/query_test_support.h"

namespace {

using querytest::Ask;

struct FrontEndCase {
  std::vector<std::string> words;
  int exitCode;
  std::vector<std::string> out;  // each found in standard output
  std::vector<std::string> err;  // each found in standard error
  std::string input = "";        // standard input, for "-"
};

void PrintTo(const FrontEndCase& c, std::ostream* os) {
  for (const std::string& word : c.words) *os << word << " ";
}

class FrontEndTable : public ::testing::TestWithParam<FrontEndCase> {};

TEST_P(FrontEndTable, OutputErrorsAndExitCode) {
  const FrontEndCase& c = GetParam();
  const queries::Answer answer = c.input.empty() ? Ask(c.words) : querytest::AskWithInput(c.words, c.input);
  EXPECT_EQ(answer.exitCode, c.exitCode) << answer.out << answer.err;
  for (const std::string& text : c.out) EXPECT_NE(answer.out.find(text), std::string::npos) << text << "\n" << answer.out;
  for (const std::string& text : c.err) EXPECT_NE(answer.err.find(text), std::string::npos) << text << "\n" << answer.err;
  if (c.err.empty()) {
    EXPECT_EQ(answer.err, "");
  }
  // Every message is one line naming the program.
  for (const std::string& line : querytest::Lines(answer.err)) EXPECT_EQ(line.rfind("bruvex: ", 0), 0u) << line;
  if (c.out.empty()) {
    EXPECT_EQ(answer.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, FrontEndTable,
    ::testing::Values(
        // --find: forgiving, with the siblings under the loose key and the candidates.
        FrontEndCase{{"--find", "forlì"}, 0, {"FORLI'", "Forlì-Cesena (FC) Emilia-Romagna"}, {}},
        FrontEndCase{{"--find", "paterno"}, 0, {"PATERNO", "(PZ)"}, {"bruvex: also: PATERNO' (CT)"}},
        FrontEndCase{{"--find", "paterno", "--json"}, 0, {"\"also\":\"PATERNO' (CT)\"", "\"match\":\"exact\""}, {}},
        FrontEndCase{{"--find", "paternò", "--csv"}, 0, {",folded,PATERNO (PZ)"}, {}},
        FrontEndCase{{"--find", "castro"}, 3, {"CASTRO", "(LE)", "(BG)"}, {"'castro': 2 possible entries"}},
        FrontEndCase{{"--find", "castro", "--json"}, 3, {"[\n{\"name\":\"CASTRO\""}, {"2 possible entries"}},
        FrontEndCase{{"--find", "nowhere"}, 1, {}, {"Town not found!"}},
        FrontEndCase{{"--find", "nowhere", "/IT"}, 1, {}, {"Comune inesistente!"}},
        FrontEndCase{{"--find", "  "}, 2, {}, {"Missing town name!"}},
        // --list folds its fragment as --find does.
        FrontEndCase{{"--list", "forlì"}, 0, {"FORLI' ", "FORLI' DEL SANNIO"}, {}},
        FrontEndCase{{"--list", "cantu"}, 0, {"CANTU' "}, {}},
        FrontEndCase{{"--list", "qqq"}, 1, {}, {"Town not found!"}},
        // --near: the truly nearest town, and the menu's own answer on request.
        FrontEndCase{{"--near", "41:34:08", "15:31:52"}, 0, {"FOGGIA", "12.4 km", "Bearing:"}, {}},
        FrontEndCase{{"--near", "41:34:08", "15:31:52", "--menu-box"}, 0, {"LUCERA", "17.5 km"}, {}},
        FrontEndCase{{"--near", "jn61", "--json"}, 0, {"\"targetLocator\":\"JN61\"", "\"search\":\"distance\"",
                                                         "\"bearingDegrees\":"}, {}},
        FrontEndCase{{"--near", "JN61FV12"}, 0, {"Near:              JN61FV12"}, {}},
        FrontEndCase{{"--near", "JN61", "--menu-box"}, 2, {}, {"six-character locator"}},
        FrontEndCase{{"--near", "JJ00AA"}, 1, {}, {"no town near JJ00AA (outside the data"}},
        // Locators of 4, 6, 8 and 10 characters, in either case.
        FrontEndCase{{"--position", "jn61fv12"}, 0, {"JN61FV12", "41°53'07.50\" North"}, {}},
        FrontEndCase{{"--position", "JN61FV12AB34"}, 0, {"JN61FV12AB34"}, {}},
        FrontEndCase{{"--near", "JN61FV12AB34", "--json"}, 0, {"\"targetLocator\":\"JN61FV12AB34\"", "\"name\":\"ROMA\""}, {}},
        FrontEndCase{{"--locator", "41.9", "12.5", "--precision", "12"}, 0, {"JN61GV06AA00\n"}, {}},
        FrontEndCase{{"--distance", "JN61FV12AB34", "JN45OL"}, 0, {"From:             JN61FV12AB34"}, {}},
        // --from: distance and bearing from home to every answer.
        FrontEndCase{{"--find", "roma", "--from", "JN45OL"}, 0, {"From home:         477.8 km, 145.4°"}, {}},
        FrontEndCase{{"--find", "roma", "--from", "45.4642", "9.19", "--json"}, 0,
                     {"\"fromDistanceKm\":477.", "\"fromBearingDegrees\":145."}, {}},
        FrontEndCase{{"--near", "JN61FV", "--from", "JN61FV", "--csv"}, 0, {",fromDistanceKm,fromBearingDegrees\n"}, {}},
        FrontEndCase{{"--list", "castro dei", "--from", "JN61FV"}, 0, {"CASTRO DEI VOLSCI", " km "}, {}},
        FrontEndCase{{"--find", "roma", "--from", "ZZ99"}, 2, {}, {"'ZZ99' is not a locator"}},
        FrontEndCase{{"--find", "roma", "--from", "41.9"}, 2, {}, {"--from needs a locator, or a latitude and a longitude"}},
        FrontEndCase{{"--distance", "JN61", "JN45", "--from", "JN61"}, 2, {}, {"--from goes with --find"}},
        FrontEndCase{{"--find", "-", "--csv", "--from", "JN61FV"}, 0, {",fromDistanceKm,fromBearingDegrees\n", ",2.097,99.3\n"}, {}, "roma\n"},
        // --from in Italian and French text: decimal commas, and a comma read in its point.
        FrontEndCase{{"--find", "roma", "--from", "JN45OL", "/IT"}, 0, {"Dalla stazione:      477,8 km, 145,4°\n"}, {}},
        FrontEndCase{{"--list", "castro dei", "--from", "41,9", "12,5", "/FR"}, 0, {"4.900  86,9 km 119,8°\n"}, {}},
        FrontEndCase{{"--find", "roma", "--from", "JN45OL", "/IT", "--json"}, 0, {"\"fromDistanceKm\":477.793,\"fromBearingDegrees\":145.4}"}, {}},
        // In a batch, skipped lines stay as they are; a text line ends with the distance from home.
        FrontEndCase{{"--find", "-", "--json", "--from", "JN61FV"}, 0,
                     {"\"fromBearingDegrees\":99.3}\n{\"input\":\"# towns\",\"status\":\"skipped\",\"error\":null,\"encoding\":\"utf-8\"}\n"},
                     {}, "roma\n# towns\n"},
        FrontEndCase{{"--near", "-", "--from", "JN45OL", "/IT"}, 0, {"2,1 km  99,3°  Roma (RM)  477,8 km 145,4°\n#x\n"}, {}, "JN61FV\n#x\n"},
        FrontEndCase{{"--position", "JN61FV1"}, 2, {}, {"'JN61FV1' is not a locator (4, 6, 8, 10 or 12 characters"}},
        FrontEndCase{{"--locator", "41.9", "12.5"}, 0, {"JN61GV\n"}, {}},
        FrontEndCase{{"--locator", "41.9", "12.5", "--precision", "8"}, 0, {"JN61GV06\n"}, {}},
        FrontEndCase{{"--locator", "41.9", "12.5", "--precision", "10", "--csv"}, 0, {"JN61GV06AA,"}, {}},
        FrontEndCase{{"--locator", "41.9", "12.5", "--precision", "4"}, 0, {"JN61\n"}, {}},
        FrontEndCase{{"--locator", "41.9", "12.5", "--precision", "5"}, 2, {}, {"--precision takes 4, 6, 8, 10 or 12"}},
        FrontEndCase{{"--distance", "JN61", "jn45"}, 0, {"549.3 km (341.3 mi)", "Reverse bearing:  142.6°"}, {}},
        FrontEndCase{{"--distance", "JN61FV", "JN45ML", "--json"}, 0,
                     {"\"distanceMiles\":300.664", "\"reverseBearingDegrees\":144.2"}, {}},
        FrontEndCase{{"--distance", "JN61FV", "JN45ML", "/IT"}, 0, {"Azimut inverso:"}, {}},
        // Italian and French write decimals with a comma, and a comma is read as one.
        FrontEndCase{{"--distance", "JN61", "jn45", "/FR"}, 0, {"549,3 km (341,3 mi)", "142,6°"}, {}},
        FrontEndCase{{"--distance", "JN61", "jn45", "/FR", "--csv"}, 0, {",549.312,341.327,325.4,"}, {}},
        FrontEndCase{{"--near", "JN61FV", "/IT"}, 0, {"Distanza:            2,1 km", "41,892778", "2.617.200"}, {}},
        FrontEndCase{{"--near", "JN61FV", "/IT", "--json"}, 0, {"\"latitude\":41.892778", "\"distanceKm\":2.097"}, {}},
        FrontEndCase{{"--list", "roma", "/IT"}, 0, {"ROMA ", " 41,8928 12,4833 2.617.200\n"}, {}},
        FrontEndCase{{"--list", "roma", "/IT", "--csv"}, 0, {",41.892778,12.483333,"}, {}},
        FrontEndCase{{"--near", "41,89", "12,49"}, 0, {"ROMA", "0.6 km"}, {}},
        FrontEndCase{{"--locator", "41,89", "12,49", "/IT"}, 0, {"JN61FV\n", "41,890000"}, {}},
        FrontEndCase{{"--near", "41,89,1", "12"}, 2, {}, {"'41,89,1' is not a latitude"}},
        // Words: help, version, and a word that is no query's.
        FrontEndCase{{"-h"}, 0, {"Usage: bruvex", "--menu-box", "Exit codes, of the queries and of the menu:\n  0      answered"}, {}},
        FrontEndCase{{"--help", "/IT"}, 0, {"Uso: bruvex", "Codici d'uscita"}, {}},
        FrontEndCase{{"--help", "/FR"}, 0, {"Usage : bruvex", "Codes de sortie"}, {}},
        FrontEndCase{{"--version"}, 0, {"bruvex ", "data: ", "build: "}, {}},
        FrontEndCase{{"--fnd", "roma"}, 2, {}, {"bruvex: unknown word '--fnd' (bruvex --help lists the queries)"}},
        FrontEndCase{{"--fnd", "roma", "/IT"}, 2, {}, {"parola sconosciuta '--fnd'"}},
        FrontEndCase{{"--find", "roma", "--terminal"}, 2, {}, {"unexpected word '--terminal'"}},
        FrontEndCase{{"--menu-box", "--find", "roma"}, 2, {}, {"--menu-box goes with --near"}},
        FrontEndCase{{"--precision", "8"}, 2, {}, {"--precision goes with --locator"}},
        FrontEndCase{{"--find", "roma", "--near", "JN61"}, 2, {}, {"one query at a time: --find and --near"}},
        FrontEndCase{{"--locator", "41.9"}, 2, {}, {"--locator needs a latitude and a longitude"}},
        // Batch: one answer a line in the input's order, the worst outcome as exit code.
        FrontEndCase{{"--find", "-"}, 1, {"ROMA ", "\nnowhere: Town not found!\n"}, {}, "roma\nnowhere\n"},
        FrontEndCase{{"--find", "-", "--csv"}, 0, {"input,status,error,encoding,name,", "\nforlì,found,,utf-8,FORLI',"}, {},
                     "forlì"},
        FrontEndCase{{"--find", "-", "--json"}, 3, {"{\"input\":\"castro\",\"status\":\"several\",\"error\":"}, {},
                     "castro\n"},
        FrontEndCase{{"--near", "-"}, 2, {"JN61FV  ROMA", "\n1 2 3: --near needs"}, {}, "JN61FV\n1 2 3\n"},
        FrontEndCase{{"--distance", "-"}, 2, {"JN61FV  JN45ML  483.9 km", "JN61: two locators needed"}, {},
                     "JN61FV JN45ML\nJN61\n"},
        FrontEndCase{{"--find", "-", "roma"}, 2, {}, {"'-' stands alone for the arguments of --find"}},
        FrontEndCase{{"--list", "-"}, 2, {}, {"unexpected word '-'"}}));

// A CSV batch with --from: every row, skipped and not found ones too, has
// the header's columns.
TEST(FromQuery, CsvBatchRowsHaveTheHeadersColumns) {
  const queries::Answer answer =
      querytest::AskWithInput({"--find", "-", "--csv", "--from", "JN45OL"}, "roma\n# towns\n\nnowhere\ncastro\n");
  EXPECT_EQ(answer.exitCode, 1);
  const std::vector<std::string> lines = querytest::Lines(answer.out);
  ASSERT_EQ(lines.size(), 6u) << answer.out;
  auto columns = [](const std::string& line) {
    size_t count = 1;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      count += !quoted && c == ',';
    }
    return count;
  };
  EXPECT_NE(lines[0].find(",fromDistanceKm,fromBearingDegrees"), std::string::npos);
  for (const std::string& line : lines) EXPECT_EQ(columns(line), columns(lines[0])) << line;
  EXPECT_NE(lines[1].find(",477.793,145.4"), std::string::npos) << lines[1];
}

TEST(ListQuery, TextLinesFitEightyColumns) {
  for (const char* fragment : {"san", "monte", "lago"}) {
    const queries::Answer answer = Ask({"--list", fragment});
    ASSERT_EQ(answer.exitCode, 0);
    for (const std::string& line : querytest::Lines(answer.out)) {
      size_t columns = 0;
      for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 80u) << line;
    }
  }
}

// The decimal degrees of every angle line of an answer start in one column,
// whether the seconds have hundredths or not.
TEST(TextAnswer, AnglesLineUpInOneColumn) {
  for (const char* language : {"/EN", "/IT", "/FR"}) {
    for (const char* precision : {"4", "6", "8", "10"}) {
      const queries::Answer answer = Ask({"--locator", "41.89", "12.49", "--precision", precision, language});
      ASSERT_EQ(answer.exitCode, 0) << answer.err;
      std::vector<size_t> columns;
      for (const std::string& line : querytest::Lines(answer.out)) {
        const size_t degree = line.find("\xC2\xB0");
        if (degree == std::string::npos) continue;
        // The decimal number after the words: its column, counted in characters.
        const size_t number = line.find_last_of(' ') + 1;
        size_t column = 0;
        for (size_t i = 0; i < number; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        columns.push_back(column);
      }
      ASSERT_EQ(columns.size(), 4u) << answer.out;
      for (size_t column : columns) EXPECT_EQ(column, columns.front()) << language << " " << precision << "\n" << answer.out;
    }
  }
}

TEST(Help, LinesFitEightyColumnsInEveryLanguage) {
  for (const char* language : {"/EN", "/IT", "/FR"}) {
    const queries::Answer answer = Ask({"--help", language});
    ASSERT_EQ(answer.exitCode, 0);
    for (const std::string& line : querytest::Lines(answer.out)) {
      size_t columns = 0;
      for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LT(columns, 80u) << language << ": " << line;
    }
  }
}

TEST(Language, LabelsAndMessagesFollowTheOption) {
  const queries::Answer italian = Ask({"--near", "JN61FV", "/IT"});
  EXPECT_NE(italian.out.find("Vicino a:"), std::string::npos) << italian.out;
  EXPECT_NE(italian.out.find("Azimut:"), std::string::npos);
  const queries::Answer french = Ask({"--position", "JN61FV1", "/FR"});
  EXPECT_NE(french.err.find("n'est pas un locator"), std::string::npos) << french.err;
  const queries::Answer english = Ask({"--near", "JJ00AA", "/EN"});
  EXPECT_NE(english.err.find("no town near"), std::string::npos) << english.err;
}

}  // namespace
