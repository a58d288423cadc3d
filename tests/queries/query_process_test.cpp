// The real program answering queries as a process: its output checked
// when it cannot be written, batches through pipes, and names holding
// control bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"
#include "tools/data/data_writer.h"
#include "tools/data/today_writer.h"

namespace {

using testsupport::CommandOutput;
using testsupport::ShellQuoted;

// Runs a shell command in the build directory (its data beside the
// program); what it printed on both outputs, then the exit status.
std::string InBuild(const std::string& command) {
  return CommandOutput("cd " + ShellQuoted(BRUVEX_REAL_DATA_DIR) + " && { " + command + "; } 2>&1; echo \"exit $?\"");
}

std::string Program() { return ShellQuoted(BRUVEX_BINARY); }

struct WriteCase {
  const char* query;
  const char* input;  // standard input, or nullptr
};

class WriteErrors : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteErrors, FullDiskAndClosedOutputEndWithCodeFour) {
  const WriteCase& c = GetParam();
  const std::string feed = c.input ? "printf " + ShellQuoted(c.input) + " | " : std::string();
  const std::string full = InBuild(feed + Program() + " " + c.query + " >/dev/full");
  EXPECT_EQ(full, "bruvex: write error: No space left on device\nexit 4\n") << c.query;
  const std::string closed = InBuild(feed + Program() + " " + c.query + " >&-");
  EXPECT_EQ(closed, "bruvex: write error: Bad file descriptor\nexit 4\n") << c.query;
}

INSTANTIATE_TEST_SUITE_P(Queries, WriteErrors,
                         ::testing::Values(WriteCase{"--find roma", nullptr}, WriteCase{"--list A", nullptr},
                                           WriteCase{"--list A --json", nullptr}, WriteCase{"--help", nullptr},
                                           WriteCase{"--version", nullptr}, WriteCase{"--distance JN61 JN45", nullptr},
                                           WriteCase{"--find - --csv", "roma\nforl\xC3\xAC\n"},
                                           WriteCase{"--near -", "JN61FV\n"}));

TEST(WriteErrors, ANothingFoundAnswerKeepsItsOwnCode) {
  // Nothing is written to standard output, so nothing fails.
  EXPECT_EQ(InBuild(Program() + " --find nowhere >/dev/full"), "bruvex: Town not found!\nexit 1\n");
}

TEST(BatchProcess, PipesManyLinesInTheirOrder) {
  std::string input;
  for (int i = 0; i < 3000; ++i) input += i % 3 == 0 ? "roma\n" : i % 3 == 1 ? "forl\xC3\xAC\n" : "bozen\n";
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bruvex-batch-input.txt";
  std::ofstream(file) << input;
  const std::string out = InBuild(Program() + " --find - --csv < " + ShellQuoted(file.string()) + " | awk -F, "
                                  "'NR > 1 { print $5 }' | uniq -c | head -4");
  std::filesystem::remove(file);
  EXPECT_EQ(out, "      1 ROMA\n      1 FORLI'\n      1 BOZEN\n      1 ROMA\nexit 0\n");
  EXPECT_EQ(InBuild("printf 'roma\\nnowhere\\n' | " + Program() + " --find - | wc -l"), "2\nexit 0\n");
}

TEST(BatchProcess, AnswersEachLineBeforeTheInputEnds) {
  // A program talking to the query line by line gets each answer at once.
  const std::string out = CommandOutput(
      "cd " + ShellQuoted(BRUVEX_REAL_DATA_DIR) + " && bash -c " +
      ShellQuoted("coproc Q { " + std::string(BRUVEX_BINARY) +
                  " --find - --csv; }; echo roma >&${Q[1]}; read -t 10 header <&${Q[0]}; read -t 10 line <&${Q[0]}; "
                  "echo \"$line\" | cut -d, -f1-5; exec {Q[1]}>&-; wait"));
  EXPECT_EQ(out, "roma,found,,utf-8,ROMA\n");
}

TEST(BatchProcess, AnUnknownWordIsNamedWhateverTheInputAndOutput) {
  EXPECT_EQ(InBuild(Program() + " --fnd roma </dev/null"),
            "bruvex: unknown word '--fnd' (bruvex --help lists the queries)\nexit 2\n");
}

