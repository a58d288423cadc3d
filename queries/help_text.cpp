#include "queries/help_text.h"

#include <string>

#include "queries/build_info.h"
#include "settings/settings.h"

namespace queries {
namespace {

const char* InLanguage(const char* italian, const char* french, const char* english) {
  switch (settings::CurrentLanguage()) {
    case settings::Language::Italian:
      return italian;
    case settings::Language::French:
      return french;
    case settings::Language::English:
      break;
  }
  return english;
}

constexpr const char* kHelpEnglish = R"(Usage: bruvex [QUERY] [--json | --csv] [/IT | /FR | /EN]

Without a query, bruvex opens its menu. A query prints its answer and ends:

  --find NAME           the entry of that name: exactly as typed (as F1), else
                        as the data write names (forlì: FORLI'), letters and
                        digits only (l aquila), each side of / or " - ",
                        S. STA. SS. as SAN SANTO SANTA SANT' SANTA SANTI, and
                        last the whole words in order (reggio calabria)
  --list FRAGMENT       every entry whose name holds FRAGMENT (as F2)
  --near LOCATOR        the town nearest to the centre of a locator, and
  --near LAT LON        the town nearest to a point, by great-circle distance,
                        with its distance (km) and bearing from the point
         --menu-box     the menu's own F3/F4 answer (5 x 5 subsquares)
  --locator LAT LON     the locator of a point (six characters), and the centre
         --precision N  of its cell; N = 4, 6, 8 or 10 characters
  --position LOCATOR    the centre of a locator's cell
  --distance LOC1 LOC2  great-circle distance (km, miles) and bearings there
                        and back between two cell centres (sphere of 6371 km)
  --where LOCATOR       the comune that holds the centre of a locator, and
  --where LAT LON       the comune that holds a point: its ISTAT code,
                        today's province and region, the nearest seat of a
                        comune; at sea or abroad, the comune nearest (exit 1)
  --square LOCATOR      every province and comune a locator's cell covers,
                        each with its share of the cell, and the sea and the
                        land abroad: each list totals 100.0 with them
  --help, -h            this text
  --version             the version, the data's edition and the build options

In place of its arguments, '-' has a query read them from standard input, one
query a line (two locators a line for --distance), and print one answer a line.
A word that takes a value may take it after '=' (--precision=8, --find=forlì);
after --, every word is an argument (--find -- --odd). Words are never
abbreviated.

Names are in UTF-8, case does not matter. A LOCATOR has 4, 6, 8 or 10
characters (JN61, JN61FV, JN61FV12, JN61FV12AB). LAT and LON are decimal
degrees (41.8958) or degrees, minutes and seconds (41d53m45s, 41:53:45), with
a leading '-' or a trailing S or W for south and west.

  --json    one JSON object per entry (an array for --list; JSON Lines for '-')
  --csv     a header line, then one row per entry

The answers are in UTF-8, in the language of /IT, /FR or /EN, else of the
locale. The data files bruvex.xxx and bruvex.yyy, and the area file bruvex.are
of --where and --square, are looked for as the menu looks for them: the
current directory, PATH, APPEND, the installed directory.

Exit codes: 0 answered; 1 nothing found; 2 a malformed query or a data file
that cannot be found; 3 several entries answer --find (they are listed);
4 the answer could not be written; 5 the program's own tables are damaged.
A batch ends with 0 when every line was answered, else with the worst of
2, 1 and 3 (in that order). Messages go to standard error, one line each.

The menu runs in the terminal (--terminal), in a desktop window (--window) or
headless from a script (--headless, --keys SCRIPT, --script FILE); bruvex /?
lists its options, and man bruvex tells the rest. In its maps the key G shows
the coastlines, lake shores and national borders; --geography starts with them.
The key B shows the borders of the provinces (of the comuni too at 1 to 3
subsquares); --boundaries starts with them.
--snap-aspect writes a script's PNG snapshots at 4:3 on every adapter. The
menu ends with 2 also on a terminal that cannot place the cursor (TERM=dumb)
or a display that cannot be reached, with 4 when a snapshot cannot be written,
with 6 when the display or the terminal goes away.
)";

constexpr const char* kHelpItalian = R"(Uso: bruvex [RICHIESTA] [--json | --csv] [/IT | /FR | /EN]

Senza richiesta bruvex apre il suo menu. Una richiesta stampa la risposta
ed esce:

