// The headless script parser on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<frontend::ScriptStep> steps;
  std::string error;
  const bool ok = frontend::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), steps, error);
  // A refusal always names its word; an accepted script has no message.
  if (ok != error.empty()) __builtin_trap();
  // A step per word at most: every word is at least one byte.
  if (ok && steps.size() > size) __builtin_trap();
  return 0;
}
