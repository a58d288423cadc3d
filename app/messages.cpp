#include "app/messages.h"

#include "app/settings.h"

namespace app {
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
    {1, "Nord", "Nord", "North"},
    {2, "Sud", "Sud", "South"},
    {3, "Est", "Est", "East"},
    {4, "Ovest", "Ouest", "West"},
    {5, "Locator errato o mancante!", "Le Locator est incorrect ou manquant!", "Missing or wrong locator!"},
    {6, "Dati coordinate errati!", "Les coordonn" E_ACUTE "es sont fautives!", "Wrong longitude/latitude!"},
    {7, "Manca il nome del comune!", "Il faut indiquer la commune!", "Missing town name!"},
    {8, "Comune inesistente!", "Commune manquant!", "Town not found!"},
    {9, "ERRORE NEI FILE!", "ERREUR DANS LES FICHIERS!", "CORRUPTED DATA FILES!"},
    {10, "Z:Zoom+    X:Zoom-    L:Locator  +:PopMin+  -:PopMin-  P:punti    Esc:fine",
     "Z:Zoom+  X:Zoom-  L:Loc.oui/non  +:PopMin+  -:PopMin-  P:points oui/non  Esc:fin",
     "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit"},
    {11, "Scrivi il numero del comune prescelto",
     E_ACUTE_CAPITAL "crit le numero qui correspond " A_GRAVE " la commune choisie",
     "Write the number of the town of your choice"},
    {12, "oppure dai Invio a vuoto per continuare", "ou donne seulement Envoi, pour continuer",
     "or hit Enter alone to continue"},
    {13, "Numero del comune:", "Numero de la commune:", "Town number:"},
    {14, "Errore nella fase di inizializzazione della grafica", "Erreur dans la grafique",
     "Error in graphics initialization"},
    {15, "La parte grafica di questo programma richiede una scheda",
     "La grafique de ce programme demande un video du type",
     "Graphics of this program require a CGA, EGA, Hercules"},
    {16, "CGA, EGA, Hercules o VGA. Verificare anche che TUTTI i file di",
     "CGA, EGA, Hercules ou VGA. Verifier aussi que tous les",
     "or VGA card. Please verify also that all the files are"},
    {17, "BRUVEX siano contenuti nella stessa directory.",
     "fichiers de BRUVEX soient contenus dans la m" E_CIRCUMFLEX "me directory",
     "present, and in the same directory"},
    {18, "Provare anche a dare il comando: BRUVEX /scheda", "Essayer avec: BRUVEX /video",
     "Try running the program with: BRUVEX card"},
    {19, "dove scheda " E_GRAVE " l'iniziale di: Cga Ega Hercules Vga",
     "ou video est la lettre initiale du type: Cga Ega Hercules Vga",
     "where card can be one of the following: CGA, EGA, HER, VGA"},
    {20, "Premere un tasto per continuare", "Appuyer sur une touche pour continuer", "Hit a key to continue"},
    {21, "I", "I", "I"},
    {22, "T", "A", "G"},
    {23, TITLE, TITLE, TITLE},
    {24, "Parametri disponibili:", "Param" E_GRAVE "tres:", "Parameters:"},
    {25, "/C      Scheda video Cga", "/C      Fiche video Cga", "/C      video Cga"},
    {26, "/H      Scheda video Hercules", "/H      Fiche video Hercules", "/H      video Hercules"},
    {27, "/E      Scheda video Ega", "/E      Fiche video Ega", "/E      video Ega"},
    {28, "/V      Scheda video Vga", "/V      Fiche video Vga", "/V      video Vga"},
    {29, "/IT     Lingua italiana", "/IT     Langue italienne", "/IT     Italian language"},
    {30, "/FR     Lingua francese", "/FR     Langue fran" C_CEDILLA "aise", "/FR     French language"},
    {31, "/EN     Lingua inglese", "/EN     Langue anglaise", "/EN     English language"},
    {32, "/Fn     Colore testo 0-7", "/Fn     Couleur du texte 0-7", "/Fn     Text color 0-7"},
    {33, "/Bn     Colore sfondo 0-7", "/Bn     Couleur de l'" E_ACUTE "cran 0-7", "/Bn     Background color 0-7"},
    {34, "/NM     Non usa il mouse", "/NM     Pas de mouse", "/NM     Don't use mouse"},
    {42, VERTICAL_LINE "             Superficie:", VERTICAL_LINE "                Surface:",
     VERTICAL_LINE "              Area kmq.:"},
    {43, VERTICAL_LINE "             Altitudine:", VERTICAL_LINE "               Altitude:",
     VERTICAL_LINE "            Altitude m.:"},
    {44, VERTICAL_LINE "            Popolazione:", VERTICAL_LINE "              Habitants:",
     VERTICAL_LINE "               Dwellers:"},
    {45, "Geografia mancante", "G" E_ACUTE "ographie absente", "No geography file"},
    {46, "Geografia danneggiata", "G" E_ACUTE "ographie endommag" E_ACUTE "e", "Geography file damaged"},
};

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

}  // namespace app
