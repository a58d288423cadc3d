#include <gtest/gtest.h>

#include <cstring>

#include "tools/data/data_writer.h"
#include "towndb/towndb.h"

namespace {

using datawriter::PlainEntry;

const char* const kHeader = "kind,name,province,latitude,longitude,value,source,source_name\n";

std::vector<std::string> FaultsOf(const std::string& rows) {
  std::vector<PlainEntry> entries;
  std::vector<std::string> faults;
  datawriter::ReadEntries("t.csv", kHeader + rows, entries, faults);
  return faults;
}

TEST(DataWriter, DegreesBecomeArcSecondsByTruncation) {
  struct Case {
    const char* text;
    int32_t seconds;
  } cases[] = {
      {"41.89193", 150810},  // 150810.948
      {"45", 162000},       {"45.0", 162000},       {"0.0002777", 0},
      {"0.000278", 1},      {"12.999999999", 46799}, {"-1.5", -5400},
      {"35.000000001", 126000},
  };
  for (const Case& c : cases) {
    int32_t seconds = 0;
    EXPECT_TRUE(datawriter::ParseDegrees(c.text, seconds)) << c.text;
    EXPECT_EQ(seconds, c.seconds) << c.text;
  }
  for (const char* bad : {"", ".5", "5.", "1.2.3", "+5", "4a", "1.1234567890", "1 ", "1234.5"}) {
    int32_t seconds = 0;
    EXPECT_FALSE(datawriter::ParseDegrees(bad, seconds)) << bad;
  }
}

TEST(DataWriter, TownsStorePopulationOverFiftyRoundedOthersTheirValue) {
  struct Case {
    uint8_t kind;
    uint64_t source;
    bool fits;
    uint16_t stored;
  } cases[] = {
      {2, 2617175, true, 52344}, {2, 2617174, true, 52343}, {1, 24, true, 0},  {1, 25, true, 1},
      {9, 74, true, 1},          {9, 75, true, 2},          {2, 5000000, true, 65535},
      {3, 25426, true, 25426},   {4, 4810, true, 4810}, {5, 65535, true, 65535}, {5, 65536, false, 0},
      {6, 0, true, 0},
  };
  for (const Case& c : cases) {
    uint16_t stored = 0;
    EXPECT_EQ(datawriter::StoredValue(c.kind, c.source, stored), c.fits) << int(c.kind) << " " << c.source;
    if (c.fits) {
      EXPECT_EQ(stored, c.stored) << int(c.kind) << " " << c.source;
    }
  }
}

TEST(DataWriter, NamesBecomeCodePage437) {
  struct Case {
    const char* utf8;
    std::string cp437;
  } cases[] = {
      {"FORLI'", "FORLI'"},
      {"VÖLS AM SCHLERN", "V\x99LS AM SCHLERN"},
      {"MÜHLBACH", "M\x9AHLBACH"},
      {"EPPAN AN DER WEINSTRAßE", "EPPAN AN DER WEINSTRA\xE1" "E"},
      {"ÄLPLE (A-B) D'X. 2", "\x8E" "LPLE (A-B) D'X. 2"},
  };
  for (const Case& c : cases) {
    std::string out, fault;
    EXPECT_TRUE(datawriter::ConvertName(c.utf8, out, fault)) << c.utf8 << ": " << fault;
    EXPECT_EQ(out, c.cp437) << c.utf8;
  }
}

TEST(DataWriter, EveryFaultyRowIsNamedWithWhatIsWrong) {
  struct Case {
    const char* row;
    const char* fault;
  } cases[] = {
      {"0,ROMA,58,41.9,12.5,100,,\n", "t.csv:2: kind \"0\" is not 1..9"},
      {"10,ROMA,58,41.9,12.5,100,,\n", "kind \"10\""},
      {"x,ROMA,58,41.9,12.5,100,,\n", "kind \"x\""},
      {"2,Roma,58,41.9,12.5,100,,\n", "lower-case letter 'o'"},
      {"2,,58,41.9,12.5,100,,\n", "name is empty"},
      {"2,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,58,41.9,12.5,100,,\n", "36 characters"},
      {"2,ROMA €,58,41.9,12.5,100,,\n", "U+20AC"},
      {"2, ROMA,58,41.9,12.5,100,,\n", "starts or ends with a space"},
      {"2,\"RO\x01MA\",58,41.9,12.5,100,,\n", "U+0001"},
      {"2,\"RO\xC2\x8AMA\",58,41.9,12.5,100,,\n", "U+008A"},  // a C1 control: Š read as Latin-1
      {"2,FÉNIS,7,45.7,7.4,100,,\n", "U+00C9, which the menu cannot match as typed"},
      {"2,JOVENÇAN,7,45.7,7.4,100,,\n", "U+00C7"},
      {"6,ESPAÑA,7,45.7,7.4,0,,\n", "U+00D1"},
      {"2,FORLì,40,44.2,12.0,100,,\n", "U+00EC"},
      {"2,\"RO\xC3\",58,41.9,12.5,100,,\n", "not valid UTF-8"},
      {"2,ROMA,0,41.9,12.5,100,,\n", "province \"0\" is not 1..103"},
      {"2,ROMA,104,41.9,12.5,100,,\n", "province \"104\""},
      {"2,ROMA,58,34.99999,12.5,100,,\n", "latitude 34.99999 lies outside"},
      {"2,ROMA,58,53.21,12.5,100,,\n", "latitude 53.21 lies outside"},
      {"2,ROMA,58,north,12.5,100,,\n", "latitude \"north\" is not"},
      {"2,ROMA,58,41.9,4.9,100,,\n", "longitude 4.9 lies outside"},
      {"2,ROMA,58,41.9,23.21,100,,\n", "longitude 23.21 lies outside"},
      {"4,MONTE,58,41.9,12.5,70000,,\n", "value 70000 does not fit 16 bits"},
      {"2,ROMA,58,41.9,12.5,-1,,\n", "value \"-1\" is not a whole number"},
      {"2,ROMA,58,41.9\n", "has 4 fields, the header 8"},
      {"2,\"ROMA,58,41.9,12.5,100,,\n", "t.csv:2: unbalanced quotes"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = FaultsOf(c.row);
    ASSERT_EQ(faults.size(), 1u) << c.row;
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

TEST(DataWriter, OnlyComuniOfDifferentProvincesShareAName) {
  struct Case {
    const char* rows;
    const char* fault;  // empty: accepted
  } cases[] = {
      {"2,CASTRO,16,45.8,10.0,1400,,\n2,CASTRO,75,40.0,18.4,2500,,\n", ""},
      {"9,CORVARA,21,46.5,11.9,1300,,\n2,CORVARA,68,42.3,13.9,290,,\n", ""},
      {"2,PRATO,100,43.9,11.1,185000,,\n6,PRATO,35,44.7,10.7,0,,\n",
       "t.csv:3: name PRATO is also held by line 2 (only comuni may share a name)"},
      {"6,MASSA,76,40.0,15.7,0,,\n6,MASSA,36,44.8,11.2,0,,\n", "t.csv:3: name MASSA is also held by line 2"},
      {"2,CAPRI,63,40.5,14.2,7000,,\n3,CAPRI,63,40.5,14.2,10,,\n", "only comuni"},
      {"2,LIVO,22,46.4,11.0,900,,\n2,LIVO,22,46.1,11.4,200,,\n", "t.csv:3: name LIVO is also held by line 2 in the same province"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = FaultsOf(c.rows);
    if (*c.fault == '\0') {
      EXPECT_TRUE(faults.empty()) << c.rows << faults.front();
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.rows;
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
  }
}

TEST(DataWriter, FaultsNameTheirOwnLines) {
  std::vector<std::string> faults =
      FaultsOf("2,ROMA,58,41.9,12.5,100,,\n2,\"A \"\"B\"\"\",0,41.9,12.5,1,,\n\n6,X,1,41.9,12.5,0,,\n9,bad,1,40,10,0,,\n");
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].rfind("t.csv:3: province", 0), 0u) << faults[0];
  EXPECT_EQ(faults[1].rfind("t.csv:6: name", 0), 0u) << faults[1];
}

TEST(DataWriter, GoodRowsKeepTheirStoredForm) {
  std::vector<PlainEntry> entries;
  std::vector<std::string> faults;
  ASSERT_TRUE(datawriter::ReadEntries("t.csv",
                                      std::string(kHeader) + "2,ROMA,58,41.89193,12.51133,2617175,istat:058091,Roma\r\n"
                                                             "9,\"ST. ULRICH, A\",21,35,5,100,,\n",
                                      entries, faults));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].latitude, 150810 - 126000);
  EXPECT_EQ(entries[0].longitude, 45040 - 18000);
  EXPECT_EQ(entries[0].value, 52344);
  EXPECT_EQ(entries[0].province, 58);
  EXPECT_EQ(entries[0].line, 2u);
  EXPECT_EQ(entries[1].name, "ST. ULRICH, A");
  EXPECT_EQ(entries[1].latitude, 0);
  EXPECT_EQ(entries[1].longitude, 0);
  EXPECT_EQ(entries[1].value, 2);
}

PlainEntry Make(uint8_t kind, const std::string& name, uint16_t latitude) {
  PlainEntry e;
  e.kind = kind;
  e.name = name;
  e.province = 5;
  e.latitude = latitude;
  e.longitude = 7;
  e.value = static_cast<uint16_t>(latitude + 1);
  return e;
}

TEST(DataWriter, FilesAreSortedLinkedAndScrambled) {
  // "\x99TZ" (an O with umlaut) sorts after Z as an unsigned byte.
  std::vector<PlainEntry> entries = {Make(2, "ZURIGO", 300), Make(4, "\x99TZ", 100), Make(9, "ALA", 300),
                                     Make(6, "ALA", 200),    Make(3, "ALAB", 50)};
  datawriter::DataImages images;
  std::vector<std::string> faults;
  ASSERT_TRUE(datawriter::BuildDataImages(entries, images, faults));
  ASSERT_EQ(images.names.size(), 5 * 40u);
  ASSERT_EQ(images.points.size(), 5 * 9u);

  std::vector<towndb::NameRecord> names;
  std::vector<towndb::PointRecord> points;
  for (size_t i = 0; i < 5; ++i) names.push_back(towndb::UnscrambleNameRecord(images.names.data() + 40 * i));
  for (size_t j = 0; j < 5; ++j) points.push_back(towndb::UnscramblePointRecord(images.points.data() + 9 * j));

  const char* order[] = {"ALA", "ALA", "ALAB", "ZURIGO", "\x99TZ"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(names[i].Name(), std::string(order[i]) + std::string(35 - std::strlen(order[i]), ' '));
  }
  EXPECT_EQ(names[0].kind, 9);  // equal names keep the table's order
  EXPECT_EQ(names[1].kind, 6);
  const uint16_t latitudes[] = {50, 100, 200, 300, 300};
  for (size_t j = 0; j < 5; ++j) EXPECT_EQ(points[j].latitude, latitudes[j]);
  EXPECT_EQ(points[3].kind, 2);  // ZURIGO before ALA at 300, as in the table

  for (size_t i = 0; i < 5; ++i) {
    const towndb::PointRecord& p = points[names[i].pointIndex];
    EXPECT_EQ(p.nameIndex, i);
    EXPECT_EQ(p.kind, names[i].kind);
    EXPECT_EQ(p.value, p.latitude + 1);
    EXPECT_EQ(p.longitude, 7);
    EXPECT_EQ(names[i].province, 5);
    EXPECT_EQ(names[i].nameLength, std::strlen(order[i]));
  }
  // Nothing of the plain name shows in the stored bytes.
  std::string stored(images.names.begin(), images.names.end());
  EXPECT_EQ(stored.find("ZURIGO"), std::string::npos);

  datawriter::DataImages again;
  ASSERT_TRUE(datawriter::BuildDataImages(entries, again, faults));
  EXPECT_EQ(again.names, images.names);
  EXPECT_EQ(again.points, images.points);
}

TEST(DataWriter, EntryCountMustFitTheIndices) {
  datawriter::DataImages images;
  for (size_t count : {0u, 1u, 32769u}) {
    std::vector<std::string> faults;
    EXPECT_FALSE(datawriter::BuildDataImages(std::vector<PlainEntry>(count, Make(6, "A", 1)), images, faults));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("2 to 32768"), std::string::npos);
  }
  std::vector<std::string> faults;
  EXPECT_TRUE(datawriter::BuildDataImages(std::vector<PlainEntry>(32768, Make(6, "A", 1)), images, faults));
  EXPECT_EQ(images.points.size(), 32768u * 9);
}

}  // namespace
