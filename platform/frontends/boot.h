// Starting the front end the command line chose.
#pragma once

#include <string>
#include <vector>

#include "platform/frontends/terminal/terminal.h"

namespace frontends {

// What the command line's front-end words chose (settings/command_line.h
// reads them).
struct BootChoice {
  enum class FrontEnd { Default, Terminal, Window, Headless } frontEnd = FrontEnd::Default;
  // The scripts, joined in the order given: a text (--keys), or a file to
  // read (--script). Any makes the front end headless unless one is chosen.
  struct Script {
    bool isFile = false;
    std::string text;  // the script, or the file's name
  };
  std::vector<Script> scripts;
  bool snapshotEachWait = false;  // --snap-each
  bool snapAspect = false;        // --snap-aspect
  bool graphics = true;           // false: --no-graphics
  terminal::TerminalOptions terminal;
};

// Starts the chosen front end and hands dosWords to DOS as the command
// line. Ends the program with exit code 2 and a message when a script is
// wrong or no front end can start.
void Boot(const BootChoice& choice, const std::vector<std::string>& dosWords);

}  // namespace frontends
