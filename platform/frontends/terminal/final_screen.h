// What stays on the terminal after the program ends: the text it left on
// its screen, as plain lines.
#pragma once

#include <string>

#include "platform/pc/virtual_pc.h"

namespace terminal {

// The rows from the top down to the last non-blank one, or to the last one
// above the cursor when that is lower (the cursor's own row too when the
// cursor is not at its start), trailing blanks trimmed, as UTF-8 lines;
// empty for a blank screen with the cursor at its top left.
std::string FinalScreenText(const pc::VirtualPc& machine);

}  // namespace terminal
