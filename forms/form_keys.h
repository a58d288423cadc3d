// Keys of the stored menu forms, shared by the form writer and the loader.
#pragma once

#include <cstdint>

namespace forms {

// XORed into the stored form name.
constexpr uint8_t nameMask = 0x5A;
// Added to the stored name length; above 8 so that a plain length never
// reads as scrambled, at most 247 so that 8 + nameBias still fits a byte.
constexpr uint8_t nameBias = 0x6C;
static_assert(nameBias > 8 && nameBias <= 247);

// Start key of each form's text scrambling (1-255).
constexpr uint8_t Bruvex1StartKey = 0x3D;
constexpr uint8_t Bruvex2StartKey = 0x91;
constexpr uint8_t Bruvex3StartKey = 0xC7;

struct FormStartKey {
  const char* name;  // the stored form name
  uint8_t startKey;
};
inline constexpr FormStartKey FormStartKeys[] = {
    {"BRUVEX1", Bruvex1StartKey},
    {"BRUVEX2", Bruvex2StartKey},
    {"BRUVEX3", Bruvex3StartKey},
};

}  // namespace forms
