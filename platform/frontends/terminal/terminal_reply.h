// Answers a terminal sends to the queries made at start-up: device
// attributes, cell and text-area sizes in pixels, the state of a mode, and
// the largest image it shows.
#pragma once

#include <cstdint>
#include <string_view>

namespace terminal {

struct TerminalReply {
  enum class Kind : uint8_t { DeviceAttributes, CellSize, TextAreaSize, ModeState, GraphicsGeometry };
  Kind kind = Kind::DeviceAttributes;
  bool sixel = false;  // DeviceAttributes: the terminal shows sixel images
  int width = 0;       // CellSize, TextAreaSize, GraphicsGeometry: pixels
  int height = 0;
  int mode = 0;        // ModeState: the private mode asked about
  int state = 0;       // 0 unknown to the terminal, 1 set, 2 reset, 3 and 4 permanent
};

// A control sequence CSI <prefix><parameters><intermediates><final>, prefix
// being '?' or 0. True when it is one of the answers above.
bool ParseTerminalReply(char prefix, std::string_view parameters, std::string_view intermediates,
                        char final, TerminalReply& reply);

}  // namespace terminal
