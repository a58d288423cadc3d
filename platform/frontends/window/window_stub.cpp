#include "platform/frontends/window/window.h"

namespace frontend {
FrontEnd* MakeWindowFrontEnd() { return nullptr; }
bool WindowFrontEndBuilt() { return false; }
}  // namespace frontend
