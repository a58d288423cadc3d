// The menu's search commands: each reads its input from the menu form's
// fields, runs a search of the town database and writes its result back
// into fields.
#pragma once

#include <cstdint>

namespace commands {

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

}  // namespace commands
