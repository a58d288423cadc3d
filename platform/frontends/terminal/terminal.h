// The terminal front end: the text screen on the terminal's alternate
// screen, keys decoded from the terminal's byte stream.
#pragma once

#include "platform/frontends/frontend.h"

namespace frontend {

struct TerminalOptions {
  enum class Sixel : uint8_t { Auto, On, Off } sixel = Sixel::Auto;
};

// Null when standard input or output is not a terminal.
FrontEnd* MakeTerminalFrontEnd(const TerminalOptions& options);

}  // namespace frontend
