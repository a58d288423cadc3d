// The today writer refuses tables it cannot write faithfully, naming the
// row and what is wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "tests/towndb/today/today_fixture.h"

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(TodayWriterTest, TheFixtureTablesWriteAFile) {
  const todaytest::Images images = todaytest::Build();
  ASSERT_TRUE(images.faults.empty()) << images.faults.front();
  EXPECT_FALSE(images.today.empty());
}

TEST(TodayWriterTest, FaultyTablesAreRefusedWithTheRowAndWhy) {
  using todaytest::kComuni;
  using todaytest::kEntries;
  using todaytest::kExonyms;
  struct Case {
    const char* what;
    std::string entries, comuni, exonyms;
    const char* fault;
  } cases[] = {
      {"an istat code of five digits", kEntries, Replace(kComuni, "058091,Roma", "58091,Roma"), kExonyms,
       "comuni.csv:4: istat is not a six-digit code"},
      {"comuni out of order", kEntries, Replace(kComuni, "025075,Setteville", "058095,Setteville"), kExonyms,
       "comuni.csv:4: not after the row before by istat"},
      {"a cadastral code of digits", kEntries, Replace(kComuni, "H501", "1501"), kExonyms,
       "comuni.csv:4: cadastral \"1501\" is not a letter and three digits"},
      {"a cadastral code twice", kEntries, Replace(kComuni, "H501", "M437"), kExonyms,
       "comuni.csv: cadastral M437 twice"},
      {"a province of three letters", kEntries, Replace(kComuni, ",RM,", ",RMA,"), kExonyms,
       "comuni.csv:4: province \"RMA\" is not two capital letters"},
      {"a province named two ways", kEntries,
       Replace(kComuni, "025075,Setteville,M437,BL,Belluno", "025075,Setteville,M437,RM,Rome"), kExonyms,
       "comuni.csv: the comuni of province RM disagree on its name, region or code"},
      {"no column population", kEntries, Replace(kComuni, ",population,", ",people,"), kExonyms,
       "comuni.csv:1: no column \"population\""},
      {"an entry of a comune not in the table", Replace(kEntries, "Carbonia,111009,111009", "Carbonia,111010,111009"),
       kComuni, kExonyms, "entries.csv:9: istat 111010 is not in comuni.csv"},
      {"a comune without its entry", Replace(kEntries, "2,CARBONIA,92,39.16,8.52,28882,t,Carbonia,111009,111009\n", ""),
       kComuni, kExonyms, "comuni.csv: Carbonia has no entry"},
      {"an exonym of no comune", kEntries, kComuni, Replace(kExonyms, "Rom,de,058091", "Rom,de,058092"),
       "exonyms.csv:4: istat \"058092\" is no comune of the entries"},
      {"an exonym without letters", kEntries, kComuni, Replace(kExonyms, "Rom,de", "--,de"),
       "exonyms.csv:4: alias \"--\" has no letters"},
      {"an exonym's language in capitals", kEntries, kComuni, Replace(kExonyms, "Rom,de", "Rom,DE"),
       "exonyms.csv:4: language \"DE\" is not two small letters"},
      {"an exonym twice", kEntries, kComuni, Replace(kExonyms, "Rome,fr", "Rome,en"),
       "exonyms.csv: \"Rome\" leads where \"Rome\" does"},
      {"an exonym without source", kEntries, kComuni, Replace(kExonyms, "Rom,de,058091,t", "Rom,de,058091,"),
       "exonyms.csv:4: no source"},
  };
  for (const Case& c : cases) {
    const todaytest::Images images = todaytest::Build(c.entries, c.comuni, c.exonyms);
    EXPECT_TRUE(images.today.empty()) << c.what;
    ASSERT_FALSE(images.faults.empty()) << c.what;
    EXPECT_EQ(images.faults.front(), c.fault) << c.what;
  }
}

}  // namespace
