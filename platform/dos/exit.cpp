#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "text/printable.h"

namespace dos {
namespace {

struct ExitState {
  std::vector<ExitHandler> handlers;
  std::vector<std::string> heldLines;
  bool exiting = false;
  int writeError = 0;  // the first failed write to standard output or a file
  std::vector<std::string> failedOutputs;  // reported once each
  ExitPolicy policy;
};

ExitState& S() {
  static ExitState state;
  return state;
}

void WriteLineNow(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  // Nowhere is left to report a failure to write a report.
  (void)WriteAll(STDERR_FILENO, text);
}

}  // namespace

void WriteStandardError(std::string_view line) {
  if (!S().policy.writeReports) return;
  // A line may name what came from outside (a path of PATH, a typed word):
  // nothing of it reaches the terminal as a control.
  const std::string shown = text::PrintableText(line);
  if (host::Current() != nullptr && !S().exiting) {
    S().heldLines.push_back(shown);
  } else {
    WriteLineNow(shown);
  }
}

void ReportWriteFailure(std::string_view what, int errorNumber) {
  if (errorNumber == 0) errorNumber = EIO;
  ExitState& s = S();
  if (s.writeError == 0) s.writeError = errorNumber;
  for (const std::string& failed : s.failedOutputs) {
    if (failed == what) return;
  }
  s.failedOutputs.emplace_back(what);
  WriteStandardError("bruvex: cannot write " + std::string(what) + ": " + std::strerror(errorNumber));
}

void ReportFailedFile(std::string_view line, int exitCode) {
  ExitState& s = S();
  if (s.writeError == 0) s.writeError = exitCode;
  WriteStandardError(line);
}

bool WriteAllOrReport(int fd, std::string_view text, std::string_view what) {
  if (WriteAll(fd, text)) return true;
  ReportWriteFailure(what, errno);
  return false;
}

void InstallExitHandler(ExitHandler handler) { S().handlers.push_back(handler); }

void Exit(int code) {
  ExitState& s = S();
  if (!s.exiting) {
    s.exiting = true;
    // A handler may itself end the program; the remaining ones still run once.
    while (!s.handlers.empty()) {
      ExitHandler handler = s.handlers.back();
      s.handlers.pop_back();
      handler();
    }
    if (host::FrontEnd* f = host::Current()) f->Stop();
    for (const std::string& line : s.heldLines) WriteLineNow(line);
    s.heldLines.clear();
  }
  if (std::fflush(nullptr) != 0 && s.writeError == 0) ReportWriteFailure("standard output", errno);
  const int status = s.writeError != 0 ? s.writeError : code;
  if (s.policy.endRun == nullptr) std::exit(status);
  // The next run of the harness starts as the program does.
  const ExitPolicy policy = s.policy;
  s = ExitState{};
  s.policy = policy;
  policy.endRun(status);
  std::abort();  // an end of run that returns
}

void SetExitPolicy(const ExitPolicy& policy) { S().policy = policy; }

void FatalIoError(std::string_view path, int errorNumber, std::string_view givenReason) {
  std::string reason = !givenReason.empty()                ? std::string(givenReason)
                       : errorNumber == kReadPastEndError ? "read past the end of the file"
                                                           : std::strerror(errorNumber);
  std::string line = "bruvex: I/O error " + std::to_string(errorNumber) + " on " + std::string(path) + ": " + reason;
  WriteStandardError(line);
  Exit(errorNumber);
}

}  // namespace dos
