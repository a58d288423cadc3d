// An entry of the data files as the answers of the queries hold it.
#pragma once

#include "queries/answers.h"
#include "towndb/towndb.h"

namespace queries {

// The entry of a name record and the point record it links to, the value
// shown for kind as the panel shows it.
EntryAnswer EntryOf(const towndb::NameRecord& name, const towndb::PointRecord& point, towndb::EntryKind kind);

}  // namespace queries
