// The today file read back: provinces, comuni by index, ISTAT code and
// cadastral code, each name record's comuni, the exonyms and their key.
#include "towndb/today/today_reader.h"

#include <gtest/gtest.h>

#include "tests/towndb/today/today_fixture.h"
#include "towndb/towndb.h"

namespace {

using today::Result;

class TodayReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images_ = todaytest::Build();
    ASSERT_TRUE(images_.faults.empty()) << images_.faults.front();
    std::string fault;
    ASSERT_TRUE(today::OpenReader(todaytest::MemorySource(images_.today), todaytest::SignatureOf(images_.names),
                                  reader_, fault))
        << fault;
  }
  // The name record of an entry, found by its name in the names image.
  uint16_t NameRecord(const std::string& name) {
    for (uint16_t i = 0; i * 40 < images_.names.size(); ++i) {
      uint8_t record[40];
      std::copy(images_.names.begin() + i * 40, images_.names.begin() + i * 40 + 40, record);
      towndb::NameRecord plain = towndb::UnscrambleNameRecord(record);
      if (plain.Name().substr(0, plain.nameLength) == name) return i;
    }
    ADD_FAILURE() << "no name record " << name;
    return 0;
  }
  todaytest::Images images_;
  today::Reader reader_;
};

TEST_F(TodayReaderTest, ComuniByIstatCodeGiveTheirCodesProvinceAndRegion) {
  struct Case {
    uint32_t istat;
    const char* name;
    const char* cadastral;
    const char* province;
    const char* provinceName;
    const char* region;
    uint16_t provinceIstat;
    uint32_t population;
  } cases[] = {
      {58091, "Roma", "H501", "RM", "Roma", "Lazio", 58, 2617175},
      {25075, "Setteville", "M437", "BL", "Belluno", "Veneto", 25, 6264},
      {21008, "Bolzano/Bozen", "A952", "BZ", "Bolzano/Bozen", "Trentino-Alto Adige/Südtirol", 21, 102575},
      {111009, "Carbonia", "B745", "SU", "Sud Sardegna", "Sardegna", 111, 28882},
  };
  for (const Case& c : cases) {
    today::Comune comune;
    ASSERT_EQ(today::FindIstat(reader_, c.istat, comune), Result::Found) << c.name;
    EXPECT_EQ(comune.istat, c.istat);
    EXPECT_EQ(comune.name, c.name);
    EXPECT_EQ(comune.cadastral, c.cadastral);
    EXPECT_EQ(comune.population, c.population);
    today::Province province;
    ASSERT_EQ(today::ReadProvince(reader_, comune.province, province), Result::Found);
    EXPECT_EQ(province.code, c.province);
    EXPECT_EQ(province.name, c.provinceName);
    EXPECT_EQ(province.region, c.region);
    EXPECT_EQ(province.istatCode, c.provinceIstat);
    today::Comune byCode;
    ASSERT_EQ(today::FindCadastral(reader_, c.cadastral, byCode), Result::Found) << c.cadastral;
    EXPECT_EQ(byCode.istat, c.istat);
  }
}

TEST_F(TodayReaderTest, CodesNotInTheFileAreNotFound) {
  today::Comune comune;
  for (uint32_t istat : {0u, 1u, 21007u, 58092u, 999999u, 0xFFFFFFFFu}) {
    EXPECT_EQ(today::FindIstat(reader_, istat, comune), Result::NotFound) << istat;
  }
  for (const char* code : {"H500", "h501", "H50", "H5011", "", "1501", "HX01", "M438"}) {
    EXPECT_EQ(today::FindCadastral(reader_, code, comune), Result::NotFound) << code;
  }
  EXPECT_EQ(today::ReadComune(reader_, 4, comune), Result::NotFound);
  today::Province province;
  EXPECT_EQ(today::ReadProvince(reader_, 4, province), Result::NotFound);
}

