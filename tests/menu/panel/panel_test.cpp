#include <gtest/gtest.h>

#include <string>

#include "forms/embedded_forms.h"
#include "forms/forms.h"
#include "menu/panel/panel.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "text/strings.h"

namespace {

using namespace panel;

// The menu form of the language of country, loaded as start-up loads it.
void LoadMenuForm(uint16_t country) {
  settings::Current().CountryCode = country;
  const char* name = country == 39 ? "bruvex1" : (country == 33 ? "bruvex3" : "bruvex2");
  forms::InitFormRuntime();
  forms::LoadForm(name, forms::EmbeddedFormImage(name));
  forms::ToggleFormScramble(forms::EmbeddedFormStartKey(name));
}

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadMenuForm(1);
    settings::Current().EntrySet = 0;
  }
  void TearDown() override {
    settings::Current().CountryCode = 0;
    settings::Current().EntrySet = 0;
  }
};

TEST_F(Panel, WriteDmsFieldsAlignsDegreesAndPadsMinutesAndSeconds) {
  struct Case {
    uint16_t country;
    geo::Dms latitude, longitude;
    const char *lonDeg, *lonMin, *lonSec, *eastWest, *latDeg, *latMin, *latSec, *northSouth;
  } cases[] = {
      {1, {'+', 45, 4, 9}, {'+', 7, 0, 59}, "  7", "00", "59", "East ", "45", "04", "09", "North"},
      {1, {'+', 7, 30, 0}, {'+', 12, 5, 7}, " 12", "05", "07", "East ", " 7", "30", "00", "North"},
      {1, {'-', 0, 0, 1}, {'-', 123, 59, 10}, "123", "59", "10", "West ", " 0", "00", "01", "South"},
      {39, {'+', 41, 53, 45}, {'+', 12, 27, 30}, " 12", "27", "30", "Est  ", "41", "53", "45", "Nord"},
      {39, {'-', 41, 0, 0}, {'-', 12, 0, 0}, " 12", "00", "00", "Ovest", "41", "00", "00", "Sud "},
      {33, {'+', 9, 9, 9}, {'-', 180, 0, 0}, "180", "00", "00", "Ouest", " 9", "09", "09", "Nord"},
      {44, {'+', 99, 0, 0}, {'+', 0, 0, 0}, "  0", "00", "00", "East ", "99", "00", "00", "North"},
  };
  for (const Case& c : cases) {
    LoadMenuForm(c.country);
    WriteDmsFields(c.latitude, c.longitude);
    const std::string where = std::to_string(c.country) + " " + std::to_string(c.latitude.degrees);
    EXPECT_EQ(forms::ReadField(LonDegField), c.lonDeg) << where;
    EXPECT_EQ(forms::ReadField(LonMinField), c.lonMin) << where;
    EXPECT_EQ(forms::ReadField(LonSecField), c.lonSec) << where;
    EXPECT_EQ(forms::ReadField(EastWestField), c.eastWest) << where;
    EXPECT_EQ(forms::ReadField(LatDegField), c.latDeg) << where;
    EXPECT_EQ(forms::ReadField(LatMinField), c.latMin) << where;
    EXPECT_EQ(forms::ReadField(LatSecField), c.latSec) << where;
    EXPECT_EQ(forms::ReadField(NorthSouthField), c.northSouth) << where;
  }
}