// The two town files of the build in a directory of their own, and
// bruvex.ita as each case leaves it: the queries that answer entries need
// it and say so with exit 2; the others do without.
class TodayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() / ("bruvex-today-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    for (const char* file : {"bruvex.xxx", "bruvex.yyy"}) {
      std::filesystem::copy_file(std::filesystem::path(BRUVEX_REAL_DATA_DIR) / file, directory_ / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Query(const std::string& words, const std::string& input = "") {
    return CommandOutput("cd " + ShellQuoted(directory_.string()) + " && printf " + ShellQuoted(input) +
                         " | PATH= APPEND= " + Program() + " " + words + " 2>&1; echo \"exit $?\"");
  }
  void WriteToday(const std::vector<char>& bytes) {
    std::ofstream(directory_ / "bruvex.ita", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<char> BuildsToday() {
    std::ifstream in(std::filesystem::path(BRUVEX_REAL_DATA_DIR) / "bruvex.ita", std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::filesystem::path directory_;
};

TEST_F(TodayFile, MissingItTheQueriesOfEntriesEndWithTwoAndTheOthersAnswer) {
  for (const char* query : {"--find roma", "--list roma --json", "--near JN61FV", "--find 058091", "--find - --csv"}) {
    const std::string out = Query(query, "roma\n");
    EXPECT_EQ(out.rfind("bruvex: cannot find the file of Italy as it is today bruvex.ita (looked in the current "
                        "directory, PATH, APPEND, ", 0),
              0u)
        << query << ": " << out;
    EXPECT_NE(out.find("\nexit 2\n"), std::string::npos) << query << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << query << ": " << out;
  }
  EXPECT_NE(Query("--find roma /IT").find("bruvex: non trovo il file dell'Italia di oggi bruvex.ita"), std::string::npos);
  EXPECT_NE(Query("--locator 41.9 12.5").find("exit 0"), std::string::npos);
  EXPECT_NE(Query("--distance JN61 JN45").find("exit 0"), std::string::npos);
}

TEST_F(TodayFile, DamagedTheQueriesSaySoWithTwo) {
  std::vector<char> cut = BuildsToday();
  cut.resize(cut.size() / 2);
  WriteToday(cut);
  const std::string out = Query("--find roma");
  EXPECT_EQ(out, "bruvex: cannot use the file of Italy as it is today bruvex.ita (bruvex.ita: its size is not the one "
                 "its header gives)\nexit 2\n");
  // A block damaged past a sound index: found when a search reads it, the
  // query ends with 2 and nothing more is written.
  std::vector<char> flipped = BuildsToday();
  for (size_t at = flipped.size() / 2; at < flipped.size(); at += 997) flipped[at] = static_cast<char>(flipped[at] ^ 0x55);
  WriteToday(flipped);
  const std::string listed = Query("--list A --csv");
  EXPECT_NE(listed.find("bruvex: cannot use the file of Italy as it is today bruvex.ita (bruvex.ita: "), std::string::npos)
      << listed.substr(0, 300);
  EXPECT_NE(listed.find(" damaged)\n"), std::string::npos) << listed.substr(0, 300);
  EXPECT_NE(listed.find("\nexit 2\n"), std::string::npos) << listed.substr(listed.size() > 300 ? listed.size() - 300 : 0);
}

// Data files whose names hold control bytes, in a directory of their own.
class ControlBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() / ("bruvex-control-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    std::vector<datawriter::PlainEntry> entries;
    auto add = [&](const std::string& name, uint16_t latitude) {
      datawriter::PlainEntry entry;
      entry.kind = 2;
      entry.name = name;
      entry.province = 58;
      entry.latitude = latitude;
      entry.longitude = 26000;
      entry.value = 10;
      entries.push_back(entry);
    };
    add(std::string("AB\x01" "CD"), 24000);
    add(std::string("NUL\0HERE", 8), 24100);
    add("PLAIN", 24200);
    datawriter::DataImages images;
    std::vector<std::string> faults;
    ASSERT_TRUE(datawriter::BuildDataImages(entries, images, faults));
    std::ofstream(directory_ / "bruvex.xxx", std::ios::binary)
        .write(reinterpret_cast<const char*>(images.names.data()), static_cast<std::streamsize>(images.names.size()));
    std::ofstream(directory_ / "bruvex.yyy", std::ios::binary)
        .write(reinterpret_cast<const char*>(images.points.data()), static_cast<std::streamsize>(images.points.size()));
    // Italy as it is today for these names: none of them in a comune.
    std::vector<uint8_t> todayImage;
    ASSERT_TRUE(datawriter::BuildTodayImage(
        entries, images, {"comuni.csv", "istat,name,cadastral,province,province_name,region,population\n"},
        {"exonyms.csv", "alias,language,istat,source\n"}, todayImage, faults))
        << faults.front();
    std::ofstream(directory_ / "bruvex.ita", std::ios::binary)
        .write(reinterpret_cast<const char*>(todayImage.data()), static_cast<std::streamsize>(todayImage.size()));
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Query(const std::string& words) {
    return CommandOutput("cd " + ShellQuoted(directory_.string()) + " && " + Program() + " " + words +
                         " 2>&1; echo \"exit $?\"");
  }

  std::filesystem::path directory_;
};

TEST_F(ControlBytes, TextAndCsvShowTheScreensGlyphsJsonEscapes) {
  const std::string text = Query("--list AB");
  EXPECT_NE(text.find("AB\xE2\x98\xBA" "CD  2 (RM)"), std::string::npos) << text;
  EXPECT_NE(text.find("exit 0"), std::string::npos);
  const std::string csv = Query("--list NUL --csv");
  EXPECT_NE(csv.find("\nNUL HERE,2,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("exit 0"), std::string::npos);
  const std::string json = Query("--list NUL --json");
  EXPECT_NE(json.find("\"name\":\"NUL\\u0000HERE\""), std::string::npos) << json;
  const std::string found = Query("--find ab --json");  // a whole word of the name
  EXPECT_NE(found.find("\"name\":\"AB\\u0001CD\""), std::string::npos) << found;
  EXPECT_NE(found.find("exit 0"), std::string::npos);
}

}  // namespace
