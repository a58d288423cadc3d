// Whether the X display a window would open on answers at all: a server
// that accepts the connection and then says nothing would otherwise hold
// the window library's start for ever.
#pragma once

#include <string>

namespace window {

// Connects to the display named (as DISPLAY writes it: ":0", "host:1.0",
// "unix:2") and sends the opening of the X protocol; true once the server
// answers or the connection fails at once (the window library then says
// why). False with the reason when the connection or the first answer takes
// longer than timeoutMs each.
bool X11DisplayAnswers(const std::string& display, int timeoutMs, std::string& reason);

}  // namespace window
