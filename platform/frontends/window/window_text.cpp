#include "platform/frontends/window/window_text.h"

#include "platform/cp437/cp437.h"

namespace window {

std::optional<pc::KeyStroke> DecodeText(char32_t codePoint, uint8_t scanCode) {
  const int byte = cp437::FromUnicode(codePoint);
  if (byte <= 0) return std::nullopt;
  return pc::KeyStroke{static_cast<uint8_t>(byte), scanCode};
}

}  // namespace window
