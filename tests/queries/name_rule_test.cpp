// The data's name rule applied to typed text: UTF-8 in, code page 437 out.
#include <gtest/gtest.h>

#include <string>

#include "queries/name_rule.h"

namespace {

struct FoldCase {
  const char* typed;   // UTF-8
  const char* folded;  // code page 437
};

class FoldNameTable : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldNameTable, TypedTextAsTheDataWritesNames) {
  EXPECT_EQ(queries::FoldName(GetParam().typed), GetParam().folded) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldNameTable,
    ::testing::Values(
        // The whole text upper-cased, and an accent that ends a word as an apostrophe.
        FoldCase{"forlì", "FORLI'"}, FoldCase{"Cantù", "CANTU'"}, FoldCase{"PATERNÒ", "PATERNO'"},
        FoldCase{"paternó", "PATERNO'"}, FoldCase{"forlì del sannio", "FORLI' DEL SANNIO"},
        FoldCase{"Pré-Saint-Didier", "PRE'-SAINT-DIDIER"}, FoldCase{"città", "CITTA'"},
        FoldCase{"CITTÀ", "CITTA'"},
        // Inside a word the accent is only folded.
        FoldCase{"Fénis", "FENIS"}, FoldCase{"SAINT-RHÉMY-EN-BOSSES", "SAINT-RHEMY-EN-BOSSES"},
        FoldCase{"saint-rhémy-en-bosses", "SAINT-RHEMY-EN-BOSSES"}, FoldCase{"Lìsbona", "LISBONA"},
        // Other accents and letters of other Latin alphabets: the base letter.
        FoldCase{"Çâêîôû", "CAEIOU"}, FoldCase{"Šibenik", "SIBENIK"}, FoldCase{"España", "ESPANA"},
        FoldCase{"Łódź", "LODZ"}, FoldCase{"Øre", "ORE"}, FoldCase{"Œuvre", "OEUVRE"}, FoldCase{"ĳ", "IJ"},
        FoldCase{"Ștefan Țara", "STEFAN TARA"},
        // Umlauts keep their code page 437 capitals, sharp s stays.
        FoldCase{"Bozen über", "BOZEN \x9A" "BER"}, FoldCase{"Gröden", "GR\x99" "DEN"},
        FoldCase{"ärzte", "\x8E" "RZTE"}, FoldCase{"weinstraße", "WEINSTRA\xE1" "E"},
        FoldCase{"WEINSTRAẞE", "WEINSTRA\xE1" "E"},
        // Decomposed accents: a letter followed by its combining mark.
        FoldCase{"forli\xCC\x80", "FORLI'"}, FoldCase{"Fe\xCC\x81nis", "FENIS"}, FoldCase{"Go\xCC\x88ss", "G\x99SS"},
        // Apostrophes and dashes.
        FoldCase{"l’aquila", "L'AQUILA"}, FoldCase{"l‘aquila", "L'AQUILA"}, FoldCase{"l`aquila", "L'AQUILA"},
        FoldCase{"l´aquila", "L'AQUILA"}, FoldCase{"l'aquila", "L'AQUILA"},
        FoldCase{"Castel – San Pietro", "CASTEL - SAN PIETRO"}, FoldCase{"a—b", "A-B"},
        // Spaces: runs as one, the ends trimmed.
        FoldCase{"  reggio   di  calabria ", "REGGIO DI CALABRIA"}, FoldCase{"san\tsevero", "SAN SEVERO"},
        FoldCase{"san\xC2\xA0severo", "SAN SEVERO"}, FoldCase{"   ", ""}, FoldCase{"", ""},
        // Digits, punctuation and characters code page 437 lacks.
        FoldCase{"s. severo", "S. SEVERO"}, FoldCase{"bolzano/bozen", "BOLZANO/BOZEN"},
        FoldCase{"roma 2", "ROMA 2"}, FoldCase{"東京", "??"}, FoldCase{"a\xFF" "b", "A?B"}));

}  // namespace
