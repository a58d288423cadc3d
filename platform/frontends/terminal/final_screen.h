// What stays on the terminal after the program ends: the text it left on
// its screen, as plain lines.
#pragma once

#include <string>

#include "platform/pc/virtual_pc.h"

namespace terminal {

// The rows from the top down to the last non-blank one, trailing blanks
// trimmed, as UTF-8 lines; empty for a blank screen.
std::string FinalScreenText(const pc::VirtualPc& machine);

}  // namespace terminal
