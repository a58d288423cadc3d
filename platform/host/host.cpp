#include "platform/host/host.h"

#include <algorithm>

#include "platform/pc/virtual_pc.h"

namespace host {
namespace {

// The longest single wait. Front ends wake by themselves for input, signals
// and blinking, so this only bounds how stale an idle loop can get.
constexpr int64_t kLongestWaitMs = 10000;

FrontEnd* current = nullptr;
int64_t lastInputMs = 0;

}  // namespace

FrontEnd* Current() { return current; }

void Install(FrontEnd* frontEnd) {
  current = frontEnd;
  lastInputMs = frontEnd != nullptr ? frontEnd->NowMs() : 0;
}

void NoteInput() {
  if (current != nullptr) lastInputMs = current->NowMs();
}

bool TakePointerWarp() {
  pc::VirtualPc& m = pc::Machine();
  if (!m.pointer.warpRequested) return false;
  m.pointer.warpRequested = false;
  m.mouse.x = m.pointer.x;
  m.mouse.y = m.pointer.y;
  return true;
}

void Idle() {
  if (current == nullptr) return;
  current->Present();
  // A query right after an input event answers at once; the longer nothing
  // has happened, the longer the next wait, so busy loops sleep.
  // Keys already in the buffer mean the program is busy, not waiting.
  int64_t idle = pc::Machine().keyBuffer.empty() ? current->NowMs() - lastInputMs : 0;
  current->WaitForInput(std::clamp<int64_t>(idle, 0, kLongestWaitMs));
}

}  // namespace host
