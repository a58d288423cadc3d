// Program-wide settings, alive for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

extern uint16_t CountryCode;     // 0 until options or DOS set it
extern std::string AdapterName;  // at most 12 characters; "auto" by default
extern uint8_t TextColour;       // 0..15
extern uint8_t BackgroundColour; // 0..7
extern bool MouseEnabled;
extern uint8_t EntrySet;         // 0 or 1
extern bool GeographyLayer;      // coasts and borders on the maps (the map's G, --geography)

enum class Language : uint8_t { Italian, French, English };
Language CurrentLanguage();  // from CountryCode

}  // namespace settings
