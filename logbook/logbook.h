// The radio logbooks from the command line: --adif fills a log, --awards
// counts the province and comune awards and may draw them.
#pragma once

#include "settings/command_line.h"

namespace logbook {

// -1 when the command line asks for neither, or its words are at fault
// (the queries say what is wrong); otherwise runs it and returns the exit
// code.
int RunLogbookIfAsked(const settings::CommandLine& line);

}  // namespace logbook
