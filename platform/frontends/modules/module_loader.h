// Modules of the program: shared objects that link a library only some runs
// need (SDL2 for the window, libsixel for terminal graphics, libpng for
// snapshots), loaded the first time they are wanted so that the others
// never map those libraries.
#pragma once

#include <string>
#include <string_view>

namespace modules {

// The address of a function of a module (a file name such as
// "bruvex-sixel.so"), loading the module once; null with error saying why.
// A module is never looked for at a path taken from the environment: a
// program in its build tree takes the build's module, an installed one the
// module its install put beside it (<bindir>/../lib.../bruvex), else the one
// at the path configured at build time.
void* ModuleFunction(std::string_view moduleFile, const char* function, std::string& error);

// Where the module would be loaded from.
std::string ModulePath(std::string_view moduleFile);

}  // namespace modules
