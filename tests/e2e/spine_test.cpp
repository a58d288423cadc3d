// The program as a whole: start-up exits, the menu, editing, Esc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_bruvex.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunBruvex;
using e2e::RunKeys;

class ScratchDirectory {
 public:
  ScratchDirectory() : path_(fs::temp_directory_path() / ("bruvex-e2e-" + std::to_string(getpid()) + "-" +
                                                          std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  void CopyData(const char* name) { fs::copy_file(fs::path(e2e::DataDirectory()) / name, path_ / name); }
  std::string Path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

e2e::Options InDirectory(const ScratchDirectory& directory, const std::string& script) {
  e2e::Options options;
  options.directory = directory.Path();
  options.arguments = {"--keys", script};
  options.environment = {"LC_ALL=C", "PATH=/nonexistent", "APPEND="};
  return options;
}

TEST(StartUpTest, MissingNamesFileEndsWithCodeOneAfterTheStartUpLine) {
  ScratchDirectory empty;
  e2e::Run run = RunBruvex(InDirectory(empty, "Esc"));
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> screen = run.Screen();
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(run.Text(1, 1, 15), "Auto checkup...");
  for (size_t row = 1; row < screen.size(); ++row) EXPECT_EQ(screen[row], std::string(80, ' ')) << row;
  // The screen says nothing more; standard error says which file and where.
  EXPECT_EQ(run.errors.rfind("bruvex: cannot find the names file bruvex.xxx (looked in the current directory, "
                             "PATH, APPEND, ",
                             0),
            0u)
      << run.errors;
}

TEST(StartUpTest, AMissingDataFileIsSaidInTheMenusLanguage) {
  ScratchDirectory empty;
  e2e::Options options = InDirectory(empty, "Esc");
  options.arguments.insert(options.arguments.begin(), "/IT");
  const e2e::Run run = RunBruvex(options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors.rfind("bruvex: non trovo il file dei nomi bruvex.xxx (cercato in: la directory corrente, PATH, "
                             "APPEND, ",
                             0),
            0u)
      << run.errors;
}

TEST(StartUpTest, MissingPointsFileEndsWithCodeTwo) {
  ScratchDirectory names;
  names.CopyData("bruvex.xxx");
  EXPECT_EQ(RunBruvex(InDirectory(names, "Esc")).exitCode, 2);
  ScratchDirectory points;
  points.CopyData("bruvex.yyy");
  EXPECT_EQ(RunBruvex(InDirectory(points, "Esc")).exitCode, 1);
}

TEST(StartUpTest, DataFilesAreFoundAlongPathAndAppend) {
  ScratchDirectory cwd, data;
  data.CopyData("bruvex.xxx");
  data.CopyData("bruvex.yyy");
  for (const char* variable : {"PATH", "APPEND"}) {
    e2e::Options options = InDirectory(cwd, "Esc");
    options.environment = {"LC_ALL=C", "PATH=/nonexistent", "APPEND=/nonexistent"};
    options.environment.push_back(std::string(variable) + "=/nonexistent:" + data.Path());
    EXPECT_EQ(RunBruvex(options).exitCode, 0) << variable;
  }
}

TEST(StartUpTest, ADataFileOfFewerThanTwoRecordsEndsWithTheReport) {
  // Too short to hold two records: opening works, the file is damaged.
  struct Case {
    const char* shortFile;
    const char* otherFile;
    std::string content;
  } cases[] = {
      {"bruvex.xxx", "bruvex.yyy", ""},
      {"bruvex.xxx", "bruvex.yyy", std::string(40 + 39, 'x')},
      {"bruvex.yyy", "bruvex.xxx", std::string(9 + 8, 'x')},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    std::ofstream(fs::path(directory.Path()) / c.shortFile) << c.content;
    directory.CopyData(c.otherFile);
    e2e::Run run = RunBruvex(InDirectory(directory, "\"roma\" F1 Esc"));
    EXPECT_EQ(run.exitCode, 100) << c.shortFile << " " << c.content.size();
    EXPECT_NE(run.errors.find(std::string(c.shortFile) + ": holds fewer than two records"), std::string::npos)
        << run.errors;
  }
}

TEST(StartUpTest, ADirectoryNamedLikeADataFileIsSkipped) {
  ScratchDirectory directory;
  fs::create_directory(fs::path(directory.Path()) / "bruvex.yyy");
  directory.CopyData("bruvex.xxx");
  EXPECT_EQ(RunBruvex(InDirectory(directory, "Esc")).exitCode, 2);
}

TEST(MenuTest, EscEndsWithCodeZeroAndABlankScreen) {
  e2e::Run run = RunKeys("snap Esc");
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> final = run.Screen();
  ASSERT_EQ(final.size(), 25u);
  for (const std::string& row : final) EXPECT_EQ(row, std::string(80, ' '));
  // The menu was drawn before: the frame of the form and the adapter name.
  EXPECT_EQ(run.Text(1, 2, 1, "snap"), "┌");
  EXPECT_EQ(run.Text(25, 79, 1, "snap"), "┘");
  EXPECT_EQ(run.Text(24, 58, 4, "snap"), "auto");
}

TEST(MenuTest, TypingRunsFromOneInputFieldIntoTheNext) {
  // Six locator characters fill field 16 and move on to the longitude degrees.
  e2e::Run run = RunKeys("Tab \"jn61fv\" \"12\" snap Esc");
  EXPECT_EQ(run.Text(13, 28, 6, "snap"), "jn61fv");
  EXPECT_EQ(run.Text(15, 28, 3, "snap"), "12 ");
}

TEST(MenuTest, CtrlBreakAndCtrlCDoNotEndTheProgram) {
  e2e::Run run = RunKeys("C-Break C-c \"x\" snap Esc");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Text(12, 28, 1, "snap"), "x");
}

TEST(MenuTest, F8TogglesTheEntrySetLetter) {
  e2e::Run run = RunKeys("snap F8 snap F8 snap Esc");
  EXPECT_EQ(run.Text(24, 46, 1, "snap 1"), "I");
  EXPECT_EQ(run.Text(24, 46, 1, "snap 2"), "G");
  EXPECT_EQ(run.Text(24, 46, 1, "snap 3"), "I");
}

TEST(MenuTest, AMessageStaysUntilTheNextCommand) {
  // F1 with an empty name box writes a message; Enter returns to the loop,
  // which empties the message line.
  e2e::Run run = RunKeys("F1 snap Enter snap Esc");
  EXPECT_EQ(run.Text(17, 48, 18, "snap 1"), "Missing town name!");
  EXPECT_EQ(run.Text(17, 48, 18, "snap 2"), std::string(18, ' '));
}

TEST(OptionsTest, HelpIsPrintedInTheLanguageOfTheLocaleAndEndsWithCodeOne) {
  e2e::Options options;
  options.arguments = {"--headless", "/IT/?"};
  options.environment = {"LC_ALL=fr_FR.UTF-8", "PATH=/nonexistent"};
  e2e::Run run = RunBruvex(options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.Text(1, 1, 15), "Auto checkup...");
  EXPECT_EQ(run.Text(5, 1, 11), "Paramètres:");
}

}  // namespace

namespace {

TEST(FrontEndTest, WindowWithoutADisplayEndsAtOnceWithAMessage) {
  e2e::Options options;
  options.arguments = {"--window"};
  options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "LC_ALL=C"};
  e2e::Run run = RunBruvex(options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("window"), std::string::npos) << run.errors;
}

TEST(FrontEndTest, AScriptThatIsADirectoryOrLargerThanOneMebibyteIsRefused) {
  ScratchDirectory directory;
  const std::string big = directory.Path() + "/big";
  std::ofstream(big) << std::string((1 << 20) + 1, ' ');
  const std::string small = directory.Path() + "/small";
  std::ofstream(small) << std::string((1 << 20) - 4, ' ') << "Esc";
  struct Case {
    std::string path;
    int exitCode;
    std::string error;
  } cases[] = {
      {directory.Path(), 2, "bruvex: the script " + directory.Path() + " is a directory\n"},
      {big, 2, "bruvex: the script " + big + " is larger than 1 MiB\n"},
      {"/dev/zero", 2, "bruvex: the script /dev/zero is larger than 1 MiB\n"},
      {small, 0, ""},  // 1 MiB exactly is still a script
  };
  for (const Case& c : cases) {
    e2e::Options options;
    options.arguments = {"--script", c.path};
    options.environment = {"LC_ALL=C"};
    options.timeoutSeconds = 20;
    const e2e::Run run = RunBruvex(options);
    ASSERT_FALSE(run.timedOut) << c.path;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.path;
    EXPECT_EQ(run.errors, c.error) << c.path;
  }
}

TEST(FrontEndTest, TypedCharactersWithoutACodePageFormTypeNothing) {
  // The euro sign and a CJK character have no code page 437 byte; é has.
  e2e::Run run = RunKeys("\"a€b漢é?\" snap Esc");
  EXPECT_EQ(run.Text(12, 28, 6, "snap"), "abé?  ");
}

TEST(FrontEndTest, TheHeadlessGraphicsFailureFitsItsLines) {
  e2e::Run run = RunKeys("Tab \"jn61fv\" F10 snap Esc Esc", {"--no-graphics"});
  // The reason stays on its line, and the lines under it keep their rows.
  EXPECT_EQ(run.Text(2, 1, 80, "snap"),
            "graphics hardware not detected: headless, started with --no-graphics" + std::string(12, ' '));
  EXPECT_EQ(run.Text(3, 1, 80, "snap"), std::string(80, ' '));
  EXPECT_EQ(run.Text(4, 1, 32, "snap"), "Error in graphics initialization");
  EXPECT_EQ(run.Text(12, 1, 21, "snap"), "Hit a key to continue");
}

TEST(FrontEndTest, AMalformedScriptNamesTheWordAndEndsWithCodeTwo) {
  e2e::Run run = RunKeys("\"roma\" F13 Esc");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("F13"), std::string::npos) << run.errors;
}

}  // namespace

