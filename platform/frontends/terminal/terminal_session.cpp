#include "platform/frontends/terminal/terminal_session.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"

namespace terminal {
namespace {

// Alternate screen, no autowrap (writing the last column must not scroll).
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l";
// Button-event mouse tracking in SGR form.
constexpr char kMouseOn[] = "\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1016l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Mouse off (pixel reports too), default colours, default cursor shape,
// cursor shown, autowrap on, main screen.
constexpr char kRestore[] =
    "\x1b[?1016l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

// Signal numbers run from 1 to below this (real-time ones included).
constexpr int kSignalLimit = NSIG;

// Shared with the signal handlers, hence plain globals.
volatile sig_atomic_t active = 0;
volatile sig_atomic_t mouseReporting = 0;
int wakeWriteFd = -1;
struct termios savedSettings;
struct termios rawSettings;
std::array<bool, kSignalLimit> handled{};
std::array<struct sigaction, kSignalLimit> previousFatal;
struct sigaction previousStop;
struct sigaction previousContinue;
struct sigaction previousResize;
// A crash from a stack overflow still needs a stack to restore on.
std::array<char, 64 * 1024> alternateStack;

// The signals whose default action ends the process; SIGKILL cannot be
// caught, and the stop signals are handled apart.
bool IsCrash(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL || signal == SIGABRT ||
         signal == SIGTRAP || signal == SIGSYS;
}

bool EndsTheProcess(int signal) {
  switch (signal) {
    case SIGHUP: case SIGINT: case SIGQUIT: case SIGILL: case SIGTRAP: case SIGABRT: case SIGBUS:
    case SIGFPE: case SIGSEGV: case SIGUSR1: case SIGUSR2: case SIGPIPE: case SIGALRM: case SIGTERM:
    case SIGXCPU: case SIGXFSZ: case SIGVTALRM: case SIGPROF: case SIGSYS:
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
#ifdef SIGIO
    case SIGIO:
#endif
#if defined(SIGPWR) && SIGPWR != SIGIO
    case SIGPWR:
#endif
      return true;
    default:
      return signal >= SIGRTMIN && signal <= SIGRTMAX;
  }
}

// Called from the signal handlers too; a terminal that went away takes what
// was left to write with it.
void WriteAll(const char* bytes, size_t length) { (void)dos::WriteAll(STDOUT_FILENO, std::string_view(bytes, length)); }

void Wake(char what) {
  if (wakeWriteFd >= 0) {
    [[maybe_unused]] ssize_t ignored = ::write(wakeWriteFd, &what, 1);
  }
}

void RestoreTerminal() {
  WriteAll(kRestore, sizeof kRestore - 1);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedSettings);
}

void EnterModes() {
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawSettings);
  WriteAll(kEnter, sizeof kEnter - 1);
  if (mouseReporting) WriteAll(kMouseOn, sizeof kMouseOn - 1);
}

void OnFatalSignal(int signal) {
  const int savedErrno = errno;
  if (active) {
    active = 0;
    RestoreTerminal();
  }
  if (signal > 0 && signal < kSignalLimit) ::sigaction(signal, &previousFatal[signal], nullptr);
  errno = savedErrno;
  ::raise(signal);
}

void OnStop(int) {
  const int savedErrno = errno;
  if (active) RestoreTerminal();
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &defaultAction, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  if (active) {
    EnterModes();
    Wake('c');
  }
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  Wake('w');
  errno = savedErrno;
}

void Install(int signal, void (*handler)(int), struct sigaction* previous, int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal, &action, previous);
}

}  // namespace

bool EnterSession(int wakeFd) {
  if (active) return true;
  if (::tcgetattr(STDIN_FILENO, &savedSettings) != 0) return false;
  rawSettings = savedSettings;
  // Like cfmakeraw, but the suspend character still stops the program as
  // in any other; Ctrl-C and Ctrl-\ reach it as keys (the interrupt and
  // quit characters are switched off, not the signals).
  rawSettings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                                ICRNL | IXON);
  rawSettings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  rawSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  rawSettings.c_lflag |= ISIG;
  rawSettings.c_cc[VINTR] = _POSIX_VDISABLE;
  rawSettings.c_cc[VQUIT] = _POSIX_VDISABLE;
  rawSettings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  rawSettings.c_cflag |= CS8;
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;

  wakeWriteFd = wakeFd;
  stack_t existing{};
  if (::sigaltstack(nullptr, &existing) == 0 && (existing.ss_flags & SS_DISABLE) != 0) {
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);
  }
  for (int signal = 1; signal < kSignalLimit; ++signal) {
    handled[signal] = false;
    if (!EndsTheProcess(signal)) continue;
    // A signal ignored on entry (nohup, a pipeline's SIGPIPE) ends nothing,
    // nor does one that someone handles already (a profiler's SIGPROF);
    // a crash handler (the sanitizers') still ends the program, after the
    // terminal is given back.
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    const bool handledAlready = (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL;
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    if (handledAlready && !IsCrash(signal)) continue;
    Install(signal, OnFatalSignal, &previousFatal[signal], SA_ONSTACK | SA_NODEFER);
    handled[signal] = true;
  }
  Install(SIGTSTP, OnStop, &previousStop, SA_RESTART);
  Install(SIGCONT, OnContinue, &previousContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, &previousResize, SA_RESTART);

  active = 1;
  EnterModes();
  return true;
}

void LeaveSession() {
  if (!active) return;
  active = 0;
  RestoreTerminal();
  mouseReporting = 0;
  for (int signal = 1; signal < kSignalLimit; ++signal) {
    if (handled[signal]) ::sigaction(signal, &previousFatal[signal], nullptr);
    handled[signal] = false;
  }
  ::sigaction(SIGTSTP, &previousStop, nullptr);
  ::sigaction(SIGCONT, &previousContinue, nullptr);
  ::sigaction(SIGWINCH, &previousResize, nullptr);
  wakeWriteFd = -1;
}

void SetMouseReporting(bool on) {
  if ((mouseReporting != 0) == on) return;
  mouseReporting = on ? 1 : 0;
  if (active) {
    if (on) WriteAll(kMouseOn, sizeof kMouseOn - 1);
    else WriteAll(kMouseOff, sizeof kMouseOff - 1);
  }
}

}  // namespace terminal
