// The window front end over the module's calls (window_module.h).
#pragma once

#include "platform/frontends/window/window_module.h"
#include "platform/host/host.h"

namespace window {

// What the module calls when the display goes away: one line on standard
// error, exit code dos::kSessionLost.
using DisplayLostCall = void (*)(const char* reason);
DisplayLostCall DisplayLostHandler();

// The front end for a window the module has opened.
host::FrontEnd* MakeWindowFrontEndWith(const BruvexWindowCalls& calls);

}  // namespace window
