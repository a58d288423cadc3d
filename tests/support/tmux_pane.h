// A shell in a detached tmux session on a server of its own, for tests
// that run the real program at a terminal, and what its pane shows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

class TmuxPane {
 public:
  // The server's socket name and the session's name; nothing runs yet.
  TmuxPane(std::string socket, std::string session);
  ~TmuxPane();  // ends the server, if it was started
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Starts the session running shellCommand in a pane of that size.
  bool Start(const std::string& shellCommand, int columns, int rows);
  // A tmux command on this server; its exit status.
  int Tmux(const std::string& arguments);
  void Keys(const std::string& keys);  // send-keys to the pane, as tmux reads them
  void Type(const std::string& line);  // the characters as they are, then Enter
  std::string Screen();                // capture-pane
  std::string Flag(const std::string& format);  // display -p, with its newline

  // Polls the screen every 50 ms for up to `seconds` (a real process on a
  // loaded machine); on giving up, a test failure that shows the screen.
  bool WaitUntil(const std::function<bool(const std::string&)>& done, int seconds = 20);
  bool WaitFor(const std::string& text, int seconds = 20);
  // Until the screen holds text at least count times (shell prompts, say).
  bool WaitForCount(const std::string& text, size_t count, int seconds = 20);

 private:
  std::string socket_;
  std::string session_;
  bool started_ = false;
};

}  // namespace testsupport