namespace {

// The words of the command line as the whole program reads them.
e2e::Run RunWords(std::vector<std::string> words) {
  e2e::Options options;
  options.arguments = std::move(words);
  options.environment = {"LC_ALL=C"};
  return e2e::RunBruvex(options);
}

TEST(CommandLineTest, WordsTakeTheirValueAfterAnEqualsSignOrTheNextWord) {
  const e2e::Run spaced = RunWords({"/EN", "--keys", "\"roma\" F1 snap Esc"});
  const e2e::Run joined = RunWords({"/EN", "--keys=\"roma\" F1 snap Esc"});
  ASSERT_EQ(joined.exitCode, 0) << joined.errors;
  EXPECT_EQ(joined.output, spaced.output);
  EXPECT_NE(joined.output.find("ROMA"), std::string::npos) << "F1 found ROMA";
  EXPECT_NE(joined.output.find("Lazio"), std::string::npos);
}

TEST(CommandLineTest, FaultsOfTheWordsEndWithCodeTwoInTheSessionsLanguage) {
  struct Case {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{"--keys"}, "bruvex: --keys needs a script of keys\n"},
      {{"/IT", "--script"}, "bruvex: --script richiede un nome di file\n"},
      {{"--headless=yes", "/FR"}, "bruvex: --headless ne prend pas de valeur\n"},
      {{"--key", "F1"}, "bruvex: unknown word '--key' (bruvex --help lists the queries)\n"},
  };
  for (const Case& c : cases) {
    const e2e::Run run = RunWords(c.words);
    EXPECT_EQ(run.exitCode, 2) << c.error;
    EXPECT_EQ(run.errors, c.error);
    EXPECT_EQ(run.output, "") << "nothing starts";
  }
}

TEST(CommandLineTest, TheMenuPassesOverTheWordsAfterTheEndOfTheWords) {
  const e2e::Run run = RunWords({"/EN", "--keys", "Esc", "--", "/IT"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.errors.find("bruvex: ignoring '/IT': the menu takes no words after --"), std::string::npos)
      << run.errors;
}

}  // namespace
