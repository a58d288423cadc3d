// Loads the desktop window front end's module, so that SDL2 and the many
// libraries under it are mapped only when a window is wanted, not at every
// start of the terminal and headless front ends.
//
// The module is found as every module of the program is (module_loader.h).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/frontends/modules/module_loader.h"
#include "platform/frontends/window/window.h"
#include "platform/frontends/window/window_frontend.h"
#include "platform/frontends/window/window_module.h"
#include "platform/frontends/window/window_layout.h"
#include "platform/frontends/window/x11_probe.h"

namespace window {
namespace {

// How long the display has to take the connection, and then to answer.
constexpr int kDisplayAnswerMs = 5000;

using Entry = decltype(&BruvexWindowModule);

// The module's calls, loaded once; false with error set if they cannot be.
bool LoadCalls(BruvexWindowCalls& calls, std::string& error) {
  const std::string path = modules::ModulePath(BRUVEX_WINDOW_MODULE_NAME);
  if (::access(path.c_str(), F_OK) != 0) {
    error = "the window front end is not installed (no " + path + "; in Debian it is the package bruvex-window)";
    return false;
  }
  std::string why;
  const auto entry = reinterpret_cast<Entry>(modules::ModuleFunction(BRUVEX_WINDOW_MODULE_NAME, kWindowModuleEntry, why));
  if (entry == nullptr) {
    error = "cannot load the window front end: " + why;
    return false;
  }
  if (entry(BRUVEX_WINDOW_INTERFACE, &calls, DisplayLostHandler()) == 0) {
    error = "cannot load the window front end: " + path + " is of another version of bruvex";
    return false;
  }
  return true;
}

}  // namespace

host::FrontEnd* MakeWindowFrontEnd(std::string& error) {
  static BruvexWindowCalls calls{};
  static bool loaded = false;
  if (!loaded && !LoadCalls(calls, error)) return nullptr;
  loaded = true;
  // A server that takes the connection and never answers would hold the
  // window library's start for ever.
  const char* display = std::getenv("DISPLAY");
  std::string why;
  if (display != nullptr && *display != '\0' && !X11DisplayAnswers(display, kDisplayAnswerMs, why)) {
    error = "cannot open a window: " + why;
    return nullptr;
  }
  const char* reason = nullptr;
  if (calls.open(kTextFrameWidth, kTextFrameHeight, &reason) == 0) {
    error = std::string("cannot open a window: ") + (reason != nullptr && *reason != '\0' ? reason : "no reason given");
    return nullptr;
  }
  return MakeWindowFrontEndWith(calls);
}

bool WindowFrontEndBuilt() { return true; }

}  // namespace window
