// The real program on a pseudo-terminal, with the test playing the
// terminal: what it writes is collected, what the test sends is typed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct PtySize {
  int columns = 80;
  int rows = 25;
  int xPixels = 0;  // the text area in pixels as the kernel keeps it
  int yPixels = 0;
};

class PtyProgram {
 public:
  PtyProgram() = default;
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  ~PtyProgram();  // kills the program if it still runs

  // Starts binary with the words in directory, with environment (NAME=value)
  // added to a small clean one. False when it could not start.
  bool Start(const std::string& binary, const std::vector<std::string>& words, const std::string& directory,
             const std::vector<std::string>& environment, PtySize size);
  void Send(const std::string& bytes);
  // Changes the terminal's size; the program is told by SIGWINCH.
  void Resize(PtySize size);
  // Reads what the program writes until done(output) holds, it ends or
  // `seconds` pass. The bound only keeps a broken program from hanging the
  // test.
  bool ReadUntil(const std::function<bool(const std::string&)>& done, int seconds = 20);
  bool ReadUntilText(const std::string& text, size_t from = 0, int seconds = 20);
  // Closes the terminal's side, as a terminal emulator that is closed does.
  void CloseTerminal();
  // Waits for the program to end: its exit code, 128 + the signal, or -1
  // when it had not ended after `seconds` (it is then killed).
  int ExitCode(int seconds = 20);
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  std::string output_;
};

// The largest resident set of a process in KiB (VmHWM), 0 when gone.
long PeakResidentKib(pid_t pid);

}  // namespace testsupport
