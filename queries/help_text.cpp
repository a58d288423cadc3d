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
                        as the data write names (forlì: FORLI'), by its
                        letters and digits (l aquila; vols, voels: VÖLS), as
                        an exonym (Florence, Trst), each side of / or " - ",
                        by the official name of a comune (bolzano bozen),
                        S S. STA STO SS ST SANKT written out (at most 64
                        readings), its whole words in order (reggio emilia),
                        last with a province after it (castro (le), castro
                        le, castro, lecce); or an ISTAT or cadastral code
                        (058091, H501). A town wins over a locality spelt
                        with its letters (rosa: ROSA' VI)
  --list FRAGMENT       every entry whose name holds FRAGMENT (as F2)
  --near LOCATOR        the town nearest to the centre of a locator, and
  --near LAT LON        the town nearest to a point, by great-circle distance,
                        with its distance (km) and bearing from the point
         --menu-box     the menu's own F3/F4 answer (5 x 5 subsquares)
  --locator LAT LON     the locator of a point (six characters), and the centre
         --precision N  of its cell; N = 4, 6, 8, 10 or 12 characters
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

  --from LOCATOR | LAT LON  with --find, --list, --near, --where: the distance
                        (km) and bearing from there to every answer (for
                        --where, to the point asked)

For radio logbooks (ADI files; '-' reads standard input):

  --adif LOG            the log on standard output with STATE (the province
                        on the QSO's date), APP_BRUVEX_STATES (a cell across
                        provinces, or no source for that date),
                        APP_BRUVEX_COMUNE, APP_BRUVEX_SOURCE and DISTANCE
                        added where absent; nothing else changes. A summary
                        on standard error; malformed records are copied and
                        named (exit code 2)
         --from ...     the other end of DISTANCE when the record has none
         --dry-run      the summary alone
  --awards LOG          the province award (HF 160-10 m, from 2 June 1948):
                        worked and confirmed by band and mode, the missing
                        provinces, the log extract, the comuni
         --png FILE     the same as a picture of Italy (/V /E /C /H)
         --squares      with --png: the grid squares worked

In place of its arguments, '-' has a query read them from standard input, one
query a line (two locators a line for --distance), and print one answer a line.
A blank line or one starting with '#' is passed over (status skipped); a line
that is not UTF-8 is read as Windows-1252 (encoding); a line longer than
64 KiB is an error line, and the batch goes on. A word that takes a value may
take it after '=' (--precision=8, --find=forlì); after --, every word is an
argument (--find -- --odd). Words are never abbreviated.

Names are in UTF-8, case does not matter. A LOCATOR has 4, 6, 8, 10 or 12
characters (JN61, JN61FV, JN61FV12, JN61FV12AB, JN61FV12AB34). LAT and LON
are decimal degrees (41.8958, or 41,8958) or degrees, minutes and seconds
(41d53m45s, 41:53:45), with a leading '-' or a trailing S or W for south and
west.

  --json    one JSON object per entry (an array for --list; JSON Lines for '-')
  --csv     a header line, then one row per entry

Entries answer with today's province and region (Monza e della Brianza (MB)
Lombardia); JSON and CSV add provinceCode, provinceName, region, istatCode (a
comune's six digits) and comune (the comune an entry is or lies in), null at
sea. --find, --list, --near and --where need bruvex.ita beside bruvex.xxx and
bruvex.yyy; --where, --square, --adif and --awards need the area file
bruvex.are too.

The answers are in UTF-8, in the language of /IT, /FR or /EN, else of the
locale; Italian and French text writes decimals with a comma. The data files
bruvex.xxx, bruvex.yyy and bruvex.ita are looked for as the menu looks for its
files: the current directory, PATH, APPEND, the installed directory.

The menu runs in the terminal (--terminal), in a desktop window (--window) or
headless from a script (--headless, --keys SCRIPT, --script FILE; 1 MiB of
scripts in all); bruvex /? lists its options, and man bruvex tells the rest.
In its maps the key G shows the coastlines, lake shores and national borders;
--geography starts with them. B shows the borders of the provinces (of the
comuni too at 1 to 3 subsquares); --boundaries starts with them. N writes the
names in order of importance, none over another (--declutter starts with it),
and H leaves out the localities.
--snap-aspect writes a script's PNG snapshots at 4:3 on every adapter.

Exit codes, of the queries and of the menu:
  0      answered; the menu ended by Esc, or could not register a graphics
         driver or font
  1      nothing found (for --where a point at sea or abroad, for --square a
         cell of no comune); the menu's option list (/?), or its names file
         missing
  2      a malformed query, input or environment: an unknown word, a word
         without its argument, not a locator or an angle, an empty name, a
         malformed batch line (longer than 64 KiB among them), a data file a
         query cannot find, the area file of --where, --square, --adif and
         --awards missing or damaged; the menu's points file missing, a
         malformed script or front-end word, no terminal and no display, a
         terminal that cannot place the cursor (TERM=dumb), a display that
         cannot be reached or does not answer within 5 s, a map larger than
         the memory;
         a malformed record of an ADI log (--adif, --awards: copied and
         named), a log that cannot be read
  3      several entries answer --find (they are listed); the menu's own
         tables damaged
  4      an answer, a snapshot or the picture of --awards --png could not be
         written
  5      a query's own tables damaged
  6      the display or the terminal went away during a session
  100    a data file read past its end, or holding fewer than two records or
         more than 32768
  other  the system's error number of a failed open, seek or read of a data
         file, or of the menu's lines not written to standard output
A batch ends with 0 when every line was answered or passed over, else with
the worst of 2, 1 and 3 (in that order). Messages go to standard error, one
line each, what they repeat of the input with its controls as \u001b.
)";

constexpr const char* kHelpItalian = R"(Uso: bruvex [RICHIESTA] [--json | --csv] [/IT | /FR | /EN]

Senza richiesta bruvex apre il suo menu. Una richiesta stampa la risposta
ed esce:

  --find NOME           la voce con quel nome: esattamente come scritta (come
                        F1), poi come i dati scrivono i nomi (forlì: FORLI'),
                        per lettere e cifre (l aquila; vols, voels: VÖLS),
                        come esonimo (Florence, Trst), ciascun lato di / o
                        " - ", per il nome ufficiale di un comune (bolzano
                        bozen), S S. STA STO SS ST SANKT per esteso (al più 64
                        letture), le parole intere in ordine (reggio emilia),
                        infine con una provincia dopo il nome (castro (le),
                        castro le, castro, lecce); o un codice ISTAT o
                        catastale (058091, H501). Un comune vince su una
                        località scritta con le sue lettere (rosa: ROSA' VI)
  --list PARTE          ogni voce il cui nome contiene PARTE (come F2)
  --near LOCATOR        il comune più vicino al centro di un locator, e
  --near LAT LON        il comune più vicino a un punto, per distanza sul
                        cerchio massimo, con distanza (km) e azimut dal punto
         --menu-box     la risposta di F3/F4 del menu (5 x 5 sottoquadrati)
  --locator LAT LON     il locator di un punto (sei caratteri) e il centro
         --precision N  della sua cella; N = 4, 6, 8, 10 o 12 caratteri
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
                        l'estero: ogni elenco somma 100,0 con loro
  --help, -h            questo testo
  --version             la versione, l'edizione dei dati e le opzioni di build

  --from LOCATOR | LAT LON  con --find, --list, --near, --where: distanza (km)
                        e azimut da lì a ogni risposta (per --where, al punto
                        chiesto)

Per i registri di stazione (file ADI; '-' legge lo standard input):

  --adif REGISTRO       il registro sullo standard output con STATE (la
                        provincia alla data del QSO), APP_BRUVEX_STATES (una
                        cella fra più province, o nessuna fonte per la data),
                        APP_BRUVEX_COMUNE, APP_BRUVEX_SOURCE e DISTANCE
                        aggiunti dove mancano; nient'altro cambia. Un
                        riepilogo sullo standard error; i record malformati
                        sono copiati e indicati (codice d'uscita 2)
         --from ...     l'altro capo di DISTANCE se il record non lo ha
         --dry-run      solo il riepilogo
  --awards REGISTRO     il diploma delle province (HF 160-10 m, dal 2 giugno
                        1948): lavorate e confermate per banda e modo, le
                        province mancanti, l'estratto del log, i comuni
         --png FILE     lo stesso come immagine dell'Italia (/V /E /C /H)
         --squares      con --png: i quadrati lavorati

Al posto degli argomenti, '-' fa leggere a una richiesta lo standard input, una
richiesta per riga (due locator per riga per --distance), e stampa una risposta
per riga. Una riga vuota o che comincia con '#' si salta (stato skipped); una
riga che non è UTF-8 si legge come Windows-1252 (encoding); una riga di oltre
64 KiB è una riga d'errore, e il lotto prosegue. Una parola che vuole un valore
può averlo dopo '=' (--precision=8, --find=forlì); dopo --, ogni parola è un
argomento (--find -- --strano). Le parole non si abbreviano mai.

I nomi sono in UTF-8, maiuscole e minuscole non contano. Un LOCATOR ha 4, 6, 8,
10 o 12 caratteri (JN61, JN61FV, JN61FV12, JN61FV12AB, JN61FV12AB34). LAT e
LON sono gradi decimali (41,8958, o 41.8958) o gradi, primi e secondi
(41d53m45s, 41:53:45), con un '-' davanti o una S o W in fondo per sud e ovest.

  --json    un oggetto JSON per voce (un array per --list; JSON Lines per '-')
  --csv     una riga d'intestazione, poi una riga per voce

Le voci rispondono con la provincia e la regione di oggi (Monza e della
Brianza (MB) Lombardia); JSON e CSV aggiungono provinceCode, provinceName,
region, istatCode (le sei cifre di un comune) e comune (il comune che la voce
è o in cui si trova), null in mare. --find, --list, --near e --where vogliono
bruvex.ita oltre a bruvex.xxx e bruvex.yyy; --where, --square, --adif e
--awards anche il file delle aree bruvex.are.

Le risposte sono in UTF-8, nella lingua di /IT, /FR o /EN, altrimenti del
locale; il testo in italiano e in francese scrive i decimali con la virgola.
I file di dati bruvex.xxx, bruvex.yyy e bruvex.ita si cercano come il menu
cerca i suoi: la directory corrente, PATH, APPEND, la directory
d'installazione.

Il menu gira nel terminale (--terminal), in una finestra (--window) o senza
schermo da uno script (--headless, --keys SCRIPT, --script FILE; 1 MiB di
script in tutto); bruvex /? elenca le sue opzioni, e man bruvex dice il resto.
Nelle mappe il tasto G mostra coste, rive dei laghi e confini di stato;
--geography li accende subito. B mostra i confini delle province (anche dei
comuni da 1 a 3 sottoquadrati); --boundaries li accende subito. N scrive i
nomi in ordine d'importanza, nessuno sopra un altro (--declutter comincia
così), e H toglie le località.
--snap-aspect scrive le immagini PNG di un copione in 4:3 su ogni scheda.

Codici d'uscita, delle richieste e del menu:
  0      risposta data; il menu chiuso con Esc, o senza poter registrare un
         driver grafico o un font
  1      nulla trovato (per --where un punto in mare o all'estero, per
         --square una cella senza comuni); l'elenco delle opzioni del menu
         (/?), o il suo file dei nomi mancante
  2      richiesta, input o ambiente malformati: una parola sconosciuta, una
         parola senza il suo argomento, un locator o un angolo non validi, un
         nome vuoto, una riga malformata di un lotto (anche oltre 64 KiB), un
         file di dati che una richiesta non trova, il file delle aree di
         --where, --square, --adif e --awards mancante o danneggiato; il
         file dei punti del menu mancante, uno script o una parola
         d'interfaccia malformati, né terminale né schermo, un terminale che
         non sa posizionare il cursore (TERM=dumb), uno schermo
         irraggiungibile o muto per 5 s, una mappa più grande della memoria;
         un record malformato di un registro ADI (--adif, --awards: copiato e
         indicato), un registro illeggibile
  3      più voci rispondono a --find (sono elencate); le tabelle interne del
         menu danneggiate
  4      una risposta, una schermata o l'immagine di --awards --png non si è
         potuta scrivere
  5      le tabelle interne di una richiesta danneggiate
  6      lo schermo o il terminale è sparito durante una sessione
  100    un file di dati letto oltre la fine, o con meno di due o più di
         32768 record
  altro  il numero d'errore del sistema per un'apertura, un posizionamento o
         una lettura fallita di un file di dati, o per le righe del menu non
         scritte sullo standard output
Un lotto esce con 0 se ogni riga ha avuto risposta o è stata saltata,
altrimenti con il peggiore fra 2, 1 e 3 (in quest'ordine). I messaggi vanno
sullo standard error, una riga ciascuno, con i caratteri di controllo
dell'input ripetuti come \u001b.
)";

constexpr const char* kHelpFrench = R"(Usage : bruvex [REQUÊTE] [--json | --csv] [/IT | /FR | /EN]

Sans requête, bruvex ouvre son menu. Une requête imprime sa réponse et finit :

  --find NOM            l'entrée de ce nom : exactement comme tapé (comme F1),
                        puis comme les données écrivent les noms (forlì :
                        FORLI'), par ses lettres et chiffres (l aquila ; vols,
                        voels : VÖLS), comme exonyme (Florence, Trst), chaque
                        côté de / ou " - ", par le nom officiel d'une commune
                        (bolzano bozen), S S. STA STO SS ST SANKT en toutes
                        lettres (64 lectures au plus), les mots entiers dans
                        l'ordre (reggio emilia), enfin avec une province après
                        le nom (castro (le), castro le, castro, lecce) ; ou un
                        code ISTAT ou cadastral (058091, H501). Une commune
                        l'emporte sur une localité aux mêmes lettres (rosa :
                        ROSA' VI)
  --list FRAGMENT       chaque entrée dont le nom contient FRAGMENT (comme F2)
  --near LOCATOR        la commune la plus proche du centre d'un locator, et
  --near LAT LON        la commune la plus proche d'un point, par distance
                        orthodromique, avec distance (km) et azimut depuis
                        le point
         --menu-box     la réponse de F3/F4 du menu (5 x 5 sous-carrés)
  --locator LAT LON     le locator d'un point (six caractères) et le centre de
         --precision N  sa case ; N = 4, 6, 8, 10 ou 12 caractères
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
                        l'étranger : chaque liste fait 100,0 avec eux
  --help, -h            ce texte
  --version             la version, l'édition des données, les options de build

  --from LOCATOR | LAT LON  avec --find, --list, --near, --where : distance
                        (km) et azimut de là à chaque réponse (pour --where,
                        au point demandé)

Pour les journaux de trafic (fichiers ADI ; '-' lit l'entrée standard) :

  --adif JOURNAL        le journal sur la sortie standard avec STATE (la
                        province à la date du QSO), APP_BRUVEX_STATES (une
                        case sur plusieurs provinces, ou aucune source pour
                        la date), APP_BRUVEX_COMUNE, APP_BRUVEX_SOURCE et
                        DISTANCE ajoutés là où ils manquent ; rien d'autre ne
                        change. Un bilan sur l'erreur standard ; les
                        enregistrements mal formés sont recopiés et nommés
                        (code de sortie 2)
         --from ...     l'autre bout de DISTANCE quand l'enregistrement n'en
                        a pas
         --dry-run      le bilan seul
  --awards JOURNAL      le diplôme des provinces (HF 160-10 m, depuis le
                        2 juin 1948) : contactées et confirmées par bande et
                        mode, les provinces manquantes, l'extrait du journal,
                        les communes
         --png FICHIER  la même chose en image de l'Italie (/V /E /C /H)
         --squares      avec --png : les carrés contactés

À la place de ses arguments, '-' fait lire à une requête l'entrée standard, une
requête par ligne (deux locators par ligne pour --distance), et imprime une
réponse par ligne. Une ligne vide ou qui commence par '#' est passée (état
skipped) ; une ligne qui n'est pas en UTF-8 est lue en Windows-1252
(encoding) ; une ligne de plus de 64 Kio est une ligne d'erreur, et le lot
continue. Un mot qui prend une valeur peut la recevoir après '='
(--precision=8, --find=forlì) ; après --, chaque mot est un argument
(--find -- --bizarre). Les mots ne s'abrègent jamais.

Les noms sont en UTF-8, la casse ne compte pas. Un LOCATOR a 4, 6, 8, 10 ou
12 caractères (JN61, JN61FV, JN61FV12, JN61FV12AB, JN61FV12AB34). LAT et LON
sont des degrés décimaux (41,8958, ou 41.8958) ou des degrés, minutes et
secondes (41d53m45s, 41:53:45), avec un '-' devant ou un S ou W derrière pour
le sud et l'ouest.

  --json    un objet JSON par entrée (un tableau pour --list ; JSON Lines
            pour '-')
  --csv     une ligne d'en-tête, puis une ligne par entrée

Les entrées répondent avec la province et la région d'aujourd'hui (Monza e
della Brianza (MB) Lombardia) ; JSON et CSV ajoutent provinceCode,
provinceName, region, istatCode (les six chiffres d'une commune) et comune (la
commune que l'entrée est ou où elle se trouve), null en mer. --find, --list,
--near et --where veulent bruvex.ita en plus de bruvex.xxx et bruvex.yyy ;
--where, --square, --adif et --awards aussi le fichier des aires bruvex.are.

Les réponses sont en UTF-8, dans la langue de /IT, /FR ou /EN, sinon de la
locale ; le texte en français et en italien écrit les décimales avec une
virgule. Les fichiers de données bruvex.xxx, bruvex.yyy et bruvex.ita sont
cherchés comme le menu cherche les siens : le répertoire courant, PATH, APPEND,
le répertoire installé.

Le menu tourne dans le terminal (--terminal), dans une fenêtre (--window) ou
sans écran depuis un script (--headless, --keys SCRIPT, --script FICHIER ;
1 Mio de scripts en tout) ; bruvex /? liste ses options, et man bruvex dit le
reste. Dans les cartes, la touche G montre côtes, rives des lacs et
frontières ; --geography les affiche dès le départ. B montre les limites des
provinces (des communes aussi de 1 à 3 sous-carrés) ; --boundaries les affiche
dès le départ. N écrit les noms par ordre d'importance, aucun sur un autre
(--declutter commence ainsi), et H ôte les lieux-dits. --snap-aspect écrit les
images PNG d'un script en 4:3 sur chaque carte graphique.

Codes de sortie, des requêtes et du menu :
  0      réponse donnée ; le menu fini par Échap, ou sans pouvoir enregistrer
         un pilote graphique ou une police
  1      rien trouvé (pour --where un point en mer ou à l'étranger, pour
         --square une case sans commune) ; la liste des options du menu (/?),
         ou son fichier des noms introuvable
  2      requête, entrée ou environnement mal formés : un mot inconnu, un mot
         sans son argument, un locator ou un angle invalides, un nom vide,
         une ligne mal formée d'un lot (de plus de 64 Kio aussi), un fichier
         de données qu'une requête ne trouve pas, le fichier des aires de
         --where, --square, --adif et --awards introuvable ou endommagé ; le
         fichier des points du menu introuvable, un script ou un mot
         d'interface mal formés, ni terminal ni écran, un terminal qui ne sait
         pas placer le curseur (TERM=dumb), un écran injoignable ou muet
         pendant 5 s, une carte plus grande que la mémoire ; un
         enregistrement mal formé d'un journal ADI (--adif, --awards :
         recopié et nommé), un journal illisible
  3      plusieurs entrées répondent à --find (elles sont listées) ; les
         tables internes du menu endommagées
  4      une réponse, un écran ou l'image de --awards --png n'a pu être écrit
  5      les tables internes d'une requête endommagées
  6      l'écran ou le terminal a disparu pendant une session
  100    un fichier de données lu au-delà de sa fin, ou de moins de deux ou
         de plus de 32768 enregistrements
  autre  le numéro d'erreur du système d'une ouverture, d'un positionnement
         ou d'une lecture ratés d'un fichier de données, ou des lignes du
         menu non écrites sur la sortie standard
Un lot finit par 0 si chaque ligne a eu sa réponse ou a été passée, sinon par
le pire de 2, 1 et 3 (dans cet ordre). Les messages vont sur l'erreur
standard, une ligne chacun, les caractères de contrôle de l'entrée répétés
en \u001b.
)";

}  // namespace

std::string HelpText() { return InLanguage(kHelpItalian, kHelpFrench, kHelpEnglish); }

std::string VersionText() {
  return std::string("bruvex ") + BRUVEX_VERSION + "\n" + InLanguage("dati: ", "donn\xC3\xA9" "es : ", "data: ") +
         BRUVEX_DATA_EDITION + "\n" + InLanguage("build: ", "build : ", "build: ") + BRUVEX_BUILD_OPTIONS + "\n";
}

}  // namespace queries
