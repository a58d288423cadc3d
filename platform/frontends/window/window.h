// The desktop window front end.
#pragma once

#include <string>

#include "platform/host/host.h"

namespace window {

// Null when the program was built without it, its module cannot be loaded
// or no display can be opened; error then says which.
host::FrontEnd* MakeWindowFrontEnd(std::string& error);
bool WindowFrontEndBuilt();

}  // namespace window
