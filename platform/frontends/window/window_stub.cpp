#include "platform/frontends/window/window.h"

namespace frontend {
FrontEnd* MakeWindowFrontEnd(std::string& error) {
  error = "this bruvex was built without the window front end";
  return nullptr;
}
bool WindowFrontEndBuilt() { return false; }
}  // namespace frontend
