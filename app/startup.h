// Start-up, the command loop and shutdown of the menu program.
#pragma once

#include <cstdint>

namespace app {

extern uint8_t StartAttribute;

void StartUp();            // ends the program on any start-up failure
void RunCommandLoop();     // until Esc
[[noreturn]] void ShutDown();

}  // namespace app
