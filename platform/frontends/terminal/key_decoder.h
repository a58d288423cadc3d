// Turns the bytes a terminal sends into the keystrokes of a PC keyboard and
// mouse reports. A plain object with an injected clock, so that it can be
// tested and fuzzed without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends/terminal/terminal_reply.h"
#include "platform/pc/virtual_pc.h"

namespace terminal {

struct MouseReport {
  int column = 0;       // 0-based cell, or pixel of the text area when inPixels
  int row = 0;
  bool inPixels = false;
  uint8_t buttons = 0;  // held after the report: bit 0 left, 1 right, 2 middle
};

struct InputEvent {
  enum class Kind : uint8_t { Key, Mouse, Reply } kind = Kind::Key;
  pc::KeyStroke key;
  MouseReport mouse;
  TerminalReply reply;
};

class KeyDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence.
  static constexpr int64_t kEscTimeoutMs = 50;
  // A sequence that grows beyond this is dropped. Device attributes of a
  // terminal with many features run to some 60 bytes.
  static constexpr size_t kMaxPending = 128;

  // The linux console numbers its shifted function keys differently.
  enum class Flavour : uint8_t { Xterm, LinuxConsole };

  explicit KeyDecoder(Flavour flavour = Flavour::Xterm) : flavour_(flavour) {}

  // Decodes bytes that arrived at time nowMs, appending to events.
  void Feed(std::string_view bytes, int64_t nowMs, std::vector<InputEvent>& events);
  // Resolves what waits for more bytes once its time-out has passed.
  void Flush(int64_t nowMs, std::vector<InputEvent>& events);
  // When Flush has something to resolve; -1 when nothing waits.
  int64_t Deadline() const;

  size_t PendingBytes() const { return pending_.size(); }

  // Whether the terminal was asked for mouse positions in pixels (SGR
  // reports then count pixels of the text area, from 1, and may be
  // negative over the window's border).
  void SetPixelMouse(bool on) { pixelMouse_ = on; }

 private:
  enum class Parse : uint8_t { Done, Incomplete };
  Parse ParseOne(bool timedOut, std::vector<InputEvent>& events);
  size_t ParseCsi(std::vector<InputEvent>& events, bool& complete);
  size_t ParseSs3(std::vector<InputEvent>& events, bool& complete);
  size_t ParseSgrMouse(std::vector<InputEvent>& events, bool& complete);
  void EmitLegacyMouse(uint8_t code, uint8_t x, uint8_t y, std::vector<InputEvent>& events);
  void EmitMouse(int buttonCode, int x, int y, bool release, std::vector<InputEvent>& events);
  void Drain(bool timedOut, std::vector<InputEvent>& events);

  Flavour flavour_;
  std::string pending_;
  int64_t lastByteMs_ = 0;
  uint8_t mouseButtons_ = 0;
  bool pixelMouse_ = false;
};

}  // namespace terminal
