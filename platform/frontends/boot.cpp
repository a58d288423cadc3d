#include "platform/frontends/boot.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/frontends/headless/headless.h"
#include "platform/frontends/plain/plain.h"
#include "platform/frontends/terminal/terminal.h"
#include "platform/frontends/window/window.h"
#include "platform/pc/virtual_pc.h"

namespace frontend {
namespace {

enum class Choice { Default, Terminal, Window, Headless };

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "bruvex: %s\n", message.c_str());
  std::exit(2);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

void Boot(int argc, char** argv) {
  Choice choice = Choice::Default;
  HeadlessOptions headless;
  TerminalOptions terminal;
  bool haveScript = false;
  std::vector<std::string> rest;

  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    auto argument = [&](const char* what) -> std::string {
      if (i + 1 >= argc) Usage(word + " needs " + what);
      return argv[++i];
    };
    if (word == "--headless") {
      choice = Choice::Headless;
    } else if (word == "--keys") {
      headless.script += argument("a script of keys") + "\n";
      haveScript = true;
    } else if (word == "--script") {
      std::string path = argument("a file name");
      std::string text;
      if (!ReadWholeFile(path, text)) Usage("cannot read the script " + path);
      headless.script += text + "\n";
      haveScript = true;
    } else if (word == "--snap-each") {
      headless.snapshotEachWait = true;
    } else if (word == "--no-graphics") {
      headless.graphics = false;
    } else if (word == "--terminal") {
      choice = Choice::Terminal;
    } else if (word == "--window") {
      choice = Choice::Window;
    } else if (word == "--sixel") {
      terminal.sixel = TerminalOptions::Sixel::On;
    } else if (word == "--no-sixel") {
      terminal.sixel = TerminalOptions::Sixel::Off;
    } else {
      rest.push_back(word);
    }
  }
  if (haveScript && choice == Choice::Default) choice = Choice::Headless;

  pc::ResetMachine();
  FrontEnd* chosen = nullptr;
  switch (choice) {
    case Choice::Headless: {
      std::string error;
      chosen = MakeHeadlessFrontEnd(headless, error);
      if (chosen == nullptr) Usage("script: " + error);
      break;
    }
    case Choice::Terminal:
      chosen = MakeTerminalFrontEnd(terminal);
      if (chosen == nullptr) Usage("--terminal needs standard input and output on a terminal");
      break;
    case Choice::Window: {
      if (!WindowFrontEndBuilt()) Usage("this bruvex was built without the window front end");
      // Without a display the window library would try other video back ends
      // and may wait for ever.
      if (!HasDisplay()) Usage("--window needs a display: DISPLAY or WAYLAND_DISPLAY is not set");
      std::string error;
      chosen = MakeWindowFrontEnd(error);
      if (chosen == nullptr) Usage(error);
      break;
    }
    case Choice::Default: {
      if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) chosen = MakeTerminalFrontEnd(terminal);
      if (chosen != nullptr) break;
      // Start-up needs no terminal: the option list and the start-up
      // failures come out as plain lines (bruvex /? | less). The menu goes
      // to the desktop window when there is a display.
      TakeOver window;
      if (HasDisplay() && WindowFrontEndBuilt()) window = [](std::string& error) { return MakeWindowFrontEnd(error); };
      chosen = MakePlainFrontEnd(window);
      break;
    }
  }
  if (!chosen->Start()) Usage("the front end could not start");
  Install(chosen);
  dos::SetCommandLine(rest);
}

}  // namespace frontend
