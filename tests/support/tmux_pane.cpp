#include "tests/support/tmux_pane.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "tests/support/shell.h"

namespace testsupport {

TmuxPane::TmuxPane(std::string socket, std::string session) : socket_(std::move(socket)), session_(std::move(session)) {}

TmuxPane::~TmuxPane() {
  if (started_) Tmux("kill-server");
}

bool TmuxPane::Start(const std::string& shellCommand, int columns, int rows) {
  started_ = true;
  return Tmux("new-session -d -s " + session_ + " -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
              ShellQuoted(shellCommand)) == 0;
}

int TmuxPane::Tmux(const std::string& arguments) {
  return std::system(("tmux -L " + ShellQuoted(socket_) + " " + arguments + " > /dev/null 2>&1").c_str());
}

void TmuxPane::Keys(const std::string& keys) { Tmux("send-keys -t " + session_ + " " + keys); }

void TmuxPane::Type(const std::string& line) {
  Keys("-l " + ShellQuoted(line));
  Keys("Enter");
}

std::string TmuxPane::Screen() { return CommandOutput("tmux -L " + ShellQuoted(socket_) + " capture-pane -p -t " + session_); }

std::string TmuxPane::Flag(const std::string& format) {
  return CommandOutput("tmux -L " + ShellQuoted(socket_) + " display -p -t " + session_ + " " + ShellQuoted(format));
}

bool TmuxPane::WaitUntil(const std::function<bool(const std::string&)>& done, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (done(Screen())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "screen was:\n" << Screen();
  return false;
}

bool TmuxPane::WaitFor(const std::string& text, int seconds) {
  return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, seconds);
}

bool TmuxPane::WaitForCount(const std::string& text, size_t count, int seconds) {
  return WaitUntil(
      [&](const std::string& screen) {
        size_t found = 0;
        for (size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++found;
        return found >= count;
      },
      seconds);
}

}  // namespace testsupport
