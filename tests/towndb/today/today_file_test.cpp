// The program's today file: found by the data-file search or given, paired
// with its names file, and reported missing or damaged without ending the
// program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/towndb/fixture_files.h"
#include "tests/towndb/today/today_fixture.h"
#include "towndb/today/today.h"
#include "towndb/towndb.h"

namespace {

using today::Availability;
using today::Result;

class TodayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images_ = todaytest::Build();
    ASSERT_TRUE(images_.faults.empty());
    directory_.Write("bruvex.xxx", images_.names);
    directory_.Write("bruvex.ita", images_.today);
  }
  void TearDown() override { today::ResetToday(); }
  todaytest::Images images_;
  towndbtest::TempDirectory directory_;
};

TEST_F(TodayFileTest, AGoodFileAnswersEveryLookup) {
  today::ResetToday(directory_.File("bruvex.ita"), directory_.File("bruvex.xxx"));
  ASSERT_EQ(today::OpenToday(), Availability::Ready) << today::TodayFault();
  EXPECT_EQ(today::ComuneCount(), 4);
  EXPECT_EQ(today::ProvinceCount(), 4);
  EXPECT_EQ(today::ExonymCount(), 4);
  today::Comune comune;
  ASSERT_EQ(today::FindComuneByCadastral("H501", comune), Result::Found);
  EXPECT_EQ(comune.name, "Roma");
  today::Province province;
  ASSERT_EQ(today::ProvinceAt(comune.province, province), Result::Found);
  EXPECT_EQ(province.code, "RM");
  EXPECT_EQ(today::FindComuneByIstat(111009, comune), Result::Found);
  EXPECT_EQ(comune.name, "Carbonia");
  std::vector<today::Exonym> exonyms;
  EXPECT_EQ(today::FindExonyms("Rôme", exonyms), Result::Found);
  EXPECT_EQ(exonyms.size(), 2u);
  today::EntryComuni comuni;
  EXPECT_EQ(today::ComuniOfEntry(0, comuni), Result::Found);
}

TEST_F(TodayFileTest, MissingOrUnreadableFilesAreMissingAndSaySo) {
  struct Case {
    const char* what;
    std::string path;
    std::string names;
    const char* faultHas;
  } cases[] = {
      {"no such file", directory_.File("absent.ita"), directory_.File("bruvex.xxx"), "absent.ita"},
      {"a directory", directory_.File(""), directory_.File("bruvex.xxx"), "not a regular file"},
      {"no names file", directory_.File("bruvex.ita"), directory_.File("absent.xxx"), "absent.xxx"},
  };
  for (const Case& c : cases) {
    today::ResetToday(c.path, c.names);
    EXPECT_EQ(today::OpenToday(), Availability::Missing) << c.what;
    EXPECT_NE(today::TodayFault().find(c.faultHas), std::string::npos) << c.what << ": " << today::TodayFault();
    today::Comune comune;
    EXPECT_EQ(today::FindComuneByIstat(58091, comune), Result::Unavailable) << c.what;
    EXPECT_EQ(today::ComuneCount(), 0) << c.what;
  }
}

TEST_F(TodayFileTest, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = directory_.File("fifo.ita");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  today::ResetToday(fifo, directory_.File("bruvex.xxx"));
  EXPECT_EQ(today::OpenToday(), Availability::Missing);
  EXPECT_NE(today::TodayFault().find("not a regular file"), std::string::npos) << today::TodayFault();
}

TEST_F(TodayFileTest, AFileOfAnotherNamesFileIsDamaged) {
  std::vector<uint8_t> other = images_.names;
  other[41] ^= 0x10;
  directory_.Write("other.xxx", other);
  today::ResetToday(directory_.File("bruvex.ita"), directory_.File("other.xxx"));
  EXPECT_EQ(today::OpenToday(), Availability::Damaged);
  EXPECT_NE(today::TodayFault().find("built with another names file"), std::string::npos) << today::TodayFault();
}

TEST_F(TodayFileTest, DamageFoundByALookupMakesTheWholeFileDamaged) {
  std::vector<uint8_t> damaged = images_.today;
  damaged.back() ^= 1;  // the last text, in the last block of the string pool
  directory_.Write("damaged.ita", damaged);
  today::ResetToday(directory_.File("damaged.ita"), directory_.File("bruvex.xxx"));
  ASSERT_EQ(today::OpenToday(), Availability::Ready);
  today::Comune comune;
  EXPECT_EQ(today::FindComuneByIstat(58091, comune), Result::Unavailable);
  EXPECT_EQ(today::OpenToday(), Availability::Damaged);
  EXPECT_NE(today::TodayFault().find("damaged"), std::string::npos) << today::TodayFault();
  EXPECT_EQ(today::FindComuneByIstat(25075, comune), Result::Unavailable);
}

TEST_F(TodayFileTest, TheSearchFindsTheFileBesideTheNamesFile) {
  const char* saved = std::getenv("PATH");
  const std::string path = saved ? saved : "";
  setenv("PATH", directory_.File("").c_str(), 1);
  setenv("APPEND", "", 1);
  today::ResetToday();
  EXPECT_EQ(today::OpenToday(), Availability::Ready) << today::TodayFault();
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
