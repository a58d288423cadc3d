// Italy as it is today, from the side file bruvex.ita beside the two menu
// files: today's provinces, the comuni of ISTAT's current list (ISTAT and
// cadastral code, official name, province, region, 2011 population), for
// every name record of the names file its own comune and the comune it lies
// in, and the exonyms (names of other languages) that lead to an entry.
//
// The file is optional: a missing or damaged one, or one built with another
// names file, is reported to the caller and never ends the program. Texts
// are UTF-8. The file is read a block at a time and never loaded whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace today {

constexpr char kTodayFileName[] = "bruvex.ita";
constexpr uint16_t kNoComune = 0xFFFF;

struct Province {
  std::string code;        // today's sigla, "MB"
  std::string name;        // as ISTAT writes it, "Monza e della Brianza"
  std::string region;      // as ISTAT writes it, "Lombardia"
  uint16_t istatCode = 0;  // 108
};

struct Comune {
  uint16_t index = kNoComune;  // in the file's comuni, which are sorted by ISTAT code
  uint32_t istat = 0;          // 58091 for 058091
  std::string cadastral;       // "H501"
  std::string name;            // official, "Bolzano/Bozen"
  uint16_t province = 0;       // index of its Province
  uint32_t population = 0;     // legal population of 2011 (summed over merged comuni)
};

// The comuni of one name record (by its index in the names file).
struct EntryComuni {
  uint16_t own = kNoComune;     // the comune the entry is (kinds 1, 2, 9)
  uint16_t liesIn = kNoComune;  // the comune whose area holds its point; none at sea or abroad
};

struct Exonym {
  std::string key;          // ExonymKey of the alias
  std::string alias;        // as written, "Florence"
  std::string language;     // ISO 639-1: "en", "fr", "de", "sl"
  uint16_t nameRecord = 0;  // index in the names file of the entry it leads to
};

enum class Result : uint8_t { Found, NotFound, Unavailable };
enum class Availability : uint8_t { Ready, Missing, Damaged };

// The key exonyms are sorted and found by: letters and digits of the
// text with their marks dropped (Š S, é E, ß SS), upper-cased, one space
// between words (any other character breaks words). "Špeter" -> "SPETER",
// "Gênes" -> "GENES", "Reggio nell'Emilia" -> "REGGIO NELL EMILIA".
std::string ExonymKey(std::string_view utf8);

// The program's file, looked for like the town files (current directory,
// PATH, APPEND, the installed data directory), opened on first use and
// checked against the names file the same search finds. Every call below
// opens it if needed; Unavailable means missing or damaged (TodayFault says
// why). A damaged block seen later makes the whole file damaged.
Availability OpenToday();
const std::string& TodayFault();
// Closes the file; the next use looks again, at the given paths when they
// are not empty (tests), else by the search.
void ResetToday(const std::string& path = {}, const std::string& namesPath = {});

uint16_t ProvinceCount();
Result ProvinceAt(uint16_t index, Province& province);
uint16_t ComuneCount();
Result ComuneAt(uint16_t index, Comune& comune);
Result FindComuneByIstat(uint32_t istat, Comune& comune);
// code: four characters, letter and three digits ("H501"); case matters.
Result FindComuneByCadastral(std::string_view code, Comune& comune);
Result ComuniOfEntry(uint16_t nameRecord, EntryComuni& comuni);
uint16_t ExonymCount();
Result ExonymAt(uint16_t index, Exonym& exonym);
// Every exonym whose key is ExonymKey(text).
Result FindExonyms(std::string_view text, std::vector<Exonym>& exonyms);

}  // namespace today
