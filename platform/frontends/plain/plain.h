// The front end when there is no terminal to run the menu on (standard
// output or input is not one, and no front end was chosen): start-up runs
// as anywhere else, and what it leaves on the screen (the start-up line,
// the option list of /?, a start-up failure) is written to standard output
// as plain lines when the program ends. The menu itself needs input: when
// the program first waits for it, the front end hands over to the one that
// takeOver makes (the desktop window, say), or ends the program with a
// message and exit code 2 when there is none.
#pragma once

#include <functional>
#include <string>

#include "platform/host/host.h"

namespace plain {

// Null with error set when no front end can take over; an empty TakeOver
// means none ever can.
using TakeOver = std::function<host::FrontEnd*(std::string& error)>;

// refusal, when not empty, is the line written when nothing can take over.
host::FrontEnd* MakePlainFrontEnd(TakeOver takeOver, std::string refusal = {});

}  // namespace plain
