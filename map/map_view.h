// The map view: the map by locator (F10), by coordinates (F9) and the dot
// map of the whole country (F7).
#pragma once

#include <cstdint>

namespace map {

constexpr uint8_t kMapByLocator = 0;
constexpr uint8_t kMapByCoordinates = 1;
constexpr uint8_t kDotMap = 3;

// The whole life of a map, from the checks of the typed input to the
// return to text mode.
void ShowMap(uint8_t mapMode);

}  // namespace map
