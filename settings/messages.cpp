#include "settings/messages.h"

#include <iterator>

#include "settings/settings.h"

namespace settings {
namespace {

// Code page 437 bytes, kept as separate literals so that the letters after
// them are not read as more hexadecimal digits.
#define E_ACUTE "\x82"
#define E_ACUTE_CAPITAL "\x90"
#define A_GRAVE "\x85"
#define E_CIRCUMFLEX "\x88"
#define E_GRAVE "\x8A"
#define C_CEDILLA "\x87"
#define VERTICAL_LINE "\xB3"

#define TITLE "Bruvex v1.5 - towns of Italy and Maidenhead locators"

struct CatalogueEntry {
  MessageId id;
  const char* italian;
  const char* french;
  const char* english;
};

constexpr CatalogueEntry kCatalogue[] = {
    {MessageId::North, "Nord", "Nord", "North"},
    {MessageId::South, "Sud", "Sud", "South"},
    {MessageId::East, "Est", "Est", "East"},
    {MessageId::West, "Ovest", "Ouest", "West"},
    {MessageId::WrongLocator, "Locator errato o mancante!", "Le Locator est incorrect ou manquant!", "Missing or wrong locator!"},
    {MessageId::WrongCoordinates, "Dati coordinate errati!", "Les coordonn" E_ACUTE "es sont fautives!", "Wrong longitude/latitude!"},
    {MessageId::MissingTownName, "Manca il nome del comune!", "Il faut indiquer la commune!", "Missing town name!"},
    {MessageId::TownNotFound, "Comune inesistente!", "Commune manquant!", "Town not found!"},
    {MessageId::CorruptedDataFiles, "ERRORE NEI FILE!", "ERREUR DANS LES FICHIERS!", "CORRUPTED DATA FILES!"},
    {MessageId::MapKeys, "Z:Zoom+    X:Zoom-    L:Locator  +:PopMin+  -:PopMin-  P:punti    Esc:fine",
     "Z:Zoom+  X:Zoom-  L:Loc.oui/non  +:PopMin+  -:PopMin-  P:points oui/non  Esc:fin",
     "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit"},
    {MessageId::WriteTownNumber, "Scrivi il numero del comune prescelto",
     E_ACUTE_CAPITAL "crit le numero qui correspond " A_GRAVE " la commune choisie",
     "Write the number of the town of your choice"},
    {MessageId::OrEnterToContinue, "oppure dai Invio a vuoto per continuare", "ou donne seulement Envoi, pour continuer",
     "or hit Enter alone to continue"},
    {MessageId::TownNumberPrompt, "Numero del comune:", "Numero de la commune:", "Town number:"},
    {MessageId::GraphicsStartFailed, "Errore nella fase di inizializzazione della grafica", "Erreur dans la grafique",
     "Error in graphics initialization"},
    {MessageId::GraphicsNeedAnAdapter, "La parte grafica di questo programma richiede una scheda",
     "La grafique de ce programme demande un video du type",
     "Graphics of this program require a CGA, EGA, Hercules"},
    {MessageId::OrVgaAndAllFiles, "CGA, EGA, Hercules o VGA. Verificare anche che TUTTI i file di",
     "CGA, EGA, Hercules ou VGA. Verifier aussi que tous les",
     "or VGA card. Please verify also that all the files are"},
    {MessageId::InOneDirectory, "BRUVEX siano contenuti nella stessa directory.",
     "fichiers de BRUVEX soient contenus dans la m" E_CIRCUMFLEX "me directory",
     "present, and in the same directory"},
    {MessageId::TryTheAdapterOption, "Provare anche a dare il comando: BRUVEX /scheda", "Essayer avec: BRUVEX /video",
     "Try running the program with: BRUVEX card"},
    {MessageId::AdapterLetters, "dove scheda " E_GRAVE " l'iniziale di: Cga Ega Hercules Vga",
     "ou video est la lettre initiale du type: Cga Ega Hercules Vga",
     "where card can be one of the following: CGA, EGA, HER, VGA"},
    {MessageId::HitAKey, "Premere un tasto per continuare", "Appuyer sur une touche pour continuer", "Hit a key to continue"},
    {MessageId::FirstEntrySetLetter, "I", "I", "I"},
    {MessageId::SecondEntrySetLetter, "T", "A", "G"},
    {MessageId::Title, TITLE, TITLE, TITLE},
    {MessageId::Parameters, "Parametri disponibili:", "Param" E_GRAVE "tres:", "Parameters:"},
    {MessageId::CgaOption, "/C      Scheda video Cga", "/C      Fiche video Cga", "/C      video Cga"},
    {MessageId::HerculesOption, "/H      Scheda video Hercules", "/H      Fiche video Hercules", "/H      video Hercules"},
    {MessageId::EgaOption, "/E      Scheda video Ega", "/E      Fiche video Ega", "/E      video Ega"},
    {MessageId::VgaOption, "/V      Scheda video Vga", "/V      Fiche video Vga", "/V      video Vga"},
    {MessageId::ItalianOption, "/IT     Lingua italiana", "/IT     Langue italienne", "/IT     Italian language"},
    {MessageId::FrenchOption, "/FR     Lingua francese", "/FR     Langue fran" C_CEDILLA "aise", "/FR     French language"},
    {MessageId::EnglishOption, "/EN     Lingua inglese", "/EN     Langue anglaise", "/EN     English language"},
    {MessageId::TextColourOption, "/Fn     Colore testo 0-7", "/Fn     Couleur du texte 0-7", "/Fn     Text color 0-7"},
    {MessageId::BackgroundColourOption, "/Bn     Colore sfondo 0-7", "/Bn     Couleur de l'" E_ACUTE "cran 0-7", "/Bn     Background color 0-7"},
    {MessageId::NoMouseOption, "/NM     Non usa il mouse", "/NM     Pas de mouse", "/NM     Don't use mouse"},
    {MessageId::AreaLabel, VERTICAL_LINE "             Superficie:", VERTICAL_LINE "                Surface:",
     VERTICAL_LINE "              Area kmq.:"},
    {MessageId::AltitudeLabel, VERTICAL_LINE "             Altitudine:", VERTICAL_LINE "               Altitude:",
     VERTICAL_LINE "            Altitude m.:"},
    {MessageId::PopulationLabel, VERTICAL_LINE "            Popolazione:", VERTICAL_LINE "              Habitants:",
     VERTICAL_LINE "               Dwellers:"},
    {MessageId::NoGeographyFile, "Geografia mancante", "G" E_ACUTE "ographie absente", "No geography file"},
    {MessageId::GeographyFileDamaged, "Geografia danneggiata", "G" E_ACUTE "ographie endommag" E_ACUTE "e", "Geography file damaged"},
    {MessageId::NoBoundariesFile, "Confini mancanti", "Limites absentes", "No boundaries file"},
    {MessageId::BoundariesFileDamaged, "Confini danneggiati", "Limites endommag" E_ACUTE "es", "Boundaries file damaged"},
};

// Each message at most once, in the order of the enumeration, from its
// first to its last.
constexpr bool InStrictOrder() {
  for (size_t i = 1; i < std::size(kCatalogue); ++i) {
    if (kCatalogue[i - 1].id >= kCatalogue[i].id) return false;
  }
  return true;
}
static_assert(InStrictOrder());
static_assert(kCatalogue[0].id == MessageId::North);
static_assert(kCatalogue[std::size(kCatalogue) - 1].id == MessageId::BoundariesFileDamaged);

}  // namespace

std::string MessageText(MessageId id) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.id != id) continue;
    switch (CurrentLanguage()) {
      case Language::Italian:
        return entry.italian;
      case Language::French:
        return entry.french;
      case Language::English:
        return entry.english;
    }
  }
  return "";
}

}  // namespace settings
