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

}  // namespace terminal
