// Italy as it is today for the entries the queries answer, from the side
// file bruvex.ita: the comune an entry is or lies in, its ISTAT code and
// today's province and region. Read as the answers need it, and held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "queries/answers.h"
#include "towndb/today/today.h"
#include "towndb/towndb.h"

namespace queries {

// Opens the file for a query that needs it: empty when it is ready, else
// the message for standard error (not found, unreadable or damaged).
std::string OpenTodayFile();
void CloseTodayFile();
// The message of the first failure of a read since the file was opened
// (a damaged block); empty while every read succeeded.
const std::string& TodayFailure();

// A comune (kinds 1, 2, 9) is its own comune; every other entry lies in
// the comune whose area holds its point, or in none (at sea, abroad).
// Empty when there is none or a read failed.
TodayPlace TodayPlaceOf(uint16_t nameIndex, towndb::EntryKind kind);

// Everything at once, for the searches that look at every entry: false when
// a read failed. Once held, every lookup reads the tables; a batch asks to
// hold them, and they are read at its first lookup.
void HoldTodayInMemory();
struct TodayTables {
  std::vector<today::Province> provinces;
  std::vector<today::Comune> comuni;              // by index in the file
  std::vector<today::EntryComuni> entryComuni;    // by name record
  std::vector<today::Exonym> exonyms;
};
bool LoadTodayTables();
const TodayTables& Today();

}  // namespace queries
