// The headless front end's script: keys, text, mouse events and snapshots,
// parsed into one step per event. A pure parser, fed any text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/virtual_pc.h"

namespace headless {

struct ScriptStep {
  enum class Kind : uint8_t { Key, MoveTo, Press, Release, Snapshot, SnapshotWithAttributes };
  Kind kind = Kind::Key;
  pc::KeyStroke key;      // Key
  int32_t x = 0, y = 0;   // MoveTo, in mouse units (text: 8 per cell; graphics: pixels)
  uint8_t buttons = 0;    // Press, Release: button bits
  std::string path;       // Snapshot: empty for standard output
};

// Appends the steps of the script; on a fault, returns false with a message
// naming the offending word.
bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace headless
