// The searches of the town database as menu commands: by full name (F1),
// by name fragment (F2) and by position (F3, F4, and the map's identify).
// Each command reads its input from the menu form's fields and writes its
// result back into fields.
#pragma once

#include <cstdint>

namespace search {

// F1: the entry whose name is exactly the text of the town name field.
void LookupByName();

// F2: every entry whose name contains the text of the town name field,
// forty to a page in a text window over the menu; the user may pick one.
void ListByFragment();

// F3: the centre of the typed locator and the town nearest to it.
void NearestFromLocator();

// F4: the locator of the typed coordinates and the town nearest to them.
void NearestFromCoordinates();

// Shows the entry of kind 1, 2 or 3 nearest to the stored point within
// radius subsquares on each side of the point's own; writes nothing when
// there is none.
void FindNearestTown(uint16_t latitude, uint16_t longitude, uint8_t radius);

// Turns a longitude difference into latitude arc-seconds of the same
// length at the given stored latitude.
float LongitudeScale(uint16_t storedLatitude);

}  // namespace search
