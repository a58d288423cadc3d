// --awards: the log counted, the awards printed (text, --json, --csv) or
// drawn (--png, --squares).
#pragma once

#include "queries/query_words.h"

namespace logbook {

int RunAwards(const queries::QueryWords& words);

}  // namespace logbook
