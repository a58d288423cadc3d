// What the window module offers the program: one factory, found by name
// once the module is loaded (window_loader.cpp). The module calls back into
// the program's own platform symbols, which the executable exports.
#pragma once

#include "platform/host/host.h"

// The front end, or null with *error saying why (no display, say); the
// text stays valid until the next call.
extern "C" host::FrontEnd* BruvexWindowFrontEnd(const char** error);

namespace window {
inline constexpr char kWindowFactoryName[] = "BruvexWindowFrontEnd";
}  // namespace window
