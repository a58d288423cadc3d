// What a logbook command needs besides the log: the area file, --from,
// and the forgiving lookup of the QTH in the town files.
#pragma once

#include <string>

#include "logbook/fill_record.h"
#include "queries/query_words.h"

namespace logbook {

// A state to fill records with; empty fault when the area file is ready,
// else what to report.
FillState StartFilling(const queries::QueryWords& words, std::string& fault);
void EndFilling();
// Why the QTHs could not be looked up (the town files are missing); empty
// when they could, or none was needed.
std::string QthFault();

// The report of a malformed record.
std::string MalformedNote(const adif::Unit& unit);

}  // namespace logbook
