// The front end the command line's words choose.
#pragma once

#include "platform/frontends/boot.h"
#include "settings/command_line.h"

namespace app {

frontends::BootChoice BootChoiceOf(const settings::CommandLine& line);

}  // namespace app
