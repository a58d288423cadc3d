// The session a query runs in: its settings and language, and the data
// files with the names the searches read. No text screen, keyboard or form
// runtime starts for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "towndb/search/searches.h"

namespace queries {

// The settings of the options (the menu's, but for its help screen) and
// the language: of /IT, /FR or /EN, else of the locale.
void StartSession(const std::vector<std::string>& optionWords);
// Empty when the two town files and bruvex.ita are open; else the message
// to report. A damaged town file ends the program as it ends the menu; a
// missing or damaged bruvex.ita is only reported.
std::string OpenDataFiles();
void CloseDataFiles();

// The names the searches read: the file, or all of it held in memory for a
// batch (read at the first search that reads a name, so that a batch of no
// line reads none), with the index of their loose keys or the records alone.
void HoldNamesInMemory();
void HoldNameRecordsInMemory();
const search::NameTable& Names();
// The points the nearest-town search reads: the file, or (null) all of it
// held in memory with its grid, for a batch.
void HoldPointsInMemory();
const search::PointTable* PointsHeld();
// Every point record, read a block at a time the first time it is asked for
// (or those of the table held).
const std::vector<towndb::PointRecord>& PointRecords();
// The records whose loose key is key: from the index of the names held in
// memory, else by FindLooseKey's bisections of the file (probes: records
// already read).
std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes = {});

}  // namespace queries
