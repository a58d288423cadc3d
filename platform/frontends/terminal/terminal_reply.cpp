#include "platform/frontends/terminal/terminal_reply.h"

#include <array>

namespace terminal {
namespace {

// Device attributes list many numbers; only a few are kept.
struct Numbers {
  std::array<int, 24> values{};
  size_t count = 0;
  bool valid = true;
};

Numbers ParseNumbers(std::string_view text) {
  Numbers numbers;
  if (text.empty()) return numbers;
  numbers.count = 1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      int& value = numbers.values[numbers.count - 1];
      if (value < 1000000) value = value * 10 + (c - '0');
    } else if (c == ';' && numbers.count < numbers.values.size()) {
      ++numbers.count;
    } else if (c != ';') {
      numbers.valid = false;
      return numbers;
    }
  }
  return numbers;
}

}  // namespace

bool ParseTerminalReply(char prefix, std::string_view parameters, std::string_view intermediates,
                        char final, TerminalReply& reply) {
  const Numbers n = ParseNumbers(parameters);
  if (!n.valid || n.count == 0) return false;
  reply = TerminalReply{};
  if (prefix == '?' && intermediates.empty() && final == 'c') {
    reply.kind = TerminalReply::Kind::DeviceAttributes;
    // The first number is the terminal's class, the rest its features.
    for (size_t i = 1; i < n.count; ++i) reply.sixel = reply.sixel || n.values[i] == 4;
    return true;
  }
  if (prefix == 0 && intermediates.empty() && final == 't' && n.count == 3 &&
      (n.values[0] == 6 || n.values[0] == 4)) {
    reply.kind = n.values[0] == 6 ? TerminalReply::Kind::CellSize : TerminalReply::Kind::TextAreaSize;
    reply.height = n.values[1];
    reply.width = n.values[2];
    return true;
  }
  if (prefix == '?' && intermediates == "$" && final == 'y' && n.count == 2) {
    reply.kind = TerminalReply::Kind::ModeState;
    reply.mode = n.values[0];
    reply.state = n.values[1];
    return true;
  }
  // Graphics attributes: item 2 (geometry), status 0 (success), width, height.
  if (prefix == '?' && intermediates.empty() && final == 'S' && n.count == 4 && n.values[0] == 2 &&
      n.values[1] == 0) {
    reply.kind = TerminalReply::Kind::GraphicsGeometry;
    reply.width = n.values[2];
    reply.height = n.values[3];
    return true;
  }
  return false;
}

}  // namespace terminal
