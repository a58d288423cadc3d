// The desktop window front end.
#pragma once

#include "platform/frontends/frontend.h"

namespace frontend {

// Null when the program was built without it or no display can be opened.
FrontEnd* MakeWindowFrontEnd();
bool WindowFrontEndBuilt();

}  // namespace frontend
