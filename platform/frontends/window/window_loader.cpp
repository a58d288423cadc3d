// Loads the desktop window front end from its module, so that SDL2 and the
// many libraries under it are mapped only when a window is wanted, not at
// every start of the terminal and headless front ends.
//
// The module is found as every module of the program is (module_loader.h).
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/frontends/modules/module_loader.h"
#include "platform/frontends/window/window.h"
#include "platform/frontends/window/window_module.h"
#include "platform/graphics/text_mode_font.h"
#include "platform/pc/virtual_pc.h"
#include "platform/cp437/cp437.h"

namespace window {
namespace {

using Factory = host::FrontEnd* (*)(const char** error);

// The platform functions that the module calls. A program takes from the
// static platform library only what it calls itself; naming them here puts
// them in every program that can load the module, which exports them. The
// test window_module_loads fails when one is missing.
struct UsedByTheModule {
  decltype(&pc::Machine) machine;
  decltype(&pc::PushKey) pushKey;
  decltype(&dos::Exit) exit;
  decltype(&cp437::FromUnicode) fromUnicode;
  decltype(&graphics::TextModeGlyph) textModeGlyph;
  decltype(&host::NoteInput) noteInput;
};
[[gnu::used]] const UsedByTheModule kUsedByTheModule{&pc::Machine,         &pc::PushKey,          &dos::Exit,
                                                     &cp437::FromUnicode, &graphics::TextModeGlyph, &host::NoteInput};

// The factory of the module, loaded once; null with error set if it cannot be.
Factory LoadFactory(std::string& error) {
  static Factory factory = nullptr;
  if (factory != nullptr) return factory;
  const std::string path = modules::ModulePath(BRUVEX_WINDOW_MODULE_NAME);
  if (::access(path.c_str(), F_OK) != 0) {
    error = "the window front end is not installed (no " + path + "; in Debian it is the package bruvex-window)";
    return nullptr;
  }
  std::string why;
  factory = reinterpret_cast<Factory>(modules::ModuleFunction(BRUVEX_WINDOW_MODULE_NAME, kWindowFactoryName, why));
  if (factory == nullptr) error = "cannot load the window front end: " + why;
  return factory;
}

}  // namespace

host::FrontEnd* MakeWindowFrontEnd(std::string& error) {
  Factory factory = LoadFactory(error);
  if (factory == nullptr) return nullptr;
  const char* why = nullptr;
  host::FrontEnd* frontEnd = factory(&why);
  if (frontEnd == nullptr) {
    error = std::string("cannot open a window: ") + (why != nullptr && *why != '\0' ? why : "no reason given");
  }
  return frontEnd;
}

bool WindowFrontEndBuilt() { return true; }

}  // namespace window
