#include "platform/dos/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, WordsAreSplitAtBlanksAndControlCharactersWithoutQuoting) {
  dos::SetCommandLine({"/c /v", "/IT\t/nm", "", "\"/F3\""});
  EXPECT_EQ(dos::CommandLineWords(), (std::vector<std::string>{"/c", "/v", "/IT", "/nm", "\"/F3\""}));
}

TEST(CountryTest, LocaleTerritoryGivesTheDiallingCode) {
  struct Case {
    const char* locale;
    uint16_t code;
  } cases[] = {
      {"it_IT.UTF-8", 39}, {"fr_FR.UTF-8", 33}, {"fr_BE", 32},  {"de_CH.UTF-8", 41}, {"it_CH", 41},
      {"fr_CH@euro", 41},  {"fr_LU.UTF-8", 352}, {"en_US.UTF-8", 1}, {"en_GB.UTF-8", 44}, {"de_DE", 49},
      {"C", 1},            {"POSIX", 1},         {"C.UTF-8", 1},      {"", 1},            {"it", 39},
      {"fr.UTF-8", 33},    {"xx_ZZ", 1},         {"es_MX.UTF-8", 52},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::CountryCodeOfLocale(c.locale), c.code) << c.locale;
}

TEST(CountryTest, LcAllWinsOverLang) {
  setenv("LANG", "en_GB.UTF-8", 1);
  setenv("LC_ALL", "it_IT.UTF-8", 1);
  EXPECT_EQ(dos::CountryCode(), 39);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(dos::CountryCode(), 44);
}

class FindDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("bruvex-find-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "cwd");
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b/data.x");  // a directory named like the file
    fs::create_directories(root_ / "c");
    std::ofstream(root_ / "c/data.x") << "c";
    std::ofstream(root_ / "a/other") << "a";
    old_ = fs::current_path();
    fs::current_path(root_ / "cwd");
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(root_);
    unsetenv("APPEND");
  }
  std::string Dir(const char* name) { return (root_ / name).string(); }
  fs::path root_, old_;
};

TEST_F(FindDataFileTest, SearchesPathSkippingDirectoriesThenAppend) {
  setenv("PATH", (Dir("a") + ":" + Dir("b") + ":" + Dir("c") + "/").c_str(), 1);
  EXPECT_EQ(dos::FindDataFile("data.x"), Dir("c") + "/data.x");
  setenv("PATH", Dir("a").c_str(), 1);
  setenv("APPEND", (Dir("b") + ":" + Dir("c")).c_str(), 1);
  EXPECT_EQ(dos::FindDataFile("data.x"), Dir("c") + "/data.x");
}

TEST_F(FindDataFileTest, CurrentDirectoryComesFirstAndMissingGivesEmpty) {
  setenv("PATH", Dir("c").c_str(), 1);
  std::ofstream("data.x") << "here";
  EXPECT_EQ(dos::FindDataFile("data.x"), "data.x");
  EXPECT_EQ(dos::FindDataFile("nothing.here"), "");
}

TEST_F(FindDataFileTest, EmptyAndVeryLongPathsAreHandled) {
  setenv("PATH", "", 1);
  EXPECT_EQ(dos::FindDataFile("data.x"), "");
  std::string longPath;
  for (int i = 0; i < 2000; ++i) longPath += "/no/such/dir" + std::to_string(i) + ":";
  longPath += Dir("c");
  setenv("PATH", longPath.c_str(), 1);
  EXPECT_EQ(dos::FindDataFile("data.x"), Dir("c") + "/data.x");
}

void FirstHandler() { std::fputs("first\n", stderr); }
void SecondHandler() { std::fputs("second\n", stderr); }

TEST(ExitTest, HandlersRunInReverseOrderOfInstallation) {
  EXPECT_EXIT(
      {
        dos::InstallExitHandler(FirstHandler);
        dos::InstallExitHandler(SecondHandler);
        dos::Exit(5);
      },
      ::testing::ExitedWithCode(5), "second\nfirst\n");
}

TEST(ExitTest, FatalIoErrorNamesTheFileAndExitsWithTheErrorNumber) {
  EXPECT_EXIT(dos::FatalIoError("bruvex.xxx", 13), ::testing::ExitedWithCode(13), "I/O error 13 on bruvex.xxx");
  EXPECT_EXIT(dos::FatalIoError("bruvex.yyy", dos::kReadPastEndError), ::testing::ExitedWithCode(100),
              "read past the end");
}

}  // namespace
