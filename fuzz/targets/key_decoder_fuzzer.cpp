// The terminal input decoder: bytes in chunks at advancing times, with the
// time-outs resolved in between. Input: 0 flavour; then chunks, each led by
// one byte: low 5 bits the chunk length, high 3 bits the time step.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/frontends/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  using terminal::KeyDecoder;
  KeyDecoder decoder(data[0] & 1 ? KeyDecoder::Flavour::LinuxConsole : KeyDecoder::Flavour::Xterm);
  std::vector<terminal::InputEvent> events;
  int64_t now = 0;
  size_t at = 1;
  while (at < size) {
    const uint8_t lead = data[at++];
    const size_t length = std::min<size_t>(lead & 0x1F, size - at);
    now += (lead >> 5) * 20;
    const int64_t deadline = decoder.Deadline();
    if (deadline >= 0 && now >= deadline) decoder.Flush(now, events);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now, events);
    at += length;
    if (decoder.PendingBytes() > KeyDecoder::kMaxPending) __builtin_trap();
  }
  decoder.Flush(now + KeyDecoder::kEscTimeoutMs + 1, events);
  // Past every time-out nothing may be left waiting.
  if (decoder.PendingBytes() != 0 || decoder.Deadline() != -1) __builtin_trap();
  for (const terminal::InputEvent& e : events) {
    if (e.kind == terminal::InputEvent::Kind::Mouse && (e.mouse.column < 0 || e.mouse.row < 0)) __builtin_trap();
  }
  return 0;
}
