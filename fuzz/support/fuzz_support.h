// What every fuzz target shares: the end of the program turned into a C++
// exception the target catches (dos::SetExitPolicy; so one process runs
// many inputs), and a front end that feeds keys and never blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/host/host.h"
#include "platform/pc/virtual_pc.h"

namespace fuzzsupport {

// Thrown at the end of dos::Exit in the fuzzers: the program ended with
// this code.
struct ProgramEnded {
  int code;
};

// Thrown by the front end when the program keeps waiting after its script
// and the fallback keys ran out.
struct OutOfInput {};

class FuzzFrontEnd : public host::FrontEnd {
 public:
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t timeoutMs) override;
  int64_t NowMs() override { return ++clock_; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }

  // Keys handed out one per wait; then the fallback key, at most
  // fallbackBudget times; then OutOfInput.
  void Script(std::deque<pc::KeyStroke> keys, pc::KeyStroke fallback, int fallbackBudget);

 private:
  std::deque<pc::KeyStroke> keys_;
  pc::KeyStroke fallback_{27, 0x01};
  int fallbackLeft_ = 0;
  int64_t clock_ = 0;
};

FuzzFrontEnd& FrontEnd();  // installed on first use

constexpr pc::KeyStroke kEnter{13, 0x1C};
constexpr pc::KeyStroke kEsc{27, 0x01};

// The menu's start-up in English (country 1) with no mouse and no data
// files, on the fuzz front end.
void StartMenu();

// Writes bytes to an anonymous in-memory file; the path opens it.
std::string MemoryFile(std::string_view name, const uint8_t* data, size_t size);
void CloseMemoryFiles();

// Leaves graphics if a thrown end left them on.
void LeaveGraphics();

// Runs one step of the program; false when the program ended in it (a
// failed read, a read past the end: its documented end, after which no
// step may follow, the data files being closed). A step that waits on
// when the keys ran out ends there, and the program goes on.
template <typename Step>
bool Guarded(Step step) {
  try {
    step();
  } catch (const ProgramEnded&) {
    return false;
  } catch (const OutOfInput&) {
  }
  return true;
}

// Ends the program of one input as dos::Exit does: the exit handlers run
// (the data files close), and graphics are left.
void EndProgram();

}  // namespace fuzzsupport
