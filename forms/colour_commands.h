// The colour commands: start-up colours and the F5/F6 cycles, over the
// settings TextColour and BackgroundColour. None of them draws.
#pragma once

#include <array>
#include <cstdint>

#include "forms/forms.h"

namespace forms {

// Display fields that keep the colour stored in the form: the separators
// and the filler of the coordinate boxes.
inline constexpr std::array<FieldNumber, 7> KeepColourFields{23, 25, 27, 31, 33, 35, 37};

// A display field outside KeepColourFields.
bool IsRecolourable(FieldNumber field);

// Gives every recolourable field TextColour + 16 * BackgroundColour.
void RecolourFields();
// Recolours the form unless the colours are the ones it is stored with.
void ApplyStartupColours();
// Next bright text colour; a clash moves the background one step back.
void CycleTextColour();
// Next background colour; a clash moves the text colour one step back.
void CycleBackgroundColour();

}  // namespace forms
