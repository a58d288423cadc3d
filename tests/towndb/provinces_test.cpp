#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "towndb/towndb.h"

namespace {

struct ExpectedProvince {
  int number;
  const char* code;
  const char* name;
  int region;
};

const ExpectedProvince kProvinces[] = {
    {1, "TO", "Torino", 1},
    {2, "VC", "Vercelli", 1},
    {3, "NO", "Novara", 1},
    {4, "CN", "Cuneo", 1},
    {5, "AT", "Asti", 1},
    {6, "AL", "Alessandria", 1},
    {7, "AO", "Aosta", 2},
    {8, "IM", "Imperia", 7},
    {9, "SV", "Savona", 7},
    {10, "GE", "Genova", 7},
    {11, "SP", "La Spezia", 7},
    {12, "VA", "Varese", 3},
    {13, "CO", "Como", 3},
    {14, "SO", "Sondrio", 3},
    {15, "MI", "Milano", 3},
    {16, "BG", "Bergamo", 3},
    {17, "BS", "Brescia", 3},
    {18, "PV", "Pavia", 3},
    {19, "CR", "Cremona", 3},
    {20, "MN", "Mantova", 3},
    {21, "BZ", "Bolzano", 4},
    {22, "TN", "Trento", 4},
    {23, "VR", "Verona", 5},
    {24, "VI", "Vicenza", 5},
    {25, "BL", "Belluno", 5},
    {26, "TV", "Treviso", 5},
    {27, "VE", "Venezia", 5},
    {28, "PD", "Padova", 5},
    {29, "RO", "Rovigo", 5},
    {30, "UD", "Udine", 6},
    {31, "GO", "Gorizia", 6},
    {32, "TS", "Trieste", 6},
    {33, "PC", "Piacenza", 8},
    {34, "PR", "Parma", 8},
    {35, "RE", "Reggio Emilia", 8},
    {36, "MO", "Modena", 8},
    {37, "BO", "Bologna", 8},
    {38, "FE", "Ferrara", 8},
    {39, "RA", "Ravenna", 8},
    {40, "FO", "Forl\x8D", 8},
    {41, "PS", "Pesaro", 11},
    {42, "AN", "Ancona", 11},
    {43, "MC", "Macerata", 11},
    {44, "AP", "Ascoli Piceno", 11},
    {45, "MS", "Massa Carrara", 9},
    {46, "LU", "Lucca", 9},
    {47, "PT", "Pistoia", 9},
    {48, "FI", "Firenze", 9},
    {49, "LI", "Livorno", 9},
    {50, "PI", "Pisa", 9},
    {51, "AR", "Arezzo", 9},
    {52, "SI", "Siena", 9},
    {53, "GR", "Grosseto", 9},
    {54, "PG", "Perugia", 10},
    {55, "TR", "Terni", 10},
    {56, "VT", "Viterbo", 12},
    {57, "RI", "Rieti", 12},
    {58, "RM", "Roma", 12},
    {59, "LT", "Latina", 12},
    {60, "FR", "Frosinone", 12},
    {61, "CE", "Caserta", 15},
    {62, "BN", "Benevento", 15},
    {63, "NA", "Napoli", 15},
    {64, "AV", "Avellino", 15},
    {65, "SA", "Salerno", 15},
    {66, "AQ", "L'Aquila", 13},
    {67, "TE", "Teramo", 13},
    {68, "PE", "Pescara", 13},
    {69, "CH", "Chieti", 13},
    {70, "CB", "Campobasso", 14},
    {71, "FG", "Foggia", 16},
    {72, "BA", "Bari", 16},
    {73, "TA", "Taranto", 16},
    {74, "BR", "Brindisi", 16},
    {75, "LE", "Lecce", 16},
    {76, "PZ", "Potenza", 17},
    {77, "MT", "Matera", 17},
    {78, "CS", "Cosenza", 18},
    {79, "CZ", "Catanzaro", 18},
    {80, "RC", "Reggio Calabria", 18},
    {81, "TP", "Trapani", 19},
    {82, "PA", "Palermo", 19},
    {83, "ME", "Messina", 19},
    {84, "AG", "Agrigento", 19},
    {85, "CL", "Caltanissetta", 19},
    {86, "EN", "Enna", 19},
    {87, "CT", "Catania", 19},
    {88, "RG", "Ragusa", 19},
    {89, "SR", "Siracusa", 19},
    {90, "SS", "Sassari", 20},
    {91, "NU", "Nuoro", 20},
    {92, "CA", "Cagliari", 20},
    {93, "PN", "Pordenone", 6},
    {94, "IS", "Isernia", 14},
    {95, "OR", "Oristano", 20},
    {96, "BI", "Biella", 1},
    {97, "LC", "Lecco", 3},
    {98, "LO", "Lodi", 3},
    {99, "RN", "Rimini", 8},
    {100, "PO", "Prato", 9},
    {101, "KR", "Crotone", 18},
    {102, "VV", "Vibo Valentia", 18},
    {103, "VB", "Verbano-Cusio-Ossola", 1},
};

const char* const kRegions[] = {
    "Piemonte",
    "Valle d'Aosta",
    "Lombardia",
    "Trentino Alto Adige",
    "Veneto",
    "Friuli Venezia Giulia",
    "Liguria",
    "Emilia Romagna",
    "Toscana",
    "Umbria",
    "Marche",
    "Lazio",
    "Abruzzi",
    "Molise",
    "Campania",
    "Puglia",
    "Basilicata",
    "Calabria",
    "Sicilia",
    "Sardegna",
};

// Bitwise CRC-32 written apart from the program's, over the tables above.
uint32_t Crc(uint32_t crc, const std::string& bytes) {
  crc = ~crc;
  for (unsigned char byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      bool mix = ((crc ^ (byte >> bit)) & 1u) != 0;
      crc = (crc >> 1) ^ (mix ? 0xEDB88320u : 0u);
    }
  }
  return ~crc;
}

