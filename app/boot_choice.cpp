#include "app/boot_choice.h"

namespace app {

frontends::BootChoice BootChoiceOf(const settings::CommandLine& line) {
  using FrontEnd = frontends::BootChoice::FrontEnd;
  using Sixel = terminal::TerminalOptions::Sixel;
  frontends::BootChoice choice;
  // Of words that set the same thing, the last one counts.
  for (const settings::GivenWord& given : line.words) {
    switch (given.word) {
      case settings::Word::Headless:
        choice.frontEnd = FrontEnd::Headless;
        break;
      case settings::Word::Terminal:
        choice.frontEnd = FrontEnd::Terminal;
        break;
      case settings::Word::Window:
        choice.frontEnd = FrontEnd::Window;
        break;
      case settings::Word::Keys:
      case settings::Word::Script:
        choice.scripts.push_back({given.word == settings::Word::Script, given.argument});
        break;
      case settings::Word::SnapEach:
        choice.snapshotEachWait = true;
        break;
      case settings::Word::SnapAspect:
        choice.snapAspect = true;
        break;
      case settings::Word::NoGraphics:
        choice.graphics = false;
        break;
      case settings::Word::Sixel:
        choice.terminal.sixel = Sixel::On;
        break;
      case settings::Word::NoSixel:
        choice.terminal.sixel = Sixel::Off;
        break;
      default:
        break;
    }
  }
  return choice;
}

}  // namespace app
