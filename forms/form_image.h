// Operations on a form image that the program and the form writer share:
// the scramble toggle and the checksum of the embedded images.
#pragma once

#include <cstddef>
#include <cstdint>

#include "forms/forms.h"

namespace forms {

// Scrambles a plain form or unscrambles a scrambled one, in place. Filler
// bytes come from a pseudo-random generator seeded with seed.
void ToggleScrambleOf(Form& form, uint8_t startKey, uint32_t seed);

// Size in bytes of the image of a form with fieldCount fields.
constexpr size_t FormImageSize(uint8_t fieldCount) { return kFormHeaderSize + kFormFieldSize * fieldCount; }


}  // namespace forms
