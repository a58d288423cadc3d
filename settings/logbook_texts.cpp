#include "settings/logbook_texts.h"

#include "settings/settings.h"

namespace settings {
namespace {

const char* Pattern(LogSay what) {
  switch (what) {
    case LogSay::RecordNote:
      return InLanguage({"record %1: %2", "enregistrement %1 : %2", "record %1: %2"});
    case LogSay::Malformed:
      return InLanguage({"record %1 al byte %2: %3; copiato com'\xC3\xA8",
                         "enregistrement %1 \xC3\xA0 l'octet %2 : %3 ; recopi\xC3\xA9 tel quel",
                         "record %1 at byte %2: %3; copied as it is"});
    case LogSay::FaultBadLength:
      return InLanguage({"un campo senza una lunghezza valida", "un champ sans longueur valable",
                         "a field without a sound length"});
    case LogSay::FaultUnterminated:
      return InLanguage({"un tag o un record non chiuso", "une balise ou un enregistrement non ferm\xC3\xA9",
                         "an unterminated tag or record"});
    case LogSay::FaultPastTheEnd:
      return InLanguage({"la lunghezza di un campo va oltre la fine del record",
                         "la longueur d'un champ d\xC3\xA9passe la fin de l'enregistrement",
                         "a field's length runs past the end of its record"});
    case LogSay::FaultTooLong:
      return InLanguage({"un record pi\xC3\xB9 lungo di 1 MiB", "un enregistrement de plus de 1 Mio",
                         "a record longer than 1 MiB"});
    case LogSay::NotInItaly:
      return InLanguage({"DXCC %1, ma la posizione non \xC3\xA8 in alcun comune d'Italia",
                         "DXCC %1, mais la position n'est dans aucune commune d'Italie",
                         "DXCC %1, but the position lies in no comune of Italy"});
    case LogSay::DxccAtOdds:
      return InLanguage({"DXCC %1, ma la posizione \xC3\xA8 in %2", "DXCC %1, mais la position est en %2",
                         "DXCC %1, but the position lies in %2"});
    case LogSay::StateAtOdds:
      return InLanguage({"STATE %1, ma la posizione \xC3\xA8 in %2", "STATE %1, mais la position est en %2",
                         "STATE %1, but the position lies in %2"});
    case LogSay::ImportOnly:
      return "import-only";
    case LogSay::AsOf:
      return "as of %1";
    case LogSay::WithoutDate:
      return "without QSO_DATE";
    case LogSay::CannotReadLog:
      return InLanguage({"non riesco a leggere il registro %1: %2", "impossible de lire le journal %1 : %2",
                         "cannot read the log %1: %2"});
    case LogSay::NotARegularFile:
      return InLanguage({"non \xC3\xA8 un file regolare", "ce n'est pas un fichier ordinaire", "not a regular file"});
    case LogSay::NeedsAreaFile:
      return InLanguage({"serve il file delle aree bruvex.are: %1", "il faut le fichier des aires bruvex.are : %1",
                         "the area file bruvex.are is needed: %1"});
    case LogSay::CannotWritePicture:
      return InLanguage({"non riesco a scrivere l'immagine %1: %2", "impossible d'\xC3\xA9" "crire l'image %1 : %2",
                         "cannot write the picture %1: %2"});
    case LogSay::QthUnread:
      return InLanguage({"non cercato, le province vengono dalla sola posizione",
                         "pas cherch\xC3\xA9, les provinces viennent de la seule position",
                         "not looked up, the provinces come from the position alone"});
    case LogSay::SummaryRead:
      return InLanguage({"record letti: %1 (malformati: %2)", "enregistrements lus : %1 (mal form\xC3\xA9s : %2)",
                         "records read: %1 (malformed: %2)"});
    case LogSay::SummaryStateFilled:
      return InLanguage({"STATE aggiunto: %1", "STATE ajout\xC3\xA9 : %1", "STATE filled: %1"});
    case LogSay::SummaryStatePresent:
      return InLanguage({"STATE gi\xC3\xA0 presente: %1", "STATE d\xC3\xA9j\xC3\xA0 pr\xC3\xA9sent : %1",
                         "STATE already present: %1"});
    case LogSay::SummaryAmbiguous:
      return InLanguage({"ambigui, cella fra pi\xC3\xB9 province (APP_BRUVEX_STATES): %1",
                         "ambigus, case sur plusieurs provinces (APP_BRUVEX_STATES) : %1",
                         "ambiguous, a cell across provinces (APP_BRUVEX_STATES): %1"});
    case LogSay::SummaryUnknownDate:
      return InLanguage({"provincia non nota in quella data (APP_BRUVEX_STATES): %1",
                         "province inconnue \xC3\xA0 cette date (APP_BRUVEX_STATES) : %1",
                         "province not known on that date (APP_BRUVEX_STATES): %1"});
    case LogSay::SummaryOutside:
      return InLanguage({"posizione fuori dai comuni d'Italia: %1", "position hors des communes d'Italie : %1",
                         "position outside the comuni of Italy: %1"});
    case LogSay::SummaryMismatch:
      return InLanguage({"DXCC o STATE in contrasto con la posizione: %1",
                         "DXCC ou STATE en d\xC3\xA9saccord avec la position : %1",
                         "DXCC or STATE at odds with the position: %1"});
    case LogSay::SummarySkipped:
      return InLanguage({"saltati: senza DXCC %1, non italiani %2, senza posizione %3",
                         "ignor\xC3\xA9s : sans DXCC %1, pas italiens %2, sans position %3",
                         "skipped: no DXCC %1, not Italian %2, no position %3"});
    case LogSay::SummaryDistance:
      return InLanguage({"DISTANCE aggiunto: %1", "DISTANCE ajout\xC3\xA9 : %1", "DISTANCE filled: %1"});
    case LogSay::AwardTitle:
      return InLanguage({"Province italiane (HF 160-10 m con le bande WARC, dal 2 giugno 1948)",
                         "Provinces italiennes (HF 160-10 m avec les bandes WARC, depuis le 2 juin 1948)",
                         "Italian provinces (HF 160-10 m with the WARC bands, from 2 June 1948)"});
    case LogSay::AwardCounts:
      return InLanguage({"lavorate %1 di 107, confermate %2", "contact\xC3\xA9" "es %1 sur 107, confirm\xC3\xA9" "es %2",
                         "worked %1 of 107, confirmed %2"});
    case LogSay::AwardHeading:
      return InLanguage({"Sigla Provincia            L/C  CW Fon Dig  160 80 40 30 20 17 15 12 10",
                         "Code Province              C/C  CW Pho Num  160 80 40 30 20 17 15 12 10",
                         "Code Province              W/C  CW Pho Dig  160 80 40 30 20 17 15 12 10"});
    case LogSay::AwardNoLonger:
      return InLanguage({"non pi\xC3\xB9 in vigore", "plus en vigueur", "no longer in force"});
    case LogSay::AwardMissing:
      return InLanguage({"Mancano (%1):", "Manquent (%1) :", "Missing (%1):"});
    case LogSay::AwardNoneMissing:
      return InLanguage({"Nessuna provincia manca.", "Aucune province ne manque.", "No province is missing."});
    case LogSay::AwardOtherBands:
      return InLanguage({"Lavorate su altre bande (non contate):", "Contact\xC3\xA9" "es sur d'autres bandes (non compt\xC3\xA9" "es) :",
                         "Worked on other bands (not counted):"});
    case LogSay::AwardExtract:
      return InLanguage({"Estratto del log per sigla:", "Extrait du journal par code :", "Log extract by province code:"});
    case LogSay::AwardExtractHeading:
      return InLanguage({"Sigla Nominativo    Data        Banda Modo    QSL", "Code Indicatif     Date        Bande Mode    QSL",
                         "Code Call          Date        Band  Mode    QSL"});
    case LogSay::AwardComuni:
      return InLanguage({"Comuni: lavorati %1, confermati %2", "Communes : contact\xC3\xA9" "es %1, confirm\xC3\xA9" "es %2",
                         "Comuni: worked %1, confirmed %2"});
    case LogSay::AwardComuniHeading:
      return InLanguage({"ISTAT  L/C Comune", "ISTAT  C/C Commune", "ISTAT  W/C Comune"});
    case LogSay::AwardNotCounted:
      return InLanguage({"QSO italiani senza provincia: %1", "QSO italiens sans province : %1",
                         "Italian QSOs without a province: %1"});
    case LogSay::AwardLegendWorked:
      return InLanguage({"lavorate %1", "contact\xC3\xA9" "es %1", "worked %1"});
    case LogSay::AwardLegendConfirmed:
      return InLanguage({"confermate %1", "confirm\xC3\xA9" "es %1", "confirmed %1"});
    case LogSay::AwardLegendSquares:
      return InLanguage({"quadrati lavorati %1", "carr\xC3\xA9s contact\xC3\xA9s %1", "squares worked %1"});
  }
  return "";
}

}  // namespace

std::string LogPhrase(LogSay what, const std::string& first, const std::string& second, const std::string& third) {
  return FillPattern(Pattern(what), first, second, third);
}

}  // namespace settings