TEST_F(Panel, ReadDmsFieldsParsesEachFieldAndKeepsTheLowByte) {
  struct Case {
    const char *lonDeg, *lonMin, *lonSec, *latDeg, *latMin, *latSec;
    bool ok;
    uint8_t bytes[6];  // latitude d, m, s, longitude d, m, s
  } cases[] = {
      {" 12", "27", "30", "41", "53", "45", true, {41, 53, 45, 12, 27, 30}},
      {" 8 ", "0", " 7", " 7", "00", "1", true, {7, 0, 1, 8, 0, 7}},
      {"300", "75", "99", "-1", "+5", "0", true, {255, 5, 0, 44, 75, 99}},
      {"$1F", "07", "08", "45", "01", "02", true, {45, 1, 2, 31, 7, 8}},
      {"+12", "27", "30", "41", "$7", "-0", true, {41, 7, 0, 12, 27, 30}},
      {"   ", "27", "30", "41", "53", "45", false, {41, 53, 45, 0, 27, 30}},
      {" 12", "27", "30", "41", "5x", "45", false, {41, 0, 45, 12, 27, 30}},
      {"1 2", "27", "30", "41", "53", "  ", false, {41, 53, 0, 0, 27, 30}},
      {"+", "-", "$", "4.", "$G", "--", false, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    forms::WriteField(LonDegField, c.lonDeg);
    forms::WriteField(LonMinField, c.lonMin);
    forms::WriteField(LonSecField, c.lonSec);
    forms::WriteField(LatDegField, c.latDeg);
    forms::WriteField(LatMinField, c.latMin);
    forms::WriteField(LatSecField, c.latSec);
    DmsFields read = ReadDmsFields();
    const std::string where = std::string(c.lonDeg) + "|" + c.latMin + "|" + c.latSec;
    EXPECT_EQ(read.ok, c.ok) << where;
    EXPECT_EQ(read.latDegrees, c.bytes[0]) << where;
    EXPECT_EQ(read.latMinutes, c.bytes[1]) << where;
    EXPECT_EQ(read.latSeconds, c.bytes[2]) << where;
    EXPECT_EQ(read.lonDegrees, c.bytes[3]) << where;
    EXPECT_EQ(read.lonMinutes, c.bytes[4]) << where;
    EXPECT_EQ(read.lonSeconds, c.bytes[5]) << where;
  }
}

TEST_F(Panel, WrittenCoordinatesReadBack) {
  WriteDmsFields({'+', 7, 8, 9}, {'+', 13, 59, 0});
  DmsFields read = ReadDmsFields();
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.latDegrees, 7);
  EXPECT_EQ(read.latMinutes, 8);
  EXPECT_EQ(read.latSeconds, 9);
  EXPECT_EQ(read.lonDegrees, 13);
  EXPECT_EQ(read.lonMinutes, 59);
  EXPECT_EQ(read.lonSeconds, 0);
}

TEST_F(Panel, ShowValueLabelsAndFormatsByKind) {
  constexpr settings::MessageId kPopulation = settings::MessageId::PopulationLabel;
  constexpr settings::MessageId kArea = settings::MessageId::AreaLabel;
  constexpr settings::MessageId kAltitude = settings::MessageId::AltitudeLabel;
  struct Case {
    uint16_t country;
    towndb::EntryKind kind;
    uint16_t value;
    settings::MessageId label;
    const char* text;
  } cases[] = {
      {1, 1, 25, kPopulation, "     1,250"},   {39, 1, 25, kPopulation, "     1.250"},
      {33, 2, 65535, kPopulation, " 3.276.750"}, {1, 9, 0, kPopulation, "         0"},
      {39, 3, 1234, kArea, "     1.234"},      {1, 3, 999, kArea, "       999"},
      {39, 4, 4810, kAltitude, "     4.810"},  {44, 5, 2000, kAltitude, "     2.000"},
  };
  for (const Case& c : cases) {
    LoadMenuForm(c.country);
    ShowValue(c.kind, c.value);
    EXPECT_EQ(forms::ReadField(ValueLabelField), settings::MessageText(c.label)) << int(c.kind);
    EXPECT_EQ(forms::ReadField(ValueField), c.text) << int(c.kind);
  }
}

TEST_F(Panel, KindsWithoutValueLeaveBothFieldsAlone) {
  for (towndb::EntryKind kind : {0, 6, 7, 8, 10}) {
    ShowValue(1, 100);
    forms::WriteField(ValueField, "");
    ShowValue(kind, 777);
    EXPECT_EQ(forms::ReadField(ValueLabelField), settings::MessageText(settings::MessageId::PopulationLabel)) << int(kind);
    EXPECT_EQ(forms::ReadField(ValueField), std::string(10, ' ')) << int(kind);
  }
}