TEST_F(TodayReaderTest, EveryNameRecordKnowsItsOwnComuneAndTheOneItLiesIn) {
  struct Case {
    const char* name;
    uint32_t own;     // 0: none
    uint32_t liesIn;  // 0: none
  } cases[] = {
      {"ROMA", 58091, 58091},  {"SETTEVILLE", 25075, 25075}, {"QUERO VAS", 0, 25075}, {"BOLZANO", 21008, 21008},
      {"BOZEN", 21008, 21008}, {"LAGO DI GARDA", 0, 0},      {"ISOLA IN MARE", 0, 0}, {"CARBONIA", 111009, 111009},
  };
  auto istatOf = [&](uint16_t index) -> uint32_t {
    if (index == today::kNoComune) return 0;
    today::Comune comune;
    EXPECT_EQ(today::ReadComune(reader_, index, comune), Result::Found);
    return comune.istat;
  };
  for (const Case& c : cases) {
    today::EntryComuni comuni;
    ASSERT_EQ(today::ReadEntryComuni(reader_, NameRecord(c.name), comuni), Result::Found) << c.name;
    EXPECT_EQ(istatOf(comuni.own), c.own) << c.name;
    EXPECT_EQ(istatOf(comuni.liesIn), c.liesIn) << c.name;
  }
  today::EntryComuni comuni;
  EXPECT_EQ(today::ReadEntryComuni(reader_, 8, comuni), Result::NotFound);
}

TEST_F(TodayReaderTest, ExonymsLeadToTheComuneNameRecordWithTheirLanguage) {
  std::vector<today::Exonym> found;
  ASSERT_EQ(today::FindExonymsByKey(reader_, "ROME", found), Result::Found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].language, "en");
  EXPECT_EQ(found[1].language, "fr");
  for (const today::Exonym& e : found) {
    EXPECT_EQ(e.alias, "Rome");
    EXPECT_EQ(e.nameRecord, NameRecord("ROMA"));
  }
  ASSERT_EQ(today::FindExonymsByKey(reader_, "BOZEN AN DER ETSCH", found), Result::Found);
  ASSERT_EQ(found.size(), 1u);
  // A comune of two names leads to its Italian one.
  EXPECT_EQ(found[0].nameRecord, NameRecord("BOLZANO"));
  EXPECT_EQ(today::FindExonymsByKey(reader_, "ROMA", found), Result::NotFound);
  EXPECT_EQ(today::FindExonymsByKey(reader_, "", found), Result::NotFound);
  EXPECT_EQ(today::FindExonymsByKey(reader_, "ZZZ", found), Result::NotFound);
  EXPECT_EQ(today::CountOf(reader_, today::format::kExonyms), 4u);
}

TEST(ExonymKeyTest, FoldsMarksCaseAndPunctuation) {
  struct Case {
    const char* text;
    const char* key;
  } cases[] = {
      {"Špeter", "SPETER"},
      {"Gênes", "GENES"},
      {"Görz", "GORZ"},
      {"Straße", "STRASSE"},
      {"Čedad", "CEDAD"},
      {"Tržič", "TRZIC"},
      {"Reggio nell'Emilia", "REGGIO NELL EMILIA"},
      {"  Sankt   Ulrich ", "SANKT ULRICH"},
      {"Sëlva", "SELVA"},
      {"Urtijëi", "URTIJEI"},
      {"Pompéi", "POMPEI"},
      {"Bolzano/Bozen", "BOLZANO BOZEN"},
      {"Forlì-Cesena", "FORLI CESENA"},
      {"Œuvre", "OEUVRE"},
      {"E\xCC\x81", "E"},
      {"\xFF\xFE", ""},
      {"", ""},
      {"A\xC3", "A"},
      {"x\xE2\x82\xACy", "X Y"},
  };
  for (const Case& c : cases) EXPECT_EQ(today::ExonymKey(c.text), c.key) << c.text;
}

}  // namespace
