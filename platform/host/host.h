// A front end presents the virtual PC to a person (or a script) and feeds
// it input. The program never knows which one runs.
#pragma once

#include <cstdint>

namespace host {

// Which graphics the front end can show. Detection picks the best mode.
enum class GraphicsSupport : uint8_t { None, All };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Takes over the display. False when it cannot (the program then ends).
  virtual bool Start() = 0;

  // Shows the machine's current state; cheap when nothing changed.
  virtual void Present() = 0;

  // Blocks for at most timeoutMs (negative: no limit) until input arrives,
  // and puts whatever arrived into the machine (key buffer, mouse).
  // Returns true when input arrived.
  virtual bool WaitForInput(int64_t timeoutMs) = 0;

  // Monotonic milliseconds; a scripted front end may keep its own clock.
  virtual int64_t NowMs() = 0;

  // Gives the display back as it was found. Safe to call more than once.
  virtual void Stop() = 0;

  virtual GraphicsSupport Graphics() const = 0;

  // Why graphics cannot be shown, for the graphics error message; empty
  // when they can.
  virtual const char* GraphicsUnavailableReason() const { return ""; }
};

// The front end in use; null before one is installed.
FrontEnd* Current();
void Install(FrontEnd* frontEnd);

// Called by every status query of the keyboard and the mouse. Shows what
// changed, then waits for input for a time that grows with how long the
// program has been idle, so busy-wait loops cost no CPU while the answer to
// a query made right after an input event is immediate.
void Idle();

// Front ends call this whenever they delivered an input event, and the
// BIOS when the program takes a key: both restart the idle clock.
void NoteInput();

// A position the mouse driver set for its pointer becomes the hardware's,
// so that the next move goes on from there. False when none was asked for.
bool TakePointerWarp();

}  // namespace host
