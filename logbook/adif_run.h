// --adif: a log copied to standard output with the fields filled, the
// malformed records named on standard error, and the summary.
#pragma once

#include "queries/query_words.h"

namespace logbook {

// The exit code: 0, 2 for a malformed record (or a log or area file that
// cannot be read), 4 when the output could not be written.
int RunAdif(const queries::QueryWords& words);

}  // namespace logbook
