// The terminal front end: the text screen on the terminal's alternate
// screen, the graphics modes as sixel images where the terminal shows them,
// keys and mouse decoded from the terminal's byte stream.
#pragma once

#include "platform/host/host.h"

namespace terminal {

struct TerminalOptions {
  // Auto: sixel when the terminal's device attributes list it.
  enum class Sixel : uint8_t { Auto, On, Off } sixel = Sixel::Auto;
};

// Null when standard input or output is not a terminal.
host::FrontEnd* MakeTerminalFrontEnd(const TerminalOptions& options);

// False for a terminal that cannot place the cursor (TERM unset, empty or
// "dumb": a shell inside an editor, a serial console), where the full
// screen would come out as a heap of escape sequences.
bool AddressesTheCursor(const char* term);

// The line that says why the menu cannot run on such a terminal.
inline constexpr char kNoCursorAddressing[] =
    "bruvex: this terminal (TERM=%s) cannot place the cursor, which the menu needs: "
    "use bruvex --window, or a query from the command line (bruvex --help lists them)";

}  // namespace terminal
