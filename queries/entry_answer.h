// An entry of the data files as the answers of the queries hold it.
#pragma once

#include "queries/answers.h"
#include "towndb/towndb.h"

namespace queries {

// The entry of name record nameIndex and the point record it links to, the
// value shown for kind as the panel shows it, and where it is today (empty
// when a read of bruvex.ita fails: TodayFailure() says why).
EntryAnswer EntryOf(uint16_t nameIndex, const towndb::NameRecord& name, const towndb::PointRecord& point,
                    towndb::EntryKind kind);

}  // namespace queries