TEST_F(Panel, ShowEntryFillsThePanel) {
  towndb::NameRecord name;
  name.province = 58;
  name.kind = 1;
  towndb::PointRecord point;
  point.latitude = 24825;
  point.longitude = 26850;
  point.kind = 1;
  point.value = 51234;
  forms::WriteField(TownNameField, "ROMA");
  ShowEntry(name, point, point.kind);
  EXPECT_EQ(forms::ReadField(LocatorField), "JN61FV");
  EXPECT_EQ(forms::ReadField(LonDegField), " 12");
  EXPECT_EQ(forms::ReadField(LonMinField), "27");
  EXPECT_EQ(forms::ReadField(LonSecField), "30");
  EXPECT_EQ(forms::ReadField(EastWestField), "East ");
  EXPECT_EQ(forms::ReadField(LatDegField), "41");
  EXPECT_EQ(forms::ReadField(LatMinField), "53");
  EXPECT_EQ(forms::ReadField(LatSecField), "45");
  EXPECT_EQ(forms::ReadField(NorthSouthField), "North");
  EXPECT_EQ(forms::ReadField(ValueLabelField), settings::MessageText(settings::MessageId::PopulationLabel));
  EXPECT_EQ(forms::ReadField(ValueField), " 2,561,700");
  std::string provinceLine = towndb::ProvinceLine(58);
  ASSERT_FALSE(text::TrimSpaces(provinceLine).empty());
  EXPECT_EQ(text::TrimSpaces(forms::ReadField(ProvinceLineField)), text::TrimSpaces(provinceLine.substr(0, 50)));
  EXPECT_EQ(forms::ReadField(EntrySetField), "I");
  EXPECT_EQ(text::TrimSpaces(forms::ReadField(TownNameField)), "ROMA");
}

TEST_F(Panel, ShowEntryPassesTheGivenKindToTheValue) {
  towndb::NameRecord name;
  name.province = 1;
  name.kind = 3;
  towndb::PointRecord point;
  point.kind = 1;
  point.value = 12;
  ShowEntry(name, point, name.kind);
  EXPECT_EQ(forms::ReadField(ValueLabelField), settings::MessageText(settings::MessageId::AreaLabel));
  EXPECT_EQ(forms::ReadField(ValueField), "        12");
  EXPECT_EQ(forms::ReadField(LocatorField), "JM25MA");
}

TEST_F(Panel, ShowEntrySwitchesTheEntrySetByTheNamesKind) {
  struct Case {
    uint16_t country;
    uint8_t before;
    towndb::EntryKind nameKind;
    uint8_t after;
    const char* letter;
  } cases[] = {
      {1, 0, 9, 1, "G"}, {39, 0, 9, 1, "T"}, {33, 0, 9, 1, "A"}, {1, 1, 1, 0, "I"}, {39, 1, 1, 0, "I"},
      {1, 1, 2, 1, "G"}, {1, 0, 2, 0, "I"},  {33, 1, 6, 1, "A"}, {39, 0, 3, 0, "I"},
  };
  for (const Case& c : cases) {
    LoadMenuForm(c.country);
    settings::Current().EntrySet = c.before;
    towndb::NameRecord name;
    name.province = 1;
    name.kind = c.nameKind;
    ShowEntry(name, towndb::PointRecord{}, c.nameKind);
    EXPECT_EQ(settings::Current().EntrySet, c.after) << c.country << " " << int(c.nameKind);
    EXPECT_EQ(forms::ReadField(EntrySetField), c.letter) << c.country << " " << int(c.nameKind);
  }
}

TEST_F(Panel, ShowEntrySetLetterFollowsTheSetAndLanguage) {
  struct Case {
    uint16_t country;
    uint8_t set;
    const char* letter;
  } cases[] = {{1, 0, "I"}, {1, 1, "G"}, {39, 1, "T"}, {352, 1, "A"}, {44, 1, "G"}, {33, 0, "I"}};
  for (const Case& c : cases) {
    LoadMenuForm(c.country);
    settings::Current().EntrySet = c.set;
    ShowEntrySetLetter();
    EXPECT_EQ(forms::ReadField(EntrySetField), c.letter) << c.country;
  }
}

}  // namespace