TEST(ProvinceTables, EveryProvinceHasItsCodeNameAndRegion) {
  ASSERT_EQ(std::size(kProvinces), 103u);
  for (const ExpectedProvince& p : kProvinces) {
    SCOPED_TRACE(p.number);
    auto number = static_cast<towndb::ProvinceNumber>(p.number);
    EXPECT_EQ(towndb::ProvinceCode(number), p.code);
    EXPECT_EQ(towndb::ProvinceName(number), p.name);
    EXPECT_EQ(towndb::RegionOfProvince(number), p.region);
    EXPECT_EQ(towndb::RegionName(towndb::RegionOfProvince(number)), kRegions[p.region - 1]);
  }
}

TEST(ProvinceTables, EveryRegionHasItsName) {
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(towndb::RegionName(static_cast<towndb::RegionNumber>(r)), kRegions[r - 1]);
}

TEST(ProvinceTables, LinesJoinNameCodeAndRegion) {
  struct Case {
    int province;
    std::string line;
  } cases[] = {
      {58, "Roma (RM) Lazio"},
      {103, "Verbano-Cusio-Ossola (VB) Piemonte"},
      {40, "Forl\x8D (FO) Emilia Romagna"},
      {93, "Pordenone (PN) Friuli Venezia Giulia"},
      {1, "Torino (TO) Piemonte"},
      {66, "L'Aquila (AQ) Abruzzi"},
  };
  for (const Case& c : cases) EXPECT_EQ(towndb::ProvinceLine(static_cast<towndb::ProvinceNumber>(c.province)), c.line);
}

TEST(ProvinceTables, LongestTextsFitTheirCapacities) {
  size_t longestName = 0, longestRegion = 0, longestLine = 0;
  int provinceOfLongestLine = 0;
  for (int p = 1; p <= 103; ++p) {
    auto number = static_cast<towndb::ProvinceNumber>(p);
    longestName = std::max(longestName, towndb::ProvinceName(number).size());
    if (towndb::ProvinceLine(number).size() > longestLine) {
      longestLine = towndb::ProvinceLine(number).size();
      provinceOfLongestLine = p;
    }
  }
  for (int r = 1; r <= 20; ++r) longestRegion = std::max(longestRegion, towndb::RegionName(static_cast<uint8_t>(r)).size());
  EXPECT_EQ(longestName, 20u);
  EXPECT_EQ(longestRegion, 21u);
  EXPECT_EQ(longestLine, 36u);
  EXPECT_EQ(provinceOfLongestLine, 93);
  EXPECT_EQ(towndb::ProvinceName(40), "Forl\x8D");  // the last letter is byte 141
}

TEST(ProvinceTables, NumbersOutsideTheTablesGiveEmptyTextAndRegionZero) {
  for (int p : {0, 104, 200, 255}) {
    auto number = static_cast<towndb::ProvinceNumber>(p);
    EXPECT_EQ(towndb::ProvinceName(number), "");
    EXPECT_EQ(towndb::ProvinceCode(number), "");
    EXPECT_EQ(towndb::RegionOfProvince(number), 0);
    EXPECT_EQ(towndb::ProvinceLine(number), "");
  }
  for (int r : {0, 21, 255}) EXPECT_EQ(towndb::RegionName(static_cast<towndb::RegionNumber>(r)), "");
}

TEST(ProvinceTables, ChecksumMatchesTheTablesAndTheFixedValue) {
  uint32_t crc = 0;
  for (const ExpectedProvince& p : kProvinces) {
    crc = Crc(crc, std::string(p.code) + p.name + std::string(1, '\0') + std::string(1, static_cast<char>(p.region)));
  }
  for (const char* region : kRegions) crc = Crc(crc, std::string(region) + std::string(1, '\0'));
  EXPECT_EQ(towndb::ProvinceTablesChecksum(), crc);
  EXPECT_TRUE(towndb::ProvinceTablesIntact());
}

}  // namespace
