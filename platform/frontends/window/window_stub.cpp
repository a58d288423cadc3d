#include "platform/frontends/window/window.h"

namespace window {
host::FrontEnd* MakeWindowFrontEnd(std::string& error) {
  error = "this bruvex was built without the window front end";
  return nullptr;
}
bool WindowFrontEndBuilt() { return false; }
}  // namespace window