  --find NOME           la voce con quel nome: esattamente come scritta (come
                        F1), poi come i dati scrivono i nomi (forlì: FORLI'),
                        solo lettere e cifre (l aquila), ciascun lato di / o
                        " - ", S. STA. SS. come SAN SANTO SANTA SANT' SANTA
                        SANTI, e infine le parole intere in ordine
                        (reggio calabria)
  --list PARTE          ogni voce il cui nome contiene PARTE (come F2)
  --near LOCATOR        il comune più vicino al centro di un locator, e
  --near LAT LON        il comune più vicino a un punto, per distanza sul
                        cerchio massimo, con distanza (km) e azimut dal punto
         --menu-box     la risposta di F3/F4 del menu (5 x 5 sottoquadrati)
  --locator LAT LON     il locator di un punto (sei caratteri) e il centro
         --precision N  della sua cella; N = 4, 6, 8 o 10 caratteri
  --position LOCATOR    il centro della cella di un locator
  --distance LOC1 LOC2  distanza sul cerchio massimo (km, miglia) e azimut di
                        andata e ritorno fra due centri (sfera di 6371 km)
  --where LOCATOR       il comune che contiene il centro di un locator, e
  --where LAT LON       il comune che contiene un punto: codice ISTAT,
                        provincia e regione di oggi, la sede comunale più
                        vicina; in mare o all'estero, il comune più vicino
                        (codice 1)
  --square LOCATOR      ogni provincia e comune che la cella di un locator
                        copre, con la sua quota della cella, e il mare e
                        l'estero: ogni elenco somma 100.0 con loro
  --help, -h            questo testo
  --version             la versione, l'edizione dei dati e le opzioni di build

Al posto degli argomenti, '-' fa leggere a una richiesta lo standard input, una
richiesta per riga (due locator per riga per --distance), e stampa una risposta
per riga. Una parola che vuole un valore può averlo dopo '=' (--precision=8,
--find=forlì); dopo --, ogni parola è un argomento (--find -- --strano). Le
parole non si abbreviano mai.

I nomi sono in UTF-8, maiuscole e minuscole non contano. Un LOCATOR ha 4, 6, 8
o 10 caratteri (JN61, JN61FV, JN61FV12, JN61FV12AB). LAT e LON sono gradi
decimali (41.8958) o gradi, primi e secondi (41d53m45s, 41:53:45), con un '-'
davanti o una S o W in fondo per sud e ovest.

  --json    un oggetto JSON per voce (un array per --list; JSON Lines per '-')
  --csv     una riga d'intestazione, poi una riga per voce

Le risposte sono in UTF-8, nella lingua di /IT, /FR o /EN, altrimenti del
locale. I file di dati bruvex.xxx e bruvex.yyy, e il file delle aree
bruvex.are di --where e --square, si cercano come li cerca il menu: la
directory corrente, PATH, APPEND, la directory d'installazione.

Codici d'uscita: 0 risposta data; 1 nulla trovato; 2 richiesta malformata o
file di dati introvabile; 3 più voci rispondono a --find (sono elencate); 4 la
risposta non si è potuta scrivere; 5 le tabelle interne sono danneggiate.
Un lotto esce con 0 se ogni riga ha avuto risposta, altrimenti con il peggiore
fra 2, 1 e 3 (in quest'ordine). I messaggi vanno sullo standard error.

Il menu gira nel terminale (--terminal), in una finestra (--window) o senza
schermo da uno script (--headless, --keys SCRIPT, --script FILE); bruvex /?
elenca le sue opzioni, e man bruvex dice il resto. Nelle mappe il tasto G
mostra coste, rive dei laghi e confini di stato; --geography li accende subito.
Il tasto B mostra i confini delle province (anche dei comuni da 1 a 3
sottoquadrati); --boundaries li accende subito.
--snap-aspect scrive le immagini PNG di un copione in 4:3 su ogni scheda. Il
menu esce con 2 anche su un terminale che non sa posizionare il cursore
(TERM=dumb) o con uno schermo irraggiungibile, con 4 se una schermata non si
può scrivere, con 6 se lo schermo o il terminale sparisce.
)";

constexpr const char* kHelpFrench = R"(Usage : bruvex [REQUÊTE] [--json | --csv] [/IT | /FR | /EN]

Sans requête, bruvex ouvre son menu. Une requête imprime sa réponse et finit :

  --find NOM            l'entrée de ce nom : exactement comme tapé (comme F1),
                        puis comme les données écrivent les noms (forlì :
                        FORLI'), lettres et chiffres seuls (l aquila), chaque
                        côté de / ou " - ", S. STA. SS. en SAN SANTO SANTA
                        SANT' SANTA SANTI, enfin les mots entiers dans l'ordre
  --list FRAGMENT       chaque entrée dont le nom contient FRAGMENT (comme F2)
  --near LOCATOR        la commune la plus proche du centre d'un locator, et
  --near LAT LON        la commune la plus proche d'un point, par distance
                        orthodromique, avec distance (km) et azimut depuis
                        le point
         --menu-box     la réponse de F3/F4 du menu (5 x 5 sous-carrés)
  --locator LAT LON     le locator d'un point (six caractères) et le centre de
         --precision N  sa case ; N = 4, 6, 8 ou 10 caractères
  --position LOCATOR    le centre de la case d'un locator
  --distance LOC1 LOC2  distance orthodromique (km, miles) et azimuts aller et
                        retour entre deux centres, sur une sphère de 6371 km
  --where LOCATOR       la commune qui contient le centre d'un locator, et
  --where LAT LON       la commune qui contient un point : code ISTAT,
                        province et région d'aujourd'hui, le chef-lieu le
                        plus proche ; en mer ou à l'étranger, la commune la
                        plus proche (code 1)
  --square LOCATOR      chaque province et commune que la case d'un locator
                        couvre, avec sa part de la case, et la mer et
                        l'étranger : chaque liste fait 100.0 avec eux
  --help, -h            ce texte
  --version             la version, l'édition des données, les options de build

À la place de ses arguments, '-' fait lire à une requête l'entrée standard, une
requête par ligne (deux locators par ligne pour --distance), et imprime une
réponse par ligne. Un mot qui prend une valeur peut la recevoir après '='
(--precision=8, --find=forlì) ; après --, chaque mot est un argument
(--find -- --bizarre). Les mots ne s'abrègent jamais.

Les noms sont en UTF-8, la casse ne compte pas. Un LOCATOR a 4, 6, 8 ou 10
caractères (JN61, JN61FV, JN61FV12, JN61FV12AB). LAT et LON sont des degrés
décimaux (41.8958) ou des degrés, minutes et secondes (41d53m45s, 41:53:45),
avec un '-' devant ou un S ou W derrière pour le sud et l'ouest.

  --json    un objet JSON par entrée (un tableau pour --list ; JSON Lines
            pour '-')
  --csv     une ligne d'en-tête, puis une ligne par entrée

Les réponses sont en UTF-8, dans la langue de /IT, /FR ou /EN, sinon de la
locale. Les fichiers de données bruvex.xxx et bruvex.yyy, et le fichier des
aires bruvex.are de --where et --square, sont cherchés comme le menu les
cherche : le répertoire courant, PATH, APPEND, le répertoire installé.

Codes de sortie : 0 réponse donnée ; 1 rien trouvé ; 2 requête mal formée ou
fichier de données introuvable ; 3 plusieurs entrées répondent à --find (elles
sont listées) ; 4 la réponse n'a pu être écrite ; 5 les tables internes sont
endommagées. Un lot finit par 0 si chaque ligne a eu sa réponse, sinon par le
pire de 2, 1 et 3 (dans cet ordre). Les messages vont sur l'erreur standard.

Le menu tourne dans le terminal (--terminal), dans une fenêtre (--window) ou
sans écran depuis un script (--headless, --keys SCRIPT, --script FILE) ;
bruvex /? liste ses options, et man bruvex dit le reste. Dans les cartes, la
touche G montre côtes, rives des lacs et frontières ; --geography les affiche
dès le départ. La touche B montre les limites des provinces (des communes aussi
de 1 à 3 sous-carrés) ; --boundaries les affiche dès le départ. --snap-aspect
écrit les images PNG d'un script en 4:3 sur chaque carte graphique. Le menu
finit par 2 aussi sur un terminal qui ne sait pas placer le curseur (TERM=dumb)
ou avec un écran injoignable, par 4 si un écran ne peut être écrit, par 6 si
l'écran ou le terminal disparaît.
)";

}  // namespace

std::string HelpText() { return InLanguage(kHelpItalian, kHelpFrench, kHelpEnglish); }

std::string VersionText() {
  return std::string("bruvex ") + BRUVEX_VERSION + "\n" + InLanguage("dati: ", "donn\xC3\xA9" "es : ", "data: ") +
         BRUVEX_DATA_EDITION + "\n" + InLanguage("build: ", "build : ", "build: ") + BRUVEX_BUILD_OPTIONS + "\n";
}

}  // namespace queries
