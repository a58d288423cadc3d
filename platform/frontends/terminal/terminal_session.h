// The terminal's modes while the program owns it: raw input, alternate
// screen, mouse reports; and the signal handling that gives the terminal
// back however the process ends or stops.
#pragma once

namespace terminal {

// Saves the terminal's settings, switches to raw mode and the alternate
// screen, and installs the signal handlers. Resize and resume are
// announced on wakeFd ('w' resized, 'c' resumed). False when the terminal
// cannot be set up.
//
// The terminal's suspend character (Ctrl-Z) keeps working; its interrupt
// and quit characters are switched off, so Ctrl-C and Ctrl-\ arrive as keys.
// Every signal whose default action ends the process gives the terminal
// back and then ends it by that signal, unless it was ignored on entry.
bool EnterSession(int wakeFd);

// Mouse reports (button events, SGR form) on or off; off at first, and
// kept as set across a suspend.
void SetMouseReporting(bool on);

// Gives everything back as it was found; safe to call more than once.
void LeaveSession();

}  // namespace terminal
