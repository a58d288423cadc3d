#include "settings/query_texts.h"

#include <string>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "text/strings.h"

namespace settings {
namespace {

constexpr uint8_t kFrameBar = 0xB3;

// A label of the result panel: the frame bar that opens it, then the words.
std::string PanelLabel(MessageId id) {
  std::string text = MessageText(id);
  for (char& c : text) {
    if (static_cast<uint8_t>(c) == kFrameBar) c = ' ';
  }
  return cp437::ToUtf8(text::TrimSpaces(text));
}

}  // namespace

std::string LabelText(Label label) {
  switch (label) {
    case Label::Name:
      return InLanguage({"Nome del comune:", "Nom de la commune:", "Town name:"});
    case Label::Locator:
      return InLanguage({"Locator:", "Locator:", "Locator:"});
    case Label::Province:
      return InLanguage({"Provincia, regione:", "Province, r\xC3\xA9gion:", "Province, region:"});
    case Label::Latitude:
      return InLanguage({"Latitudine:", "Latitude:", "Latitude:"});
    case Label::Longitude:
      return InLanguage({"Longitudine:", "Longitude:", "Longitude:"});
    case Label::Area:
      return PanelLabel(MessageId::AreaLabel);
    case Label::Altitude:
      return PanelLabel(MessageId::AltitudeLabel);
    case Label::Population:
      return PanelLabel(MessageId::PopulationLabel);
    case Label::Kind:
      return InLanguage({"Tipo:", "Type:", "Kind:"});
    case Label::Near:
      return InLanguage({"Vicino a:", "Pr\xC3\xA8s de:", "Near:"});
    case Label::Distance:
      return InLanguage({"Distanza:", "Distance:", "Distance:"});
    case Label::Bearing:
      return InLanguage({"Azimut:", "Azimut:", "Bearing:"});
    case Label::ReverseBearing:
      return InLanguage({"Azimut inverso:", "Azimut inverse:", "Reverse bearing:"});
    case Label::From:
      return InLanguage({"Da:", "De:", "From:"});
    case Label::To:
      return InLanguage({"A:", "\xC3\x80:", "To:"});
    case Label::CentreLatitude:
      return InLanguage({"Latitudine del centro:", "Latitude du centre:", "Centre latitude:"});
    case Label::CentreLongitude:
      return InLanguage({"Longitudine del centro:", "Longitude du centre:", "Centre longitude:"});
    case Label::FromHome:
      return InLanguage({"Dalla stazione:", "Depuis la station :", "From home:"});
    case Label::EarthRadius:
      return InLanguage({"Raggio terrestre:", "Rayon terrestre:", "Earth radius:"});
    case Label::Point:
      return InLanguage({"Punto:", "Point:", "Point:"});
    case Label::Comune:
      return InLanguage({"Comune:", "Commune:", "Comune:"});
    case Label::IstatCode:
      return InLanguage({"Codice ISTAT:", "Code ISTAT:", "ISTAT code:"});
    case Label::NearestSeat:
      return InLanguage({"Sede comunale pi\xC3\xB9 vicina:", "Chef-lieu le plus proche:", "Nearest seat:"});
    case Label::InComune:
      return InLanguage({"Nel comune:", "Dans la commune:", "In comune:"});
    case Label::Square:
      return InLanguage({"Quadrato:", "Carr\xC3\xA9:", "Square:"});
    case Label::CellArea:
      return InLanguage({"Superficie:", "Surface:", "Area:"});
    case Label::Provinces:
      return InLanguage({"Province:", "Provinces:", "Provinces:"});
    case Label::Comuni:
      return InLanguage({"Comuni:", "Communes:", "Comuni:"});
    case Label::Sea:
      return InLanguage({"Mare:", "Mer:", "Sea:"});
    case Label::Abroad:
      return InLanguage({"Estero:", "\xC3\x89tranger:", "Abroad:"});
  }
  return "";
}

std::string KindName(uint8_t entryKind) {
  switch (entryKind) {
    case 1:
      return InLanguage({"comune, nome italiano", "commune, nom italien", "town, Italian name"});
    case 2:
      return InLanguage({"comune", "commune", "town"});
    case 3:
      return InLanguage({"lago o isola", "lac ou île", "lake or island"});
    case 4:
      return InLanguage({"vetta", "sommet", "peak"});
    case 5:
      return InLanguage({"passo", "col", "pass"});
    case 6:
      return InLanguage({"località", "localité", "locality"});
    case 9:
      return InLanguage({"comune, nome tedesco", "commune, nom allemand", "town, German name"});
    default:
      break;
  }
  return InLanguage({"altro", "autre", "other"});
}

std::string Phrase(Say what, const std::string& first, const std::string& second, const std::string& third) {
  const char* pattern = "";
  switch (what) {
    case Say::NotALocator:
      pattern = InLanguage({"'%1' non \xC3\xA8 un locator (4, 6, 8, 10 o 12 caratteri, come JN61 o JN61FV)",
                            "'%1' n'est pas un locator (4, 6, 8, 10 ou 12 caract\xC3\xA8res, comme JN61 ou JN61FV)",
                            "'%1' is not a locator (4, 6, 8, 10 or 12 characters, such as JN61 or JN61FV)"});
      break;
    case Say::NotALatitude:
      pattern = InLanguage({"'%1' non \xC3\xA8 una latitudine (41.8958, 41d53m45s, 41:53:45)",
                            "'%1' n'est pas une latitude (41.8958, 41d53m45s, 41:53:45)",
                            "'%1' is not a latitude (41.8958, 41d53m45s, 41:53:45)"});
      break;
    case Say::NotALongitude:
      pattern = InLanguage({"'%1' non \xC3\xA8 una longitudine (12.4958, 12d29m45s, 12:29:45)",
                            "'%1' n'est pas une longitude (12.4958, 12d29m45s, 12:29:45)",
                            "'%1' is not a longitude (12.4958, 12d29m45s, 12:29:45)"});
      break;
    case Say::NoLocatorAtPole:
      pattern = InLanguage({"una latitudine di 90\xC2\xB0 non ha locator", "une latitude de 90\xC2\xB0 n'a pas de locator",
                            "a latitude of 90\xC2\xB0 has no locator"});
      break;
    case Say::NoTownNear:
      pattern = InLanguage({"nessun comune vicino a %1", "aucune commune pr\xC3\xA8s de %1", "no town near %1"});
      break;
    case Say::OutsideData:
      pattern = InLanguage({"(fuori dai dati: 35\xC2\xB0N-53\xC2\xB0N, 5\xC2\xB0" "E-23\xC2\xB0" "E)",
                            "(hors des donn\xC3\xA9" "es : 35\xC2\xB0N-53\xC2\xB0N, 5\xC2\xB0" "E-23\xC2\xB0" "E)",
                            "(outside the data: 35\xC2\xB0N-53\xC2\xB0N, 5\xC2\xB0" "E-23\xC2\xB0" "E)"});
      break;
    case Say::Several:
      pattern = InLanguage({"'%1': %2 voci possibili, elencate; %3",
                            "'%1' : %2 entr\xC3\xA9" "es possibles, list\xC3\xA9" "es ; %3",
                            "'%1': %2 possible entries, listed; %3"});
      break;
    case Say::ChooseByName:
      pattern = InLanguage({"scegline una con il suo nome esatto", "choisissez-en une par son nom exact",
                            "choose one by its exact name"});
      break;
    case Say::ChooseOne:
      pattern = InLanguage({"scegline una: %1", "choisissez-en une : %1", "choose one: %1"});
      break;
    case Say::OneOrOther:
      pattern = InLanguage({"%1 o %2", "%1 ou %2", "%1 or %2"});
      break;
    case Say::Also:
      pattern = InLanguage({"anche: %1", "aussi : %1", "also: %1"});
      break;
    case Say::NeedsArgument:
      pattern = InLanguage({"%1 richiede %2", "%1 demande %2", "%1 needs %2"});
      break;
    case Say::UnknownWord:
      pattern = InLanguage({"parola sconosciuta '%1' (bruvex --help elenca le richieste)",
                            "mot inconnu '%1' (bruvex --help liste les requ\xC3\xAAtes)",
                            "unknown word '%1' (bruvex --help lists the queries)"});
      break;
    case Say::UnexpectedWord:
      pattern = InLanguage({"parola fuori posto '%1' (bruvex --help elenca le richieste)",
                            "mot mal plac\xC3\xA9 '%1' (bruvex --help liste les requ\xC3\xAAtes)",
                            "unexpected word '%1' (bruvex --help lists the queries)"});
      break;
    case Say::OneQuery:
      pattern = InLanguage({"una richiesta alla volta: %1 e %2", "une requ\xC3\xAAte \xC3\xA0 la fois : %1 et %2",
                            "one query at a time: %1 and %2"});
      break;
    case Say::OneFormat:
      pattern = InLanguage({"scegli uno fra --json e --csv", "choisissez --json ou --csv", "choose one of --json and --csv"});
      break;
    case Say::FormatWithoutQuery:
      pattern = InLanguage({"%1 va con una richiesta (bruvex --help le elenca)",
                            "%1 va avec une requ\xC3\xAAte (bruvex --help les liste)",
                            "%1 goes with a query (bruvex --help lists them)"});
      break;
    case Say::MenuBoxAlone:
      pattern = InLanguage({"--menu-box va con --near", "--menu-box va avec --near", "--menu-box goes with --near"});
      break;
    case Say::MenuBoxLocator:
      pattern = InLanguage({"--menu-box vuole un locator di sei caratteri, come F3",
                            "--menu-box veut un locator de six caract\xC3\xA8res, comme F3",
                            "--menu-box takes a six-character locator, as F3 does"});
      break;
    case Say::PrecisionAlone:
      pattern = InLanguage({"--precision va con --locator", "--precision va avec --locator",
                            "--precision goes with --locator"});
      break;
    case Say::PrecisionValue:
      pattern = InLanguage({"--precision vuole 4, 6, 8, 10 o 12", "--precision veut 4, 6, 8, 10 ou 12",
                            "--precision takes 4, 6, 8, 10 or 12"});
      break;
    case Say::BatchAlone:
      pattern = InLanguage({"'-' sta da solo al posto degli argomenti di %1",
                            "'-' remplace seul les arguments de %1", "'-' stands alone for the arguments of %1"});
      break;
    case Say::DamagedTables:
      pattern = InLanguage({"le tabelle interne del programma sono danneggiate; reinstallalo",
                            "les tables internes du programme sont endommag\xC3\xA9" "es ; r\xC3\xA9installez-le",
                            "the program's built-in tables are damaged; reinstall it"});
      break;
    case Say::MissingFile:
      pattern = InLanguage({"non trovo il %1 (cercato in: %2)", "le %1 est introuvable (cherch\xC3\xA9 dans : %2)",
                            "cannot find the %1 (looked in %2)"});
      break;
    case Say::NamesFileWord:
      pattern = InLanguage({"file dei nomi", "fichier des noms", "names file"});
      break;
    case Say::PointsFileWord:
      pattern = InLanguage({"file dei punti", "fichier des points", "points file"});
      break;
    case Say::WriteError:
      pattern = InLanguage({"errore di scrittura: %1", "erreur d'\xC3\xA9" "criture : %1", "write error: %1"});
      break;
    case Say::BatchLineTooLong:
      pattern = InLanguage({"riga di oltre %1 byte", "ligne de plus de %1 octets", "line of more than %1 bytes"});
      break;
    case Say::ReadAsWindows1252:
      pattern = InLanguage({"letta come Windows-1252, non UTF-8", "lue en Windows-1252, pas en UTF-8",
                            "read as Windows-1252, not UTF-8"});
      break;
    case Say::DistanceLine:
      pattern = InLanguage({"servono due locator", "il faut deux locators", "two locators needed"});
      break;
    case Say::TakesNoValue:
      pattern = InLanguage({"%1 non vuole un valore", "%1 ne prend pas de valeur", "%1 takes no value"});
      break;
    case Say::GoesWith:
      pattern = InLanguage({"%1 va con %2", "%1 va avec %2", "%1 goes with %2"});
      break;
    case Say::TodayFileWord:
      pattern = InLanguage({"file dell'Italia di oggi", "fichier de l'Italie d'aujourd'hui", "file of Italy as it is today"});
      break;
    case Say::UnusableFile:
      pattern = InLanguage({"non posso usare il %1 (%2)", "impossible d'utiliser le %1 (%2)", "cannot use the %1 (%2)"});
      break;
    case Say::OffTheCoast:
      pattern = InLanguage({"in mare a %1 km dalla costa di %2", "en mer \xC3\xA0 %1 km de la c\xC3\xB4te de %2",
                            "%1 km off the coast of %2"});
      break;
    case Say::AbroadFrom:
      pattern = InLanguage({"all'estero a %1 km dal confine di %2", "\xC3\xA0 l'\xC3\xA9tranger \xC3\xA0 %1 km de la limite de %2",
                            "abroad, %1 km from the border of %2"});
      break;
    case Say::BeyondAreas:
      pattern = InLanguage({"nessun comune in %1: il file delle aree copre %2",
                            "aucune commune en %1 : le fichier des aires couvre %2",
                            "no comune at %1: the area file covers %2"});
      break;
    case Say::CoversNoComune:
      pattern = InLanguage({"%1 non copre alcun comune (%2)", "%1 ne couvre aucune commune (%2)",
                            "%1 covers no comune (%2)"});
      break;
    case Say::AnotherComune:
      pattern = InLanguage({"un altro comune", "une autre commune", "another comune"});
      break;
    case Say::AreaFileMissing:
      pattern = InLanguage({"manca il file delle aree: %1", "le fichier des aires manque : %1",
                            "the area file is missing: %1"});
      break;
    case Say::AreaFileDamaged:
      pattern = InLanguage({"il file delle aree \xC3\xA8 danneggiato: %1", "le fichier des aires est endommag\xC3\xA9 : %1",
                            "the area file is damaged: %1"});
      break;
    case Say::ComuneNotTold:
      pattern = InLanguage({"il comune del punto non \xC3\xA8 indicato: %1",
                            "la commune du point n'est pas indiqu\xC3\xA9" "e : %1",
                            "the comune the point lies in is not told: %1"});
      break;
  }
  return FillPattern(pattern, first, second, third);
}

std::string MissingDataFile(const std::string& fileName, Say fileWord) {
  std::string places = InLanguage({"la directory corrente", "le r\xC3\xA9pertoire courant", "the current directory"});
  places += ", PATH, APPEND";
  for (const std::string& directory : dos::InstalledDataDirectories()) places += ", " + directory;
  return Phrase(Say::MissingFile, Phrase(fileWord) + " " + fileName, places);
}

std::string WhatWordNeeds(Word word) {
  switch (word) {
    case Word::Find:
      return InLanguage({"un nome", "un nom", "a name"});
    case Word::List:
      return InLanguage({"una parte di un nome", "une partie d'un nom", "a part of a name"});
    case Word::Near:
      return InLanguage({"un locator, o una latitudine e una longitudine", "un locator, ou une latitude et une longitude",
                         "a locator, or a latitude and a longitude"});
    case Word::Locator:
      return InLanguage({"una latitudine e una longitudine", "une latitude et une longitude", "a latitude and a longitude"});
    case Word::Position:
      return InLanguage({"un locator", "un locator", "a locator"});
    case Word::Distance:
      return InLanguage({"due locator", "deux locators", "two locators"});
    case Word::Where:
      return InLanguage({"un locator, o una latitudine e una longitudine", "un locator, ou une latitude et une longitude",
                         "a locator, or a latitude and a longitude"});
    case Word::Square:
      return InLanguage({"un locator", "un locator", "a locator"});
    case Word::Keys:
      return InLanguage({"uno script di tasti", "un script de touches", "a script of keys"});
    case Word::Script:
      return InLanguage({"un nome di file", "un nom de fichier", "a file name"});
    case Word::Precision:
      return InLanguage({"4, 6, 8, 10 o 12", "4, 6, 8, 10 ou 12", "4, 6, 8, 10 or 12"});
    case Word::Adif:
    case Word::Awards:
      return InLanguage({"un registro ADI (un file, o - per lo standard input)",
                         "un journal ADI (un fichier, ou - pour l'entr\xC3\xA9" "e standard)",
                         "an ADI log (a file, or - for standard input)"});
    case Word::From:
      return InLanguage({"un locator, o una latitudine e una longitudine", "un locator, ou une latitude et une longitude",
                         "a locator, or a latitude and a longitude"});
    case Word::Png:
      return InLanguage({"un nome di file", "un nom de fichier", "a file name"});
    default:
      break;
  }
  return "";
}

std::string Said(const Saying& saying) {
  if (saying.what != Say::NeedsArgument) return Phrase(saying.what, saying.first, saying.second);
  const WordEntry* entry = FindWord(saying.first);
  // --precision says what it takes.
  if (entry != nullptr && entry->word == Word::Precision) return Phrase(Say::PrecisionValue);
  return Phrase(Say::NeedsArgument, saying.first, entry != nullptr ? WhatWordNeeds(entry->word) : saying.second);
}

std::optional<Saying> SayingOfFault(const CommandLine& line) {
  switch (line.fault) {
    case LineFault::None:
      break;
    case LineFault::UnknownWord:
      return Saying{Say::UnknownWord, line.faultWord, {}};
    case LineFault::MissingArgument:
      return Saying{Say::NeedsArgument, line.faultWord, {}};
    case LineFault::TakesNoValue:
      return Saying{Say::TakesNoValue, line.faultWord, {}};
  }
  return std::nullopt;
}

}  // namespace settings
