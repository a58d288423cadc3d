// The terminal's modes while the program owns it: raw input, alternate
// screen, mouse reports; and the signal handling that gives the terminal
// back however the process ends or stops.
#pragma once

namespace terminal {

// Saves the terminal's settings, switches to raw mode and the alternate
// screen with mouse reports, and installs the signal handlers. Resize and
// resume are announced on wakeFd ('w' resized, 'c' repaint). False when
// the terminal cannot be set up.
bool EnterSession(int wakeFd);

// Gives everything back as it was found; safe to call more than once.
void LeaveSession();

bool SessionActive();

}  // namespace terminal
