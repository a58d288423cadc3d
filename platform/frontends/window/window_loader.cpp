// Loads the desktop window front end from its module, so that SDL2 and the
// many libraries under it are mapped only when a window is wanted, not at
// every start of the terminal and headless front ends.
//
// The module is never looked for at a path taken from the environment: a
// program in the build tree takes the module beside it in the build tree;
// an installed one takes the module where its install put it relative to
// the program (<bindir>/../lib.../bruvex, so an install moved to another
// prefix keeps working), else at the path configured at build time. Either
// way the module comes from the same build as the program.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/frontends/window/window.h"
#include "platform/frontends/window/window_module.h"
#include "platform/graphics/text_mode_font.h"
#include "platform/pc/virtual_pc.h"
#include "platform/text/cp437.h"

namespace frontend {
namespace {

using Factory = FrontEnd* (*)(const char** error);

// The platform functions that the module calls. A program takes from the
// static platform library only what it calls itself; naming them here puts
// them in every program that can load the module, which exports them. The
// test window_module_loads fails when one is missing.
struct UsedByTheModule {
  decltype(&pc::Machine) machine;
  decltype(&pc::PushKey) pushKey;
  decltype(&dos::Exit) exit;
  decltype(&cp437::FromUnicode) fromUnicode;
  decltype(&graph::TextModeGlyph) textModeGlyph;
  decltype(&NoteInput) noteInput;
};
[[gnu::used]] const UsedByTheModule kUsedByTheModule{&pc::Machine,         &pc::PushKey,          &dos::Exit,
                                                     &cp437::FromUnicode, &graph::TextModeGlyph, &NoteInput};

std::string RealPath(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) return "";
  std::string result = resolved;
  std::free(resolved);
  return result;
}

bool RunningFromBuildTree() {
  const std::string program = RealPath("/proc/self/exe");
  const std::string tree = RealPath(BRUVEX_BUILD_TREE);
  return !program.empty() && !tree.empty() && program.starts_with(tree + "/");
}

std::string ModulePath() {
  if (RunningFromBuildTree()) return BRUVEX_WINDOW_MODULE_BUILD;
  const std::string beside =
      dos::PathBesideProgram(std::string(BRUVEX_LIB_DIR_FROM_BIN) + "/" + BRUVEX_WINDOW_MODULE_NAME);
  if (!beside.empty() && ::access(beside.c_str(), R_OK) == 0) return beside;
  return BRUVEX_WINDOW_MODULE_INSTALLED;
}

// The factory of the module, loaded once; null with error set if it cannot be.
Factory LoadFactory(std::string& error) {
  static Factory factory = nullptr;
  if (factory != nullptr) return factory;
  std::string path = ModulePath();
  if (::access(path.c_str(), F_OK) != 0) {
    error = "the window front end is not installed (no " + path + "; in Debian it is the package bruvex-window)";
    return nullptr;
  }
  // Every symbol resolved now: a module that does not fit is refused here
  // with a reason, not halfway through drawing.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    error = std::string("cannot load the window front end: ") + ::dlerror();
    return nullptr;
  }
  void* symbol = ::dlsym(module, kWindowFactoryName);
  if (symbol == nullptr) {
    error = std::string("cannot load the window front end: ") + ::dlerror();
    ::dlclose(module);
    return nullptr;
  }
  // The module stays loaded to the end: the front end lives in it.
  factory = reinterpret_cast<Factory>(symbol);
  return factory;
}

}  // namespace

FrontEnd* MakeWindowFrontEnd(std::string& error) {
  Factory factory = LoadFactory(error);
  if (factory == nullptr) return nullptr;
  const char* why = nullptr;
  FrontEnd* frontEnd = factory(&why);
  if (frontEnd == nullptr) {
    error = std::string("cannot open a window: ") + (why != nullptr && *why != '\0' ? why : "no reason given");
  }
  return frontEnd;
}

bool WindowFrontEndBuilt() { return true; }

}  // namespace frontend
