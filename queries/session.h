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
// Empty when both data files are open; else the message to report. A
// damaged one ends the program as it ends the menu.
std::string OpenDataFiles();
void CloseDataFiles();

// The names the searches read: the file, or all of it held in memory for a
// batch.
void HoldNamesInMemory();
const search::NameTable& Names();
// The points the nearest-town searches read: the file, or all of it held
// in memory for a batch.
void HoldPointsInMemory();
const search::PointTable& Points();

// The records whose loose key is key: from the index of the names held in
// memory, else by FindLooseKey's bisections of the file (probes: records
// already read).
std::vector<uint16_t> LooseMatches(std::string_view key, const search::NameProbes& probes = {});

}  // namespace queries
