// A log read from a file or standard input, a block at a time, into the
// ADI reader. A file that is not a regular file is refused without
// waiting on it; standard input may be a pipe.
#pragma once

#include <string>

#include "logbook/adif/adi.h"

namespace logbook {

// Reads the whole log through sink. Empty when it was read to its end (or
// sink stopped it), else what went wrong, to report.
std::string ReadLog(const std::string& path, bool standardInput, const adif::UnitSink& sink);

}  // namespace logbook
